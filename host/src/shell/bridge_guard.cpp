/*
 * Makes the per-run key and decides which requests may reach a command, by sender, key and the
 * form of the command name.
 */
#include "shell/bridge_guard.hpp"

#include <array>

#include "platform/secure_random.hpp"

namespace miraq::shell {

Result<std::string> new_bridge_key() {
  std::array<unsigned char, 32> bytes{};
  if (!platform::fill_random(bytes)) return Error{"no random bytes for the bridge key"};
  static constexpr std::string_view digits = "0123456789abcdef";
  std::string key;
  key.reserve(2 * bytes.size());
  for (const unsigned char b : bytes) {
    // High half first: 0xA7 gives 10 and 7, so "a7".
    key += digits[b >> 4U];
    key += digits[b & 15U];
  }
  return key;
}

bool constant_time_equal(std::string_view a, std::string_view b) {
  return platform::equal_in_constant_time(a, b);
}

bool is_bridge_request_allowed(const BridgeRequestFacts& facts, std::string_view app_origin,
                               std::string_view key) {
  // An empty key is refused outright; otherwise a request with an empty key header would match it.
  if (facts.method != "POST" || !facts.is_main_view || key.empty()) return false;
  if (!facts.origin || *facts.origin != app_origin) return false;
  return facts.key && constant_time_equal(*facts.key, key);
}

// The result points into `url_path`, which must outlive it. "/" and "/a/b" both give an empty
// name.
std::string_view command_name_of(std::string_view url_path) {
  if (!url_path.starts_with('/')) return {};
  const std::string_view name = url_path.substr(1);
  for (const char c : name) {
    const bool ok =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    if (!ok) return {};
  }
  return name;
}

}  // namespace miraq::shell
