// Windows error texts: FormatMessageW in US English when the system has it, else its own language.
#include <windows.h>

#include <string>
#include <system_error>

#include "platform/error_text.hpp"
#include "platform/win/win_text.hpp"

namespace miraq::platform {

namespace {

// Tries US English, then language 0, which lets the system choose; an empty result means that
// neither lookup gave a text.
std::string format_message(DWORD flags, const void* module, DWORD code) {
  for (const DWORD language :
       {static_cast<DWORD>(MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US)), static_cast<DWORD>(0)}) {
    wchar_t* buffer = nullptr;
    // With ALLOCATE_BUFFER the system stores the address of a new buffer through the cast pointer,
    // to be freed with LocalFree. IGNORE_INSERTS leaves marks such as %1 as they are, since no
    // arguments are passed.
    const DWORD length = FormatMessageW(
        flags | FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_IGNORE_INSERTS, module, code,
        language, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);  // NOLINT: the API's cast
    if (length > 0 && buffer != nullptr) {
      std::wstring text(buffer, length);
      LocalFree(buffer);
      // System messages usually end in a line break, which would split a sentence this text is put
      // into.
      while (!text.empty() &&
             (text.back() == L'\n' || text.back() == L'\r' || text.back() == L' ')) {
        text.pop_back();
      }
      return utf16_to_utf8(text);
    }
    if (buffer != nullptr) LocalFree(buffer);
  }
  return {};
}

}  // namespace

std::string windows_error_text(unsigned long code) {
  std::string text = format_message(FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code);
  if (text.empty()) {
    // The network library's own codes live in its message table.
    if (HMODULE winhttp = GetModuleHandleW(L"winhttp.dll")) {
      text = format_message(FORMAT_MESSAGE_FROM_HMODULE, winhttp, code);
    }
  }
  if (text.empty()) text = "Windows error " + std::to_string(code);
  return text;
}

std::string last_error_text() { return windows_error_text(GetLastError()); }

std::string error_text(const std::error_code& ec) {
  // System-category values are taken as Win32 codes; another category's number would look up an
  // unrelated text.
  if (ec.category() == std::system_category()) {
    return windows_error_text(static_cast<unsigned long>(ec.value()));
  }
  return ec.message();
}

}  // namespace miraq::platform
