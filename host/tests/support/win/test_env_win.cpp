// The per-test data home on Windows: the roaming known folder is pointed at a fresh folder.
#include <shlobj.h>
#include <windows.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "platform/win/win_text.hpp"
#include "support/test_env.hpp"

namespace miraq::test {

namespace fs = std::filesystem;

namespace {

fs::path roaming_folder() {
  PWSTR raw = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_RoamingAppData, KF_FLAG_DEFAULT, nullptr, &raw))) {
    CoTaskMemFree(raw);
    throw std::runtime_error("no roaming folder");
  }
  fs::path path(raw);
  CoTaskMemFree(raw);
  return path;
}

// The per-user folder redirection value, which the known folder lookup reads first.
void set_roaming_folder(const fs::path& path) {
  const std::wstring& value = path.native();
  if (RegSetKeyValueW(HKEY_CURRENT_USER,
                      L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders",
                      L"AppData", REG_EXPAND_SZ, value.c_str(),
                      static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))) != ERROR_SUCCESS) {
    throw std::runtime_error("the roaming folder setting could not be written");
  }
}

}  // namespace

DataHome::DataHome() {
  static unsigned counter = 0;
  previous_ = roaming_folder();
  for (;; ++counter) {
    base_ = fs::temp_directory_path() /
            ("miraq-test-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter));
    if (fs::create_directory(base_)) break;
  }
  set_roaming_folder(base_);
  if (roaming_folder() != base_) throw std::runtime_error("the roaming folder did not move");
}

DataHome::~DataHome() {
  try {
    set_roaming_folder(*previous_);
  } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the next test sets it anew
  }
  std::error_code ec;
  fs::remove_all(base_, ec);
}

void clear_proxy_environment() {
  for (const char* name :
       {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    _putenv_s(name, "");
  }
}

const SystemTexts& system_texts() {
  // Folders and missing files fail through Windows' own codes; a file where a folder is needed
  // fails inside the C++ library, which words it the POSIX way.
  static const SystemTexts texts{platform::windows_error_text(ERROR_ACCESS_DENIED),
                                 "Not a directory",
                                 platform::windows_error_text(ERROR_ACCESS_DENIED),
                                 platform::windows_error_text(ERROR_FILE_NOT_FOUND)};
  return texts;
}

bool permissions_are_enforced() { return false; }

}  // namespace miraq::test
