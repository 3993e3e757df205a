#pragma once

#include <string>
#include <system_error>

namespace miraq::platform {

// The system's description of `ec`, in English where the system offers a choice of language, so
// the fixed error messages read the same on every machine.
std::string error_text(const std::error_code& ec);

}  // namespace miraq::platform
