// The runtime lookup on a prefix of our own: the registry value and the folder are planted here.
#include "platform/win/webview_runtime.hpp"

#include <gtest/gtest.h>
#include <shlobj.h>
#include <windows.h>

#include <filesystem>
#include <fstream>

namespace miraq {
namespace {

namespace fs = std::filesystem;

// The shell allocates the string, and the caller has to free it with CoTaskMemFree; the path takes
// its copy first.
fs::path local_app_data() {
  PWSTR raw = nullptr;
  SHGetKnownFolderPath(FOLDERID_LocalAppData, KF_FLAG_DEFAULT, nullptr, &raw);
  fs::path path(raw);
  CoTaskMemFree(raw);
  return path;
}

class WebViewRuntimeTest : public ::testing::Test {
 protected:
  // Deletes the current user's runtime registration and its files, so run it only where those can
  // be lost. A key or folder that is not there is no error.
  void SetUp() override {
    // The tests' prefix has no runtime of its own; one planted by an earlier run is removed.
    RegDeleteTreeW(HKEY_CURRENT_USER, win::webview_client_key);
    fs::remove_all(install_root());
  }
  void TearDown() override { SetUp(); }

  static fs::path install_root() { return local_app_data() / L"Microsoft" / L"EdgeWebView"; }
  // REG_SZ data is sized in bytes with its terminator: the 13 characters of 120.0.2210.91 give 14
  // * 2 = 28. The key is created if it is missing.
  static void record_version(const std::wstring& version) {
    ASSERT_EQ(
        RegSetKeyValueW(HKEY_CURRENT_USER, win::webview_client_key, L"pv", REG_SZ, version.c_str(),
                        static_cast<DWORD>((version.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
  }
  // The library is a two-byte stub, enough for a lookup that checks for the file without loading
  // it. Returns the version's folder.
  static fs::path plant_files(const std::wstring& version) {
    fs::path folder = install_root() / L"Application" / version;
    fs::create_directories(folder / L"EBWebView" / L"x64");
    std::ofstream(folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll") << "MZ";
    return folder;
  }
};

TEST_F(WebViewRuntimeTest, NoRecordedVersionMeansNotInstalled) {
  plant_files(L"120.0.2210.91");  // files alone are not an install
  // The first pass writes nothing, so the value is absent; the second records 0.0.0.0. Both must
  // give the same answer although files are present.
  for (const wchar_t* version : {L"", L"0.0.0.0"}) {
    if (*version != L'\0') record_version(version);
    const auto found = win::find_webview_runtime();
    ASSERT_FALSE(found);
    EXPECT_EQ(found.error().message, "the WebView2 runtime is not installed");
  }
}

TEST_F(WebViewRuntimeTest, ARecordedVersionWithoutItsFilesAsksForARepair) {
  record_version(L"120.0.2210.91");
  // Another version's files must not stand in for the recorded one.
  plant_files(L"119.0.0.1");
  const auto found = win::find_webview_runtime();
  ASSERT_FALSE(found);
  EXPECT_EQ(found.error().message,
            "the WebView2 runtime is registered but its files are missing (repair it)");
}

TEST_F(WebViewRuntimeTest, APerUserInstallIsFoundByItsVersionFolder) {
  record_version(L"120.0.2210.91");
  // A decoy: the lookup has to follow the recorded version, not take whichever folder it meets
  // first.
  plant_files(L"119.0.0.1");
  const fs::path folder = plant_files(L"120.0.2210.91");
  const auto found = win::find_webview_runtime();
  ASSERT_TRUE(found) << found.error().message;
  EXPECT_EQ(found->version, L"120.0.2210.91");
  EXPECT_EQ(found->folder, folder);
  EXPECT_EQ(found->client_dll, folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll");
}

}  // namespace
}  // namespace miraq
