// The Windows shell: a Win32 window for the web engine. The runtime is looked up before any
// window exists, so a machine without it fails at once with the reason.
#include <windows.h>
// After windows.h, which it needs.
#include <dwmapi.h>

#include <cmath>

#include "app/identity.hpp"
#include "platform/win/webview_runtime.hpp"
#include "platform/win/win_text.hpp"
#include "shell/main_window.hpp"

namespace miraq::shell {

namespace {

constexpr const wchar_t* window_class = L"MiraqMainWindow";

struct WindowState {
  const app::WindowConfig* config = nullptr;
};

// Logical pixels to this window's physical ones.
int scaled(double logical, UINT dpi) {
  return static_cast<int>(std::lround(logical * dpi / USER_DEFAULT_SCREEN_DPI));
}

// Dark title bar when the system's apps use the dark theme.
void follow_system_theme(HWND window) {
  DWORD light = 1;
  DWORD size = sizeof(light);
  RegGetValueW(HKEY_CURRENT_USER,
               L"Software\\Microsoft\\Windows\\CurrentVersion\\Themes\\Personalize",
               L"AppsUseLightTheme", RRF_RT_REG_DWORD, nullptr, &light, &size);
  const BOOL dark = light == 0 ? TRUE : FALSE;
  constexpr DWORD immersive_dark_mode = 20;  // DWMWA_USE_IMMERSIVE_DARK_MODE
  DwmSetWindowAttribute(window, immersive_dark_mode, &dark, sizeof(dark));
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* state = reinterpret_cast<WindowState*>(GetWindowLongPtrW(window, GWLP_USERDATA));  // NOLINT
  switch (message) {
    case WM_NCCREATE: {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lparam);  // NOLINT: the API's
      SetWindowLongPtrW(window, GWLP_USERDATA,
                        reinterpret_cast<LONG_PTR>(create->lpCreateParams));  // NOLINT
      break;
    }
    case WM_GETMINMAXINFO:
      if (state != nullptr) {
        auto* info = reinterpret_cast<MINMAXINFO*>(lparam);  // NOLINT: the API's
        const UINT dpi = GetDpiForWindow(window);
        RECT frame{0, 0, scaled(state->config->min_width, dpi),
                   scaled(state->config->min_height, dpi)};
        AdjustWindowRectExForDpi(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0, dpi);
        info->ptMinTrackSize = {frame.right - frame.left, frame.bottom - frame.top};
        return 0;
      }
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);  // NOLINT: the API's
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_SETTINGCHANGE:
      follow_system_theme(window);
      break;
    case WM_DESTROY:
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

}  // namespace

Status run_main_window(const app::AppContext& context, const CommandHandler& /*handler*/,
                       const ShellOptions& /*options*/) {
  auto runtime = win::find_webview_runtime();
  if (!runtime) return runtime.error();
  WindowState state{&context.window};
  auto window = create_window(state);
  if (!window) return Error{"the main window cannot be created: " + window.error().message};
  // Hosting the runtime in the window (its environment, controller and request handlers) is
  // not built yet; until it is, a machine with the runtime ends here with that reason.
  DestroyWindow(*window);
  return Error{"the WebView2 runtime " + platform::utf16_to_utf8(runtime->version) +
               " was found, but this build cannot host it yet"};
}

}  // namespace miraq::shell
