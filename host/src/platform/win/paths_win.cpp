// Windows: the roaming application data known folder. Built only on Windows.
#include <shlobj.h>
#include <windows.h>

#include <string>

#include "platform/paths.hpp"
#include "platform/win/win_text.hpp"

namespace miraq::platform {

// Converts in two passes: the first call has no buffer and returns the length in UTF-16 units, the
// second fills a string of that length. With an explicit byte count no terminator is counted, so
// the two bytes of "é" give a size of 1.
std::wstring utf8_to_utf16(std::string_view text) {
  // Both conversion calls fail on a length of zero, so empty text is answered before them.
  if (text.empty()) return {};
  const int size =
      MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(size), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), wide.data(), size);
  return wide;
}

std::string utf16_to_utf8(std::wstring_view wide) {
  if (wide.empty()) return {};
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

Result<std::filesystem::path> app_data_dir_path() {
  PWSTR raw = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &raw);
  if (FAILED(hr)) {
    // The shell asks for the buffer to be freed even when the call fails; CoTaskMemFree accepts
    // null.
    CoTaskMemFree(raw);
    return Error{windows_error_text(static_cast<unsigned long>(hr))};
  }
  // The path takes its own copy of the characters, so the shell's buffer can be freed before the
  // result is built.
  std::filesystem::path base(raw);
  CoTaskMemFree(raw);
  return base / app_identifier;
}

std::string path_to_utf8(const std::filesystem::path& path) { return utf16_to_utf8(path.native()); }

}  // namespace miraq::platform
