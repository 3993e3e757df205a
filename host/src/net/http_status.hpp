#pragma once

#include <string>

namespace miraq::net {

// "404 Not Found"; a code without a standard phrase gets "<unknown status code>".
std::string status_line_text(long code);

}  // namespace miraq::net
