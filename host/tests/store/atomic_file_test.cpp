/*
 * Checks that a save replaces its target whole by way of a temporary sibling: how the sibling is
 * named, what is left after a save, which prefix an error carries for the step that failed, and
 * what a reader sees while several threads save. The system's own error texts come from the test
 * support, so only the prefixes are spelled out here.
 */
#include "store/atomic_file.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <thread>

#include "store/atomic_write_contents.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;

TEST(TempPath, ReplacesTheLastExtensionWithTmp) {
  struct Case {
    const char* target;
    const char* temp;
  };
  // Only the last extension goes, so "a.b.c" becomes "a.b.tmp". A name whose only dot comes first
  // has no extension for std::filesystem, so ".hidden" gains ".tmp" instead of losing its name.
  for (const Case c :
       {Case{"d/accounts_v1.json", "d/accounts_v1.tmp"}, Case{"d/12.json", "d/12.tmp"},
        Case{"d/audio.mp3", "d/audio.tmp"}, Case{"d/audio_data.json", "d/audio_data.tmp"},
        Case{"d/a.b.c", "d/a.b.tmp"}, Case{"d/noext", "d/noext.tmp"},
        Case{"d/.hidden", "d/.hidden.tmp"}, Case{"plain", "plain.tmp"}}) {
    EXPECT_EQ(store::temp_path_for(c.target), fs::path(c.temp)) << c.target;
  }
}

class AtomicFileTest : public ::testing::Test {
 protected:
  test::DataHome home;
};

TEST_F(AtomicFileTest, CreatesParentsAndReplacesTheFileWhole) {
  const auto target = home.base() / "a" / "b" / "file.json";
  ASSERT_TRUE(store::write_file_atomic(target, "first, longer content"));
  // Shorter than the first content, so bytes left over from writing in place would show.
  ASSERT_TRUE(store::write_file_atomic(target, "second"));
  EXPECT_EQ(test::read_text(target), "second");
  EXPECT_FALSE(fs::exists(store::temp_path_for(target)));
  ASSERT_TRUE(store::write_file_atomic(target, ""));
  EXPECT_EQ(test::read_text(target), "");
}

TEST_F(AtomicFileTest, FailuresCarryTheirPrefixes) {
  // A plain file stands where a parent folder is needed, so the save fails before it writes
  // anything.
  test::write_text(home.base() / "file", "x");
  EXPECT_EQ(store::write_file_atomic(home.base() / "file" / "sub" / "f.json", "{}").error().message,
            "Create dir failed: " + test::system_texts().not_a_directory);
  // "t.tmp" is the temporary sibling of "t.json"; a folder of that name makes the second step
  // fail.
  fs::create_directories(home.base() / "t.tmp");
  EXPECT_EQ(store::write_file_atomic(home.base() / "t.json", "{}").error().message,
            "Write temp file failed: " + test::system_texts().is_a_directory);
  // The target itself is a folder with a child, so the temporary file can be written and only the
  // rename fails.
  fs::create_directories(home.base() / "r.json" / "child");
  EXPECT_EQ(store::write_file_atomic(home.base() / "r.json", "{}").error().message,
            "Rename temp file failed: " + test::system_texts().rename_onto_folder);
}

TEST_F(AtomicFileTest, ConcurrentWritersOfOneFileNeverLeaveAMix) {
  const auto target = home.base() / "shared.json";
  const std::string a = test::atomic_content('a');
  const std::string b = test::atomic_content('b');
  std::vector<std::thread> writers;
  writers.reserve(4);
  // Guards `failures`. The writers only collect messages, and the main thread compares them after
  // the join.
  std::mutex mutex;
  std::vector<std::string> failures;
  for (int w = 0; w < 4; ++w) {
    writers.emplace_back([&, w] {
      for (int i = 0; i < 40; ++i) {
        // The parity of w + i makes a writer alternate between the contents and gives neighbouring
        // writers opposite ones in the same round.
        if (auto written = store::write_file_atomic(target, (w + i) % 2 == 0 ? a : b); !written) {
          const std::lock_guard lock(mutex);
          failures.push_back(written.error().message);
        }
      }
    });
  }
  // Reads while the writers run. An empty text is accepted because the first reads may come before
  // any save has finished.
  for (int i = 0; i < 200; ++i) {
    const std::string seen = test::read_text(target);
    EXPECT_TRUE(seen.empty() || seen == a || seen == b)
        << "torn read of " << seen.size() << " bytes";
  }
  // The joins must come before `failures` is read without its lock and before the last content is
  // checked.
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures, std::vector<std::string>{});
  const std::string last = test::read_text(target);
  EXPECT_TRUE(last == a || last == b);
}

}  // namespace
}  // namespace miraq
