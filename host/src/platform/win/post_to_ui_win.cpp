#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>
#include <utility>

#include "platform/win/ui_queue.hpp"
#include "shell/post_to_ui.hpp"

namespace miraq::win {

namespace {

constexpr UINT run_task_message = WM_APP + 1;
constexpr const wchar_t* queue_class = L"MiraqUiQueue";

// Written on the UI thread before any command runs and cleared after the loop.
std::atomic<HWND> queue_window{nullptr};

LRESULT CALLBACK queue_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == run_task_message) {
    const std::unique_ptr<std::function<void()>> task(
        reinterpret_cast<std::function<void()>*>(lparam));  // NOLINT: posted below
    (*task)();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

bool open_ui_queue() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof(wc);
  wc.lpfnWndProc = &queue_proc;
  wc.hInstance = GetModuleHandleW(nullptr);
  wc.lpszClassName = queue_class;
  RegisterClassExW(&wc);
  // A message-only window: tasks keep running while a modal loop (a resize) has the thread.
  HWND window = CreateWindowExW(0, queue_class, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                wc.hInstance, nullptr);
  queue_window = window;
  return window != nullptr;
}

void close_ui_queue() {
  HWND window = queue_window.exchange(nullptr);
  if (window == nullptr) return;
  // Tasks still queued are dropped with their window's messages; free them first.
  MSG message;
  while (PeekMessageW(&message, window, run_task_message, run_task_message, PM_REMOVE) != FALSE) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);  // NOLINT: posted below
  }
  DestroyWindow(window);
}

}  // namespace miraq::win

namespace miraq::shell {

// The queue window's procedure takes over the posted task and frees it.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void post_to_ui(std::function<void()> task) {
  HWND window = win::queue_window;
  auto boxed = std::make_unique<std::function<void()>>(std::move(task));
  if (window == nullptr) return;  // the window is gone: nobody is left to answer
  if (PostMessageW(window, win::run_task_message, 0,
                   reinterpret_cast<LPARAM>(boxed.get())) != FALSE) {  // NOLINT: the API's
    static_cast<void>(boxed.release());
  }
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

}  // namespace miraq::shell
