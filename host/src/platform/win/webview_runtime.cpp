/*
 * Finds the installed WebView2 runtime by reading a version from the registry and looking for that
 * version's library under the matching install folders. The machine-wide record is tried before
 * the user's, and the first library that exists on disk wins. A record whose files are absent does
 * not end the search, but it changes the final error.
 */
#include "platform/win/webview_runtime.hpp"

#include <shlobj.h>
#include <windows.h>

#include <array>
#include <optional>
#include <system_error>
#include <vector>

namespace miraq::win {

namespace {

namespace fs = std::filesystem;

std::optional<std::wstring> registry_version(HKEY root, REGSAM view) {
  std::array<wchar_t, 64> value{};
  // The size is in bytes and holds back one character: 64 * 2 - 2 = 126. A value that does not fit
  // makes the call fail and counts as no version.
  DWORD size = sizeof(value) - sizeof(wchar_t);
  if (RegGetValueW(root, webview_client_key, L"pv", RRF_RT_REG_SZ | view, nullptr, value.data(),
                   &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  std::wstring version(value.data());
  // An uninstalled runtime can leave its key behind with an empty or zero version.
  if (version.empty() || version == L"0.0.0.0") return std::nullopt;
  return version;
}

std::optional<fs::path> known_folder(const KNOWNFOLDERID& id) {
  PWSTR raw = nullptr;
  const HRESULT hr = SHGetKnownFolderPath(id, KF_FLAG_DEFAULT, nullptr, &raw);
  std::optional<fs::path> path;
  if (SUCCEEDED(hr)) path = fs::path(raw);
  CoTaskMemFree(raw);
  return path;
}

}  // namespace

Result<WebViewRuntime> find_webview_runtime() {
  struct Place {
    HKEY root;
    REGSAM view;
    std::vector<KNOWNFOLDERID> bases;
  };
  const std::array<Place, 2> places{
      Place{HKEY_LOCAL_MACHINE,
            RRF_SUBKEY_WOW6432KEY,
            {FOLDERID_ProgramFilesX86, FOLDERID_ProgramFiles}},
      Place{HKEY_CURRENT_USER, 0, {FOLDERID_LocalAppData}},
  };
  // Tells the two errors at the end apart: a version was found without its files, or no version
  // was found.
  bool recorded = false;
  for (const Place& place : places) {
    const auto version = registry_version(place.root, place.view);
    if (!version) continue;
    recorded = true;
    for (const KNOWNFOLDERID& id : place.bases) {
      const auto base = known_folder(id);
      if (!base) continue;
      const fs::path folder = *base / L"Microsoft" / L"EdgeWebView" / L"Application" / *version;
      const fs::path dll = folder / L"EBWebView" / L"x64" / L"EmbeddedBrowserWebView.dll";
      std::error_code ec;
      // A path that cannot be examined counts as missing, so the next base folder is tried.
      if (fs::is_regular_file(dll, ec)) return WebViewRuntime{*version, folder, dll};
    }
  }
  if (recorded) {
    return Error{"the WebView2 runtime is registered but its files are missing (repair it)"};
  }
  return Error{"the WebView2 runtime is not installed"};
}

}  // namespace miraq::win
