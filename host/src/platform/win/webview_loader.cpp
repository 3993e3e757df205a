#include "platform/win/webview_loader.hpp"

#include <windows.h>

#include <string>
#include <utility>

#include "platform/win/com_handler.hpp"
#include "platform/win/win_text.hpp"

namespace miraq::win {

namespace {

// The runtime's own loaders call it with: whether to join a running browser of the same
// profile, the kind of runtime (0: the installed one), the profile folder, the options (none:
// the defaults) and the completion handler.
using EntryPoint = HRESULT(STDMETHODCALLTYPE*)(
    bool join_running, int runtime_kind, PCWSTR user_data, IUnknown* options,
    webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler);

constexpr int installed_runtime = 0;

std::string hresult_text(HRESULT hr) {
  return platform::windows_error_text(static_cast<unsigned long>(hr));
}

}  // namespace

Status create_environment(const WebViewRuntime& runtime, const std::filesystem::path& user_data,
                          EnvironmentReady ready) {
  const std::string version = platform::utf16_to_utf8(runtime.version);
  // Kept loaded for the whole run: the environment's code lives in it.
  HMODULE library = LoadLibraryExW(runtime.client_dll.c_str(), nullptr,
                                   LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (library == nullptr) {
    return Error{"the WebView2 runtime " + version +
                 " cannot be loaded: " + platform::last_error_text()};
  }
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): how an export is reached
  const auto entry = reinterpret_cast<EntryPoint>(
      reinterpret_cast<void*>(GetProcAddress(library, environment_entry_point)));
  if (entry == nullptr) {
    FreeLibrary(library);
    return Error{"the WebView2 runtime " + version + " has no environment entry point"};
  }
  auto handler = make_handler<webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler>(
      [ready = std::move(ready)](HRESULT error, webview2::ICoreWebView2Environment* environment) {
        if (FAILED(error) || environment == nullptr) {
          ready(Error{"the WebView2 environment cannot be created: " +
                      hresult_text(FAILED(error) ? error : E_POINTER)});
        } else {
          ready(ComPtr<webview2::ICoreWebView2Environment>::share(environment));
        }
        return S_OK;
      });
  const HRESULT hr = entry(true, installed_runtime, user_data.c_str(), nullptr, handler.get());
  if (FAILED(hr)) return Error{"the WebView2 environment cannot be created: " + hresult_text(hr)};
  return ok_status();
}

}  // namespace miraq::win
