// Windows: the roaming application data known folder. Built only on Windows.
#include <shlobj.h>
#include <windows.h>

#include <string>
#include <system_error>

#include "platform/paths.hpp"

namespace miraq::platform {

Result<std::filesystem::path> app_data_dir_path() {
  PWSTR raw = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &raw);
  if (FAILED(hr)) {
    CoTaskMemFree(raw);
    return Error{std::system_category().message(static_cast<int>(hr))};
  }
  std::filesystem::path base(raw);
  CoTaskMemFree(raw);
  return base / app_identifier;
}

std::string path_to_utf8(const std::filesystem::path& path) {
  const std::wstring& wide = path.native();
  if (wide.empty()) return {};
  // Without WC_ERR_INVALID_CHARS an unpaired surrogate becomes U+FFFD.
  const int size = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                       nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), size,
                      nullptr, nullptr);
  return text;
}

}  // namespace miraq::platform
