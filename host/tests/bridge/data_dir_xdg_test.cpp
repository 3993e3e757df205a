// Where the app data dir lies on XDG systems, and what happens when it cannot be made.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "bridge/dispatch.hpp"
#include "support/every_command.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::error_of;
using test::every_command;
using test::json_of;

// GoogleTest builds a new fixture for each test, and the test then changes the environment itself
// before its first call, because the folder is looked up when a command runs.
class DataDirTest : public ::testing::Test {
 protected:
  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

TEST_F(DataDirTest, GetDataDirAnswersAPathThatIsNotUtf8WithReplacementCharacters) {
  ::setenv("XDG_DATA_HOME", (home.base() / "data\xff").c_str(), 1);
  // Byte 0xFF cannot occur in UTF-8, so the answer has U+FFFD (EF BF BD) in its place. The folder
  // on disk keeps the raw byte, so the answered text does not name it exactly.
  EXPECT_EQ(json_of(call(dispatcher, "get_data_dir")),
            (home.base() / "data\xef\xbf\xbd" / "com.miraq.quran").string());
  EXPECT_TRUE(fs::is_directory(home.base() / "data\xff" / "com.miraq.quran"));
}

TEST_F(DataDirTest, EveryCommandFailsWhenTheAppDataDirCannotBeCreated) {
  // A regular file in the place of the base folder makes creating anything below it fail.
  test::write_text(home.base() / "blocker", "a file where a folder should be");
  ::setenv("XDG_DATA_HOME", (home.base() / "blocker").c_str(), 1);
  for (const auto& [name, args] : every_command()) {
    EXPECT_EQ(error_of(call(dispatcher, name, args)),
              "Unable to create app data dir: Not a directory")
        << name;
  }
}

TEST_F(DataDirTest, EveryCommandFailsWhenNoBaseFolderCanBeDetermined) {
  const char* home_env = std::getenv("HOME");
  // The text is copied at once because the pointer from getenv may go stale when setenv changes
  // the variable.
  const std::optional<std::string> saved_home =
      home_env ? std::optional<std::string>(home_env) : std::nullopt;
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "relative/home", 1);
  for (const auto& [name, args] : every_command()) {
    EXPECT_EQ(error_of(call(dispatcher, name, args)),
              "Unable to resolve app data dir: neither XDG_DATA_HOME nor HOME is set to an "
              "absolute path")
        << name;
  }
  // HOME belongs to the whole process, so later tests would inherit the change; a variable that
  // was unset before is unset again.
  if (saved_home) {
    ::setenv("HOME", saved_home->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

TEST_F(DataDirTest, FallsBackToTheHomeFolderWithoutXdgDataHome) {
  const char* home_env = std::getenv("HOME");
  const std::optional<std::string> saved_home =
      home_env ? std::optional<std::string>(home_env) : std::nullopt;
  ::setenv("XDG_DATA_HOME", "not/absolute", 1);
  ::setenv("HOME", home.base().c_str(), 1);
  // A relative XDG_DATA_HOME is passed over as if it were unset.
  EXPECT_EQ(json_of(call(dispatcher, "get_data_dir")),
            (home.base() / ".local/share/com.miraq.quran").string());
  if (saved_home) {
    ::setenv("HOME", saved_home->c_str(), 1);
  } else {
    ::unsetenv("HOME");
  }
}

}  // namespace
}  // namespace miraq
