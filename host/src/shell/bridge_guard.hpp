#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq::shell {

// The request header that carries the per-run key.
inline constexpr std::string_view bridge_key_header = "X-Miraq-Key";

// A fresh per-run key: 32 random bytes as 64 hex digits.
Result<std::string> new_bridge_key();

// What the shell knows about one request to the bridge scheme.
struct BridgeRequestFacts {
  std::string_view method;
  std::optional<std::string_view> origin;  // the Origin header
  std::optional<std::string_view> key;     // the bridge_key_header header
  bool is_main_view = false;               // sent by the main window's own web view
};

// The engine never sends a preflight to a custom scheme, so every request is checked here:
// only the app page, posting from the main view with this run's key, may run a command.
bool is_bridge_request_allowed(const BridgeRequestFacts& facts, std::string_view app_origin,
                               std::string_view key);

// Compares in time that depends only on the lengths, so a guess learns nothing from timing.
bool constant_time_equal(std::string_view a, std::string_view b);

// The command name of a bridge URL path ("/load_app_json"); empty when the path is not one.
std::string_view command_name_of(std::string_view url_path);

}  // namespace miraq::shell
