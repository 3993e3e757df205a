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

}  // namespace miraq::platform
