#pragma once

#include <filesystem>
#include <functional>

#include "core/result.hpp"
#include "platform/win/com_ptr.hpp"
#include "platform/win/webview2_api.hpp"
#include "platform/win/webview_runtime.hpp"

namespace miraq::win {

// The export of the runtime's embedding library that starts its browser processes.
inline constexpr const char* environment_entry_point =
    "CreateWebViewEnvironmentWithOptionsInternal";

using EnvironmentReady = std::function<void(Result<ComPtr<webview2::ICoreWebView2Environment>>)>;

// Loads the runtime's library and asks it for an environment whose profile lives in
// `user_data`. Fails at once, with the reason, when the library or its entry point cannot be
// loaded or the call is refused; otherwise `ready` runs later on this thread's message loop,
// with the environment or why it could not be made.
Status create_environment(const WebViewRuntime& runtime, const std::filesystem::path& user_data,
                          EnvironmentReady ready);

}  // namespace miraq::win
