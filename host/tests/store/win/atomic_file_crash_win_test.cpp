// A child rewrites one file in a loop and is terminated at a random moment, 100 times (a process
// start costs far more under Wine than on Linux); the file must hold one whole version every time.
#include <gtest/gtest.h>
#include <windows.h>

#include <iostream>
#include <random>
#include <string>
#include <thread>

#include "store/atomic_file.hpp"
#include "store/atomic_write_contents.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

constexpr UINT killed_status = 99;

// The child sits beside this test executable.
std::wstring child_path() {
  std::wstring self(MAX_PATH, L'\0');
  self.resize(GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size())));
  return (std::filesystem::path(self).parent_path() / L"atomic_write_child.exe").native();
}

TEST(AtomicFileCrash, SurvivesTerminationAtAnyMomentWithOneWholeVersion) {
  test::DataHome home;
  const auto target = home.base() / "victim.json";
  const std::string a = test::atomic_content('a');
  const std::string b = test::atomic_content('b');
  ASSERT_TRUE(store::write_file_atomic(target, a));
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int saw_b = 0;
  for (int round = 0; round < 100; ++round) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    HANDLE read_end = nullptr;
    HANDLE write_end = nullptr;
    ASSERT_TRUE(CreatePipe(&read_end, &write_end, &inherit, 0));
    SetHandleInformation(read_end, HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    std::wstring command = L"\"" + child_path() + L"\" \"" + target.native() + L"\"";
    PROCESS_INFORMATION child{};
    // Under Wine on a loaded machine a process start fails now and then; that says nothing of
    // the file, so the start is tried again, and the test fails only when it keeps failing.
    BOOL started = FALSE;
    DWORD start_error = 0;
    for (int attempt = 0; attempt < 3 && started == FALSE; ++attempt) {
      started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                               &startup, &child);
      if (started == FALSE) {
        start_error = GetLastError();
        std::cerr << "round " << round << ": the child did not start (error " << start_error
                  << ")\n";
      }
    }
    ASSERT_TRUE(started) << "the child did not start in round " << round << " (error "
                         << start_error << ")";
    CloseHandle(write_end);
    char ready = 0;
    DWORD got = 0;
    ASSERT_TRUE(ReadFile(read_end, &ready, 1, &got, nullptr) && got == 1)
        << "the child did not start writing";
    CloseHandle(read_end);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    TerminateProcess(child.hProcess, killed_status);
    WaitForSingleObject(child.hProcess, INFINITE);
    DWORD status = 0;
    GetExitCodeProcess(child.hProcess, &status);
    CloseHandle(child.hThread);
    CloseHandle(child.hProcess);
    ASSERT_EQ(status, killed_status) << "the child ended on its own in round " << round;
    const std::string seen = test::read_text(target);
    ASSERT_TRUE(seen == a || seen == b) << "round " << round << ": " << seen.size() << " bytes";
    if (seen == b) ++saw_b;
  }
  EXPECT_GT(saw_b, 0) << "the terminations never landed after a completed rewrite";
}

}  // namespace
}  // namespace miraq
