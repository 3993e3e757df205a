#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <thread>

#include "platform/file_io.hpp"
#include "store/atomic_file.hpp"
#include "store/atomic_write_contents.hpp"
#include "support/test_env.hpp"

extern char** environ;

namespace miraq {
namespace {

// Another process holds the lock on the temporary sibling and never lets go: the save gives up
// after the bounded wait with a clear text, leaves the file as it was, and works once it is gone.
TEST(AtomicFileLock, ALockHeldElsewhereFailsTheSaveInsteadOfBlockingIt) {
  test::DataHome home;
  const auto target = home.base() / "accounts_v1.json";
  ASSERT_TRUE(store::write_file_atomic(target, "old"));
  const std::string temp = store::temp_path_for(target).string();
  int ready[2];
  int release[2];
  ASSERT_EQ(::pipe(ready), 0);
  ASSERT_EQ(::pipe(release), 0);
  const pid_t pid = ::fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    ::close(ready[0]);
    ::close(release[1]);
    const int fd = ::open(temp.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0666);  // NOLINT
    const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? '1' : '0';
    (void)!::write(ready[1], &ok, 1);
    char end = 0;
    (void)!::read(release[0], &end, 1);  // returns once the parent closes its end
    ::_exit(0);
  }
  ::close(ready[1]);
  ::close(release[0]);
  char ok = 0;
  ASSERT_EQ(::read(ready[0], &ok, 1), 1);
  ASSERT_EQ(ok, '1') << "the child could not lock the file";
  const auto blocked = store::write_file_atomic(target, "new");
  ::close(release[1]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  ::close(ready[0]);
  ASSERT_FALSE(blocked);
  EXPECT_EQ(blocked.error().message,
            std::string("Write temp file failed: ") + platform::lock_busy_text);
  EXPECT_EQ(test::read_text(target), "old");
  ASSERT_TRUE(store::write_file_atomic(target, "new"));
  EXPECT_EQ(test::read_text(target), "new");
}

// A child rewrites one file in a loop and is killed at a random moment, 200 times; the file must
// hold one whole version every time.
TEST(AtomicFileCrash, SurvivesSigkillAtAnyMomentWithOneWholeVersion) {
  test::DataHome home;
  const auto target = home.base() / "victim.json";
  const std::string a = test::atomic_content('a');
  const std::string b = test::atomic_content('b');
  ASSERT_TRUE(store::write_file_atomic(target, a));
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delay_us(0, 3000);
  int saw_b = 0;
  for (int round = 0; round < 200; ++round) {
    int out[2];
    ASSERT_EQ(::pipe(out), 0);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string child = MIRAQ_ATOMIC_WRITE_CHILD;
    std::string path = target.string();
    char* argv[] = {child.data(), path.data(), nullptr};
    pid_t pid = 0;
    ASSERT_EQ(::posix_spawn(&pid, child.c_str(), &actions, nullptr, argv, environ), 0);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    char ready = 0;
    ASSERT_EQ(::read(out[0], &ready, 1), 1) << "the child did not start writing";
    ::close(out[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay_us(random)));
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child ended on its own in round " << round;
    const std::string seen = test::read_text(target);
    ASSERT_TRUE(seen == a || seen == b) << "round " << round << ": " << seen.size() << " bytes";
    if (seen == b) ++saw_b;
  }
  EXPECT_GT(saw_b, 0) << "the kills never landed after a completed rewrite";
}

}  // namespace
}  // namespace miraq
