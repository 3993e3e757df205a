// The loader's failures: each one ends in a clear reason, never a crash.
#include "platform/win/webview_loader.hpp"

#include <gtest/gtest.h>
#include <windows.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/win/win_text.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;

// A null module handle means the running executable, so this is the folder of the test program,
// where the fake runtime library is expected.
fs::path this_folder() {
  std::array<wchar_t, MAX_PATH> raw{};
  GetModuleFileNameW(nullptr, raw.data(), static_cast<DWORD>(raw.size()));
  return fs::path(raw.data()).parent_path();
}

// Skips the registry lookup: the version is a fixed label that comes back in the error messages,
// and only the path decides what is loaded.
win::WebViewRuntime runtime_at(const fs::path& dll) {
  return win::WebViewRuntime{L"120.0.2210.91", dll.parent_path(), dll};
}

// What the loader reported: at once, or later through `ready`.
struct Outcome {
  // A failure here means the loader gave up at once. An empty `later` means the callback had not
  // run.
  Status started = ok_status();
  std::optional<std::string> later;
};

// The callback writes into a local by reference, so these tests depend on it running before
// create_environment returns.
Outcome load(const fs::path& dll, const fs::path& user_data = fs::temp_directory_path()) {
  Outcome outcome;
  outcome.started = win::create_environment(
      runtime_at(dll), user_data,
      [&outcome](Result<win::ComPtr<webview2::ICoreWebView2Environment>> environment) {
        // Success becomes text as well, so an unexpected environment shows up as a readable
        // mismatch.
        outcome.later = environment ? std::string("an environment") : environment.error().message;
      });
  return outcome;
}

TEST(WebViewLoader, ALibraryThatCannotBeLoadedIsNamedWithTheSystemsReason) {
  const fs::path dll = fs::temp_directory_path() / L"miraq-not-a-library.dll";
  // Two bytes of signature with no headers behind them, so the system refuses to load the file.
  // The temporary stream closes at the end of this statement, before the load.
  std::ofstream(dll) << "MZ";
  const Outcome outcome = load(dll);
  ASSERT_FALSE(outcome.started);
  const std::string prefix = "the WebView2 runtime 120.0.2210.91 cannot be loaded: ";
  EXPECT_TRUE(outcome.started.error().message.starts_with(prefix))
      << outcome.started.error().message;
  // The system's wording varies with its language, so only its presence after the prefix is
  // checked.
  EXPECT_GT(outcome.started.error().message.size(), prefix.size());
  EXPECT_FALSE(outcome.later);
  fs::remove(dll);
}

// version.dll is a real system library: it loads, so the failure comes from the later search for
// the entry point.
TEST(WebViewLoader, ALibraryWithoutTheEntryPointIsRefused) {
  std::array<wchar_t, MAX_PATH> system{};
  GetSystemDirectoryW(system.data(), static_cast<UINT>(system.size()));
  const Outcome outcome = load(fs::path(system.data()) / L"version.dll");
  ASSERT_FALSE(outcome.started);
  EXPECT_EQ(outcome.started.error().message,
            "the WebView2 runtime 120.0.2210.91 has no environment entry point");
  EXPECT_FALSE(outcome.later);
}

TEST(WebViewLoader, ARuntimeThatRefusesTellsWhyAndGotOurProfileFolder) {
  const fs::path dll = this_folder() / L"fake_webview_runtime.dll";
  ASSERT_TRUE(fs::exists(dll)) << dll.string();
  // The letter outside ASCII shows whether the path survives as wide text all the way to the
  // runtime.
  const fs::path profile = fs::temp_directory_path() / L"miraq-profile-\u0645";
  const Outcome outcome = load(dll, profile);
  // Here the start succeeds and the refusal arrives through the callback, unlike in the two tests
  // above.
  ASSERT_TRUE(outcome.started) << outcome.started.error().message;
  ASSERT_TRUE(outcome.later);
  EXPECT_EQ(*outcome.later,
            "the WebView2 environment cannot be created: " +
                platform::windows_error_text(static_cast<unsigned long>(E_ACCESSDENIED)));

  // Finds the library only if it is still loaded, and takes no reference. Its exports then tell
  // what the loader passed in.
  HMODULE fake = GetModuleHandleW(dll.c_str());
  ASSERT_NE(fake, nullptr);
  using Folder = const wchar_t* (*)();
  using Kind = int (*)();
  // NOLINTBEGIN(cppcoreguidelines-pro-type-reinterpret-cast): reaching the fake's exports
  const auto folder = reinterpret_cast<Folder>(
      reinterpret_cast<void*>(GetProcAddress(fake, "given_user_data_folder")));
  const auto kind =
      reinterpret_cast<Kind>(reinterpret_cast<void*>(GetProcAddress(fake, "given_runtime_kind")));
  // NOLINTEND(cppcoreguidelines-pro-type-reinterpret-cast)
  ASSERT_NE(folder, nullptr);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(fs::path(folder()), profile);
  EXPECT_EQ(kind(), 0) << "the installed runtime";
}

}  // namespace
}  // namespace miraq
