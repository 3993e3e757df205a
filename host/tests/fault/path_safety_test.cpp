// Every path a command builds from its arguments stays inside the app data dir: keys that try to
// leave it are refused through the page's own argument text, absurd ids stay in their folder, and
// a key too long for the file system fails as a write instead of going anywhere else.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bridge/dispatch.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::error_of;
using test::json_of;

// Runs a command from the page's JSON text, as the window hands it over.
bridge::Reply call_text(bridge::Dispatcher& dispatcher, std::string_view name,
                        std::string_view args) {
  bridge::Reply reply = Error{"<no reply>"};
  dispatcher.dispatch(name, args, [&](bridge::Reply r) { reply = std::move(r); });
  return reply;
}

// Every entry below the test's base folder, which holds nothing but the app data dir.
std::vector<fs::path> everything_below(const fs::path& base) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(base)) {
    found.push_back(fs::relative(entry.path(), base));
  }
  return found;
}

TEST(PathSafety, KeysThatTryToLeaveTheDataDirAreRefusedBeforeAnythingIsTouched) {
  const test::DataHome home;
  bridge::Dispatcher dispatcher;
  // JSON escapes reach the key decoded: a NUL, a backslash, a dot-dot, a slash.
  for (const char* key : {R"("..\/x")", R"("..")", R"("a\\b")", R"("x\u0000y")", R"("%2e%2e")",
                          R"("accounts_v1.json")", R"("\/etc\/passwd")", R"("~")", R"("a\nb")"}) {
    SCOPED_TRACE(key);
    const std::string args = std::string(R"({"key":)") + key + R"(,"content":"1"})";
    EXPECT_EQ(error_of(call_text(dispatcher, "save_app_json", args)), "Invalid storage key");
    EXPECT_EQ(error_of(call_text(dispatcher, "load_app_json", args)), "Invalid storage key");
  }
  EXPECT_FALSE(fs::exists(home.app_dir()));
  EXPECT_TRUE(everything_below(home.base()).empty());
}

TEST(PathSafety, AbsurdIdsAndLongKeysStayInsideTheDataDir) {
  const test::DataHome home;
  bridge::Dispatcher dispatcher;
  const Json most = {{"reciterId", 4294967295U}, {"chapterId", 4294967295U}};
  EXPECT_EQ(json_of(test::call(dispatcher, "get_offline_surah", most)), nullptr);
  EXPECT_EQ(json_of(test::call(dispatcher, "delete_offline_surah", most)), nullptr);
  EXPECT_EQ(
      json_of(test::call(dispatcher, "get_offline_text_chapter", {{"chapterId", 4294967295U}})),
      nullptr);
  EXPECT_EQ(error_of(test::call(dispatcher, "save_offline_text_chapter",
                                {{"chapterId", 4294967295U}, {"versesJson", "[]"}})),
            "Invalid chapter id");
  // Longer than a file name may be: the write fails with its prefix; a read answers nothing.
  const std::string long_key(300, 'k');
  EXPECT_EQ(
      error_of(test::call(dispatcher, "save_app_json", {{"key", long_key}, {"content", "1"}})),
      "Write temp file failed: File name too long");
  EXPECT_EQ(json_of(test::call(dispatcher, "load_app_json", {{"key", long_key}})), nullptr);
  for (const auto& entry : everything_below(home.base())) {
    EXPECT_EQ(*entry.begin(), "com.miraq.quran") << entry;
  }
}

}  // namespace
}  // namespace miraq
