// The Windows shell: a Win32 window whose client area is the web engine's view. The runtime is
// looked up before any window exists, so a machine without it fails at once with the reason.
#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cmath>
#include <optional>
#include <utility>

#include "app/identity.hpp"
#include "platform/win/com_handler.hpp"
#include "platform/win/ui_queue.hpp"
#include "platform/win/webview_host.hpp"
#include "platform/win/webview_loader.hpp"
#include "platform/win/webview_runtime.hpp"
#include "platform/win/win_text.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/main_window.hpp"

namespace miraq::shell {

namespace {

constexpr const wchar_t* window_class = L"MiraqMainWindow";

// Shared by the window procedure and the engine callbacks through a plain pointer or reference. It
// lives on run_main_window's stack and must outlast the window and its message loop.
struct WindowState {
  const app::WindowConfig* config = nullptr;
  win::HostState* host = nullptr;
  std::optional<Error> failure;  // why the view could not be set up; ends the loop
};

// The view fills the client area.
void fit_view(HWND window, const win::HostState& host) {
  // WM_SIZE can arrive before the engine has delivered a controller; create_view calls this again
  // once there is one.
  if (!host.controller) return;
  RECT bounds{};
  GetClientRect(window, &bounds);
  host.controller->put_Bounds(bounds);
}

// Keeps the first error when several steps fail. DestroyWindow sends WM_DESTROY, which posts the
// quit message, so the loop in run_main_window ends and the failure is returned there.
void fail(HWND window, WindowState& state, Error error) {
  if (!state.failure) state.failure = std::move(error);
  DestroyWindow(window);
}

// Logical pixels to this window's physical ones.
int scaled(double logical, UINT dpi) {
  // USER_DEFAULT_SCREEN_DPI is 96, so 800 logical pixels at 144 dpi give 800 * 144 / 96 = 1200;
  // lround takes fractions to the nearest pixel.
  return static_cast<int>(std::lround(logical * dpi / USER_DEFAULT_SCREEN_DPI));
}

// Dark title bar when the system's apps use the dark theme.
void follow_system_theme(HWND window) {
  // Stays 1, which means a light title bar, when the registry value is missing or cannot be read.
  DWORD light = 1;
  DWORD size = sizeof(light);
  RegGetValueW(HKEY_CURRENT_USER,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  const BOOL dark = light == 0 ? TRUE : FALSE;
  constexpr DWORD immersive_dark_mode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
  DwmSetWindowAttribute(window, immersive_dark_mode, &dark, sizeof(dark));
}

// The state travels in the window's user data and is null until WM_NCCREATE stores it. Cases that
// `break` go on to DefWindowProcW; those that return 0 are finished here.
LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));  // NOLINT
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);  // NOLINT: the API's
      // lpCreateParams is the &state given to CreateWindowExW. The message must still reach
      // DefWindowProcW, because a zero result here would cancel the creation.
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create->lpCreateParams));  // NOLINT
      break;
    }
    case WM_GETMINMAXINFO:
      // Windows can send this message before WM_NCCREATE while the window is being created, so the
      // state may still be null.
      if (state != nullptr) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);  // NOLINT: the API's
        const UINT dpi = GetDpiForWindow(window);
        // The configured minimum is for the client area. AdjustWindowRectExForDpi grows the
        // rectangle by the borders and title bar, which moves left and top below zero, so the full
        // width is right minus left.
        RECT frame{0, 0, scaled(state->config->min_width, dpi),
                   scaled(state->config->min_height, dpi)};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
        info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);  // NOLINT: the API's
      // The suggested rectangle is already scaled for the new dpi; the WM_SIZE that follows a
      // changed size refits the view.
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETTINGCHANGE:
      follow_system_theme(window);
      break;
    case WM_SIZE:
      if (state != nullptr) fit_view(window, *state->host);
      return 0;
    case WM_DESTROY:
      // The controller is closed while its parent window still exists; the COM pointers themselves
      // are released after the loop in run_main_window.
      if (state != nullptr && state->host->controller) state->host->controller->Close();
      PostQuitMessage(0);
      return 0;
    default:
      break;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

Result<HWND> create_window(WindowState& state) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &window_proc;
  wc.hInstance = instance;
  wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(1));
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.lpszClassName = window_class;
  if (RegisterClassExW(&wc) == 0) return Error{platform::last_error_text()};
  // There is no window to ask yet, so the first size uses the system's dpi.
  const UINT dpi = GetDpiForSystem();
  RECT frame{0, 0, scaled(state.config->width, dpi), scaled(state.config->height, dpi)};
  AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
  const std::wstring title = platform::utf8_to_utf16(state.config->title);
  HWND window = CreateWindowExW(0, window_class, title.c_str(), WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, instance, &state);
  if (window == nullptr) return Error{platform::last_error_text()};
  follow_system_theme(window);
  return window;
}

// The view in its window, once the environment is ready.
void create_view(HWND window, WindowState& state) {
  // Failures inside the callback are reported through `fail` and not through the returned HRESULT,
  // which stays S_OK.
  auto ready =
      win::make_handler<webview2::ICoreWebView2CreateCoreWebView2ControllerCompletedHandler>(
          [window, &state](HRESULT error, webview2::ICoreWebView2Controller* controller) {
            if (FAILED(error) || controller == nullptr) {
              fail(window, state,
                   Error{"the WebView2 view cannot be created: " +
                         platform::windows_error_text(static_cast<unsigned long>(error))});
              return S_OK;
            }
            win::HostState& host = *state.host;
            // The controller argument is only lent for the call, so `share` adds a reference;
            // put() below receives one that is already ours.
            host.controller = win::ComPtr<webview2::ICoreWebView2Controller>::share(controller);
            if (FAILED(controller->get_CoreWebView2(host.view.put())) || !host.view) {
              fail(window, state, Error{"the WebView2 view has no page"});
              return S_OK;
            }
            fit_view(window, host);
            controller->put_IsVisible(TRUE);
            if (auto hosted = win::host_app_page(host); !hosted) {
              fail(window, state, Error{"the page cannot be hosted: " + hosted.error().message});
            }
            return S_OK;
          });
  // A failed start is reported below; the handler covers a failure that arrives later.
  const HRESULT hr = state.host->environment->CreateCoreWebView2Controller(window, ready.get());
  if (FAILED(hr)) {
    fail(window, state,
         Error{"the WebView2 view cannot be created: " +
               platform::windows_error_text(static_cast<unsigned long>(hr))});
  }
}

// The COM apartment the engine's objects live in, for the whole run of the window.
struct ComApartment {
  HRESULT hr = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  ComApartment() = default;
  ComApartment(const ComApartment&) = delete;
  ComApartment& operator=(const ComApartment&) = delete;
  ComApartment(ComApartment&&) = delete;
  ComApartment& operator=(ComApartment&&) = delete;
  ~ComApartment() {
    // CoUninitialize has to balance each successful CoInitializeEx, S_FALSE included, and must not
    // follow a failed one.
    if (SUCCEEDED(hr)) CoUninitialize();
  }
};

}  // namespace

Status run_main_window(const app::AppContext& context, const CommandHandler& handler,
                       const ShellOptions& /*options*/) {
  auto runtime = win::find_webview_runtime();
  if (!runtime) return runtime.error();
  // Declared before `host` and therefore destroyed after it: on an early return too, the engine's
  // COM pointers are released before CoUninitialize.
  const ComApartment apartment;
  if (FAILED(apartment.hr)) {
    return Error{"COM cannot be started: " +
                 platform::windows_error_text(static_cast<unsigned long>(apartment.hr))};
  }
  auto key = new_bridge_key();
  if (!key) return key.error();
  win::HostState host;
  host.context = &context;
  host.handler = &handler;
  host.key = std::move(*key);
  // Opened before the window and the engine exist; each return after this one closes it again.
  if (!win::open_ui_queue()) return Error{"the UI queue: " + platform::last_error_text()};
  WindowState state{&context.window, &host, std::nullopt};
  auto window = create_window(state);
  if (!window) {
    win::close_ui_queue();
    return Error{"the main window cannot be created: " + window.error().message};
  }
  const HWND main = *window;
  const auto started = win::create_environment(
      *runtime, context.web_data_dir,
      [main, &state](Result<win::ComPtr<webview2::ICoreWebView2Environment>> environment) {
        if (!environment) {
          fail(main, state, environment.error());
          return;
        }
        // create_view reads the environment from the host, so it is stored first.
        state.host->environment = std::move(*environment);
        create_view(main, state);
      });
  if (!started) {
    DestroyWindow(main);
    win::close_ui_queue();
    return started.error();
  }
  ShowWindow(main, SW_SHOWDEFAULT);
  MSG message;
  // GetMessageW gives 0 for WM_QUIT and -1 for an error; both end the loop.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // Replies still owed (a download the dispatcher stops on its way out) find no page to answer.
  win::stop_bridge_replies();
  win::close_ui_queue();
  // Released from the view back to the environment it came from, while the COM apartment is still
  // open.
  host.view.reset();
  host.controller.reset();
  host.environment.reset();
  // Set by `fail`; a normal close leaves it empty and gives ok.
  if (state.failure) return *state.failure;
  return ok_status();
}

}  // namespace miraq::shell
