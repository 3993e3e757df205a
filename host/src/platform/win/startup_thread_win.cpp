#include <windows.h>
// After windows.h, which it needs.
#include <process.h>

#include "platform/win/win_text.hpp"
#include "shell/startup_thread.hpp"

namespace miraq::shell {

namespace {

unsigned __stdcall run_work(void* data) {
  (*static_cast<const std::function<void()>*>(data))();
  return 0;
}

}  // namespace

Status run_on_thread(std::size_t stack_bytes, const std::function<void()>& work) {
  // The size is the stack's reservation, not an up-front commit of all of it.
  const std::uintptr_t thread =
      _beginthreadex(nullptr, static_cast<unsigned>(stack_bytes), &run_work,
                     const_cast<std::function<void()>*>(&work),  // NOLINT: only read
                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
  if (thread == 0) return Error{platform::windows_error_text(_doserrno)};
  const auto handle = reinterpret_cast<HANDLE>(thread);  // NOLINT: _beginthreadex gives a HANDLE
  WaitForSingleObject(handle, INFINITE);
  CloseHandle(handle);
  return ok_status();
}

}  // namespace miraq::shell
