#pragma once

#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace miraq::win {

// An installed Evergreen WebView2 runtime.
struct WebViewRuntime {
  std::wstring version;              // "120.0.2210.91"
  std::filesystem::path folder;      // ...\EdgeWebView\Application\<version>
  std::filesystem::path client_dll;  // the runtime's embedding library in that folder
};

// Where the runtime's installer records it: its client key's "pv" value, machine-wide (under the
// 32-bit registry view) or for this user.
inline constexpr const wchar_t* webview_client_key =
    L"Software\\Microsoft\\EdgeUpdate\\Clients\\{F3017226-FE2A-4295-8BDF-00C3A9A7E4C5}";

// Finds the runtime from the registry's version value and the install folders (Program Files
// for a machine-wide install, the local app data folder for a per-user one). Fails with the
// reason when none is installed.
Result<WebViewRuntime> find_webview_runtime();

}  // namespace miraq::win
