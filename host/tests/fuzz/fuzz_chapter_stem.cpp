// The text pack's file-stem parser against a plain reference: an optional "+", then one or more
// ASCII digits of value at most 4294967295, leading zeros allowed.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

#include "store/text_pack.hpp"

namespace {

std::optional<std::uint32_t> reference(std::string_view s) {
  if (s.starts_with('+')) s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  for (const char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  const std::size_t first = s.find_first_not_of('0');
  const std::string_view digits = first == std::string_view::npos ? "0" : s.substr(first);
  if (digits.size() > 10) return std::nullopt;
  const std::uint64_t value = std::stoull(std::string(digits));
  if (value > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(value);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view stem(reinterpret_cast<const char*>(data), size);
  const auto got = miraq::store::parse_chapter_stem(stem);
  if (got != reference(stem)) std::abort();
  if (got && miraq::store::parse_chapter_stem(std::to_string(*got)) != got) std::abort();
  return 0;
}
