/*
 * Describes a system error code with the standard library's own message.
 */
#include "platform/error_text.hpp"

namespace miraq::platform {

std::string error_text(const std::error_code& ec) { return ec.message(); }

}  // namespace miraq::platform
