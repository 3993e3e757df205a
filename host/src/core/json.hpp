#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq {

// Objects keep their members in the order written, so answers and meta.json read as documented.
using Json = nlohmann::ordered_json;

enum class RepeatedMembers { allowed, refused };

// Parses one JSON value, nested at most 512 levels deep. The error is the reader's description
// alone: what was expected and where.
Result<Json> parse_json(std::string_view text, RepeatedMembers repeated = RepeatedMembers::allowed);

// True only for text that parse_json takes and that a page's JSON.parse reads to the same value
// as the parsed-and-rewritten text, so it may be answered as it is. Some valid text is left to
// parse_json (a byte-order mark, "-0", numbers near the double range, nesting past the limit).
bool is_plain_json(std::string_view text);

// The value of a JSON integer in 0..max; nullopt for any other value or type ("7", 1.5, -1).
std::optional<std::uint64_t> as_unsigned(const Json& value, std::uint64_t max);

// True when `bytes` is well-formed UTF-8 (no overlongs, surrogates or values past U+10FFFF).
bool is_valid_utf8(std::string_view bytes);

// `bytes` with every ill-formed sequence replaced by U+FFFD.
std::string to_valid_utf8(std::string_view bytes);

}  // namespace miraq
