/*
 * Checks saving and loading of app JSON through the dispatcher, from the key to the file on disk.
 * A valid key becomes "<key>.json" in the app folder; the content is written to "<key>.tmp" and
 * then renamed over the old file. The content is treated as plain UTF-8 text and is never parsed.
 * The failure tests put folders or bad bytes in the way of one step at a time and compare the
 * prefix that names the step.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "bridge/dispatch.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::error_of;
using test::json_of;

class AppJsonTest : public ::testing::Test {
 protected:
  Json load(const std::string& key) {
    return json_of(call(dispatcher, "load_app_json", {{"key", key}}));
  }
  // Returns the raw reply, unlike load, so that a test can look for either the null answer or an
  // error.
  bridge::Reply save(const std::string& key, const std::string& content) {
    return call(dispatcher, "save_app_json", {{"key", key}, {"content", content}});
  }
  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

struct KeyCase {
  const char* label;
  const char* key;
  bool valid;
};

class AppJsonKeys : public AppJsonTest, public ::testing::WithParamInterface<KeyCase> {};

// A valid key is followed through save, load and the file name; an invalid one must be refused by
// both commands before the app folder is created.
TEST_P(AppJsonKeys, AcceptsOnlyAsciiLettersDigitsDashAndUnderscore) {
  const KeyCase& c = GetParam();
  if (c.valid) {
    EXPECT_EQ(json_of(save(c.key, "[1]")), nullptr);
    EXPECT_EQ(load(c.key), "[1]");
    EXPECT_EQ(test::read_text(home.app_dir() / (std::string(c.key) + ".json")), "[1]");
  } else {
    EXPECT_EQ(error_of(save(c.key, "[1]")), "Invalid storage key");
    EXPECT_EQ(error_of(call(dispatcher, "load_app_json", {{"key", c.key}})), "Invalid storage key");
    EXPECT_FALSE(fs::exists(home.app_dir())) << "nothing on disk may be touched";
  }
}

// The non-ASCII key is a letter encoded as two bytes, so being a letter is not enough.
INSTANTIATE_TEST_SUITE_P(
    Cases, AppJsonKeys,
    ::testing::Values(KeyCase{"dash_underscore_digit", "a-b_C9", true},
                      KeyCase{"underscore", "_", true}, KeyCase{"empty", "", false},
                      KeyCase{"dot", "a.b", false}, KeyCase{"blank", "a b", false},
                      KeyCase{"slash", "a/b", false}, KeyCase{"parent", "..", false},
                      KeyCase{"non_ascii", "\xc3\xa9", false}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(AppJsonTest, AnswersNullBeforeTheFirstSaveThenTheTextUnchanged) {
  EXPECT_EQ(load("accounts_v1"), nullptr);
  EXPECT_EQ(json_of(save("accounts_v1", "{}")), nullptr);
  EXPECT_EQ(load("accounts_v1"), "{}");
  // Not JSON, non-ASCII, no final newline: stored and answered byte for byte.
  const std::string content = "hello \xd8\xa7\n  ";
  EXPECT_EQ(json_of(save("accounts_v1", content)), nullptr);
  EXPECT_EQ(load("accounts_v1"), content);
  EXPECT_EQ(test::read_text(home.app_dir() / "accounts_v1.json"), content);
  // The rename has moved the temp file away, so nothing is left under its name.
  EXPECT_FALSE(fs::exists(home.app_dir() / "accounts_v1.tmp"));
}

TEST_F(AppJsonTest, LaterSavesReplaceEarlierOnesWhole) {
  // Each text is 90 characters shorter than the one before, from 5000 down to 590, so any tail
  // left over from an earlier save would show.
  for (int i = 0; i < 50; ++i) save("k", std::string(static_cast<std::size_t>(5000 - i * 90), 'x'));
  EXPECT_EQ(load("k"), std::string(5000 - 49 * 90, 'x'));
}

TEST_F(AppJsonTest, ReadFailuresCarryTheirPrefix) {
  test::write_text(home.app_dir() / "bad.json", "\xff\xfe not UTF-8");
  EXPECT_EQ(error_of(call(dispatcher, "load_app_json", {{"key", "bad"}})),
            "Read failed: stream did not contain valid UTF-8");
  fs::create_directories(home.app_dir() / "folder.json");
  EXPECT_EQ(error_of(call(dispatcher, "load_app_json", {{"key", "folder"}})),
            "Read failed: " + test::system_texts().is_a_directory);
}

TEST_F(AppJsonTest, WriteFailuresCarryTheirPrefix) {
  // A folder under the temp name makes the first step fail, before the target is touched.
  fs::create_directories(home.app_dir() / "busy.tmp");
  EXPECT_EQ(error_of(save("busy", "{}")),
            "Write temp file failed: " + test::system_texts().is_a_directory);
  // Here the temp file can be written, but a folder that is not empty cannot be replaced by the
  // rename.
  fs::create_directories(home.app_dir() / "taken.json" / "inside");
  EXPECT_EQ(error_of(save("taken", "{}")),
            "Rename temp file failed: " + test::system_texts().rename_onto_folder);
  EXPECT_EQ(test::read_text(home.app_dir() / "taken.tmp"), "{}") << "the new content stays in T";
}

}  // namespace
}  // namespace miraq
