#pragma once

#include <span>
#include <string_view>

#include "core/result.hpp"

namespace miraq::platform {

// Fills `bytes` from the system's cryptographic random source.
Status fill_random(std::span<unsigned char> bytes);

// Whether `a` and `b` hold the same bytes, in a time that depends on their lengths alone.
bool equal_in_constant_time(std::string_view a, std::string_view b);

}  // namespace miraq::platform
