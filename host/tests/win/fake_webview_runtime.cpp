// A stand-in for the runtime's embedding library. By default its entry point keeps what it was
// given and refuses, as a runtime that cannot start its browser does. With
// MIRAQ_FAKE_WEBVIEW=crash it hands out an environment, a controller and a view laid out by the
// official slot numbers; after the first navigation it reports the page's renderer crashed twice
// in a row, then closes the window. Each navigation is written to standard error.
#include <windows.h>

#include <array>
#include <cstdio>

#include "platform/win/webview2_api.hpp"

namespace {

namespace wv = miraq::webview2;

wchar_t given_user_data[MAX_PATH] = {};  // NOLINT: read through the export below
int given_kind = -1;                     // NOLINT

using Entry = void*;
template <class F>
Entry entry(F* function) noexcept {
  return reinterpret_cast<Entry>(function);  // NOLINT(cppcoreguidelines-pro-type-reinterpret-cast)
}

// One object of each kind, for the whole run: references are not counted.
struct Object {
  const Entry* table;
};
ULONG STDMETHODCALLTYPE kept(Object* /*self*/) { return 1; }
HRESULT STDMETHODCALLTYPE accepted(Object* /*self*/) { return S_OK; }

template <std::size_t N>
std::array<Entry, N> table_of(Entry query) noexcept {
  std::array<Entry, N> t{};
  t.fill(entry(&accepted));
  t[0] = query;
  t[1] = entry(&kept);
  t[2] = entry(&kept);
  return t;
}

HWND parent = nullptr;                                         // NOLINT
wv::ICoreWebView2ProcessFailedEventHandler* failed = nullptr;  // NOLINT
int navigations = 0;                                           // NOLINT
Object environment{};                                          // NOLINT
Object controller{};                                           // NOLINT
Object view{};                                                 // NOLINT
Object settings{};                                             // NOLINT

// The event's arguments: the main frame's renderer (kind 1) crashed (reason 3).
struct FailedArgs {
  const Entry* table;
};
HRESULT STDMETHODCALLTYPE args_query(FailedArgs* self, REFIID iid, void** object) {
  const bool known = IsEqualGUID(iid, IID_IUnknown) ||
                     IsEqualGUID(iid, wv::iid_process_failed_args) ||
                     IsEqualGUID(iid, wv::iid_process_failed_args_2);
  *object = known ? self : nullptr;
  return known ? S_OK : E_NOINTERFACE;
}
HRESULT STDMETHODCALLTYPE args_kind(FailedArgs* /*self*/, int* kind) {
  *kind = 1;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE args_reason(FailedArgs* /*self*/, int* reason) {
  *reason = 3;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE args_exit_code(FailedArgs* /*self*/, int* code) {
  *code = 1;
  return S_OK;
}
const std::array<Entry, 6> args_table{entry(&args_query),  entry(&kept),
                                      entry(&kept),        entry(&args_kind),
                                      entry(&args_reason), entry(&args_exit_code)};

void CALLBACK crash_twice(HWND /*window*/, UINT /*message*/, UINT_PTR timer, DWORD /*time*/) {
  KillTimer(nullptr, timer);
  FailedArgs args{args_table.data()};
  for (int i = 0; i < 2 && failed != nullptr; ++i) {
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the engine's object layout
    failed->Invoke(reinterpret_cast<wv::ICoreWebView2*>(&view),
                   reinterpret_cast<wv::ICoreWebView2ProcessFailedEventArgs*>(&args));  // NOLINT
  }
  PostMessageW(parent, WM_CLOSE, 0, 0);
}

// ICoreWebView2 and ICoreWebView2_4: QueryInterface, get_Settings (3), Navigate (5),
// add_ProcessFailed (25); every other call is accepted and does nothing.
HRESULT STDMETHODCALLTYPE view_query(Object* self, REFIID iid, void** object) {
  const bool known = IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, wv::iid_webview) ||
                     IsEqualGUID(iid, wv::iid_webview_4);
  *object = known ? self : nullptr;
  return known ? S_OK : E_NOINTERFACE;
}
HRESULT STDMETHODCALLTYPE view_settings(Object* /*self*/, Object** out) {
  *out = &settings;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE view_navigate(Object* /*self*/, LPCWSTR uri) {
  std::fprintf(stderr, "fake runtime: navigate %ls\n", uri);
  std::fflush(stderr);
  if (++navigations == 1) SetTimer(nullptr, 0, 10, &crash_twice);
  return S_OK;
}
HRESULT STDMETHODCALLTYPE view_add_process_failed(
    Object* /*self*/, wv::ICoreWebView2ProcessFailedEventHandler* handler, wv::EventToken* token) {
  handler->AddRef();
  failed = handler;
  token->value = 1;
  return S_OK;
}
HRESULT STDMETHODCALLTYPE no_interface(Object* /*self*/, REFIID /*iid*/, void** object) {
  *object = nullptr;
  return E_NOINTERFACE;
}
const std::array<Entry, 76> view_table = []() noexcept {
  auto t = table_of<76>(entry(&view_query));
  t[3] = entry(&view_settings);
  t[5] = entry(&view_navigate);
  t[25] = entry(&view_add_process_failed);
  return t;
}();
const std::array<Entry, 19> settings_table = table_of<19>(entry(&no_interface));

// ICoreWebView2Controller: get_CoreWebView2 (25); the rest is accepted.
HRESULT STDMETHODCALLTYPE controller_view(Object* /*self*/, Object** out) {
  *out = &view;
  return S_OK;
}
const std::array<Entry, 26> controller_table = []() noexcept {
  auto t = table_of<26>(entry(&no_interface));
  t[25] = entry(&controller_view);
  return t;
}();

// ICoreWebView2Environment: CreateCoreWebView2Controller (3) answers at once.
HRESULT STDMETHODCALLTYPE environment_create_controller(
    Object* /*self*/, HWND window,
    wv::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) {
  parent = window;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the engine's object layout
  handler->Invoke(S_OK, reinterpret_cast<wv::ICoreWebView2Controller*>(&controller));
  return S_OK;
}
const std::array<Entry, 5> environment_table = []() noexcept {
  auto t = table_of<5>(entry(&no_interface));
  t[3] = entry(&environment_create_controller);
  return t;
}();

bool asked_to_crash() {
  std::array<wchar_t, 16> mode{};
  const DWORD length =
      GetEnvironmentVariableW(L"MIRAQ_FAKE_WEBVIEW", mode.data(), static_cast<DWORD>(mode.size()));
  return length > 0 && length < mode.size() && lstrcmpW(mode.data(), L"crash") == 0;
}

}  // namespace

extern "C" __declspec(dllexport) HRESULT STDMETHODCALLTYPE
    CreateWebViewEnvironmentWithOptionsInternal(
        bool /*join_running*/, int kind, PCWSTR user_data, IUnknown* /*options*/,
        wv::ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler* handler) {
  given_kind = kind;
  lstrcpynW(given_user_data, user_data != nullptr ? user_data : L"", MAX_PATH);
  if (!asked_to_crash()) {
    handler->Invoke(E_ACCESSDENIED, nullptr);
    return S_OK;
  }
  environment.table = environment_table.data();
  controller.table = controller_table.data();
  view.table = view_table.data();
  settings.table = settings_table.data();
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): the engine's object layout
  handler->Invoke(S_OK, reinterpret_cast<wv::ICoreWebView2Environment*>(&environment));
  return S_OK;
}

extern "C" __declspec(dllexport) const wchar_t* given_user_data_folder() { return given_user_data; }
extern "C" __declspec(dllexport) int given_runtime_kind() { return given_kind; }
