// A stand-in for the runtime's embedding library: its entry point keeps what it was given and
// refuses, as a runtime that cannot start its browser does.
#include <windows.h>

#include "platform/win/webview2_api.hpp"

namespace {

wchar_t given_user_data[MAX_PATH] = {};  // NOLINT: read through the export below
int given_kind = -1;                     // NOLINT

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool /*join_running*/, int kind, PCWSTR user_data, IUnknown* /*options*/,
        miraq::webview2::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  given_kind = kind;
  lstrcpynW(given_user_data, user_data != nullptr ? user_data : L"", MAX_PATH);
  handler->Invoke(E_ACCESSDENIED, nullptr);
  return S_OK;
}

extern "C" __declspec(dllexport) const wchar_t* given_user_data_folder() { return given_user_data; }
extern "C" __declspec(dllexport) int given_runtime_kind() { return given_kind; }
