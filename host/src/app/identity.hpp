#pragma once

#include <string_view>

// Compiled-in identity of the application.
namespace miraq::app {

inline constexpr std::string_view product_name = "Miraq";
inline constexpr std::string_view identifier = "com.miraq.quran";

// The page's own origin, served from the embedded assets.
inline constexpr std::string_view app_scheme = "miraq";
inline constexpr std::string_view app_origin = "miraq://localhost";
inline constexpr std::string_view entry_url = "miraq://localhost/index.html";

// The command bridge: the page POSTs to bridge_origin + "/" + command name.
inline constexpr std::string_view bridge_scheme = "ipc";
inline constexpr std::string_view bridge_origin = "ipc://localhost";

}  // namespace miraq::app
