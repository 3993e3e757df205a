/*
 * Covers the offline text pack, a folder with one JSON file per chapter, named by its number.
 * Saving checks the chapter range and stores the text as given; reading parses the file and
 * answers null if there is none. Listing goes by file names alone, so several tests put files into
 * the folder directly to reach states that the save command would refuse.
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

class TextPackTest : public ::testing::Test {
 protected:
  // Hands back the raw reply so that a test can look for either success or an error; get() and
  // list() expect JSON.
  bridge::Reply save(std::uint32_t chapter, const std::string& verses) {
    return call(dispatcher, "save_offline_text_chapter",
                {{"chapterId", chapter}, {"versesJson", verses}});
  }
  Json get(std::uint32_t chapter) {
    return json_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", chapter}}));
  }
  Json list() { return json_of(call(dispatcher, "list_offline_text_chapters")); }
  fs::path pack() const { return home.app_dir() / "offline_text"; }

  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

TEST_F(TextPackTest, SavesOnlyChapters1To114) {
  struct Case {
    std::uint32_t chapter;
    bool saved;
  };
  // Both sides of each limit, 0 and 1 as well as 114 and 115, and the largest 32-bit value.
  for (const Case c : {Case{0, false}, Case{1, true}, Case{114, true}, Case{115, false},
                       Case{4294967295U, false}}) {
    const auto reply = save(c.chapter, "[]");
    if (c.saved) {
      EXPECT_EQ(json_of(reply), nullptr) << c.chapter;
    } else {
      EXPECT_EQ(error_of(reply), "Invalid chapter id") << c.chapter;
    }
  }
  EXPECT_TRUE(fs::is_directory(home.app_dir())) << "the data dir comes before the range check";
  EXPECT_EQ(list(), Json::parse("[1, 114]"));
}

TEST_F(TextPackTest, AnswersTheStoredDocumentParsedOrNull) {
  EXPECT_EQ(get(1), nullptr);
  EXPECT_EQ(get(500), nullptr) << "reads do not check the range";
  ASSERT_EQ(json_of(save(2, R"([ {"verse_key": "2:1",   "n": 1} ])")), nullptr);
  EXPECT_EQ(get(2), Json::parse(R"([{"verse_key": "2:1", "n": 1}])"));
  // The file keeps the uneven spaces, so the text is stored as sent and parsed only when it is
  // read.
  EXPECT_EQ(test::read_text(pack() / "2.json"), R"([ {"verse_key": "2:1",   "n": 1} ])");
}

TEST_F(TextPackTest, ReportsUnreadableAndInvalidFilesWithTheDescriptionAlone) {
  // The text has five characters, so its unexpected end is reported at column 6.
  test::write_text(pack() / "3.json", "[1, 2");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 3}})),
            "parse error at line 1, column 6: syntax error while parsing array - unexpected end of "
            "input; expected ']'");
  // C0 AF is an overlong encoding, which UTF-8 forbids. The encoding is checked before the parser
  // runs, hence a message without a position.
  test::write_text(pack() / "4.json", "\"\xc0\xaf\"");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 4}})),
            "stream did not contain valid UTF-8");
  fs::create_directories(pack() / "5.json");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 5}})),
            test::system_texts().is_a_directory);
}

TEST_F(TextPackTest, AFileNestedTooDeeplyIsRefusedInsteadOfOverflowingTheStack) {
  const auto nested = [](std::size_t depth, const std::string& inside = "") {
    // Puts the inner text between equal numbers of brackets: depth 2 around x gives [[x]].
    return std::string(depth, '[') + inside + std::string(depth, ']');
  };
  // 512 levels are the most that is accepted; the cases below go one level further.
  test::write_text(pack() / "1.json", nested(512));
  EXPECT_EQ(get(1), Json::parse(nested(512)));
  // Brackets inside strings are text, not nesting.
  test::write_text(pack() / "2.json", nested(2, "\"" + std::string(5000, '[') + "\\\"{\""));
  // Just two brackets count here. The 5000 in the string do not, and the escaped quote must not be
  // taken for its end.
  EXPECT_EQ(get(2)[0][0], std::string(5000, '[') + "\"{");
  // A string ending in an escaped backslash ends there: the brackets after it count again.
  test::write_text(pack() / "4.json", "[\"a\\\\\", " + nested(512) + "]");
  // The outer bracket is level 1 and eight bytes precede the inner ones, so the 512th inner
  // bracket is level 513 and stands at byte 8 + 512 = 520.
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 4}})),
            "parse error at byte 520: nested deeper than 512 levels");
  // Both depths give the same position, as the check stops at the first bracket past the limit
  // however many follow.
  for (const std::size_t depth : {513, 200'000}) {
    test::write_text(pack() / "3.json", nested(depth));
    EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 3}})),
              "parse error at byte 513: nested deeper than 512 levels")
        << depth;
  }
}

TEST_F(TextPackTest, ListsEveryNumericStemInNumericOrderKeepingDuplicates) {
  EXPECT_EQ(list(), Json::array()) << "no pack folder yet";
  // The extension doesn't matter: 12.tmp and 12.json both give 12, and the bare name 8 counts too.
  // A leading plus or zeros are accepted, so +3 is 3 and 007 is 7. Refused are 4294967296, which
  // no longer fits 32 bits, a plus without digits, a minus, letters, non-ASCII digits and broken
  // UTF-8.
  for (const char* name : {"2.json", "10.json", "1.json", "12.tmp", "12.json", "007.json",
                           "+3.json", "4294967295.json", "4294967296.json", "+.json", "-1.json",
                           "a1.json", "1a.json", ".json", "8", "\xd9\xa3.json", "1\xff.json"}) {
    test::write_text(pack() / name, "[]");
  }
  // A folder with a numeric name is listed like a file.
  fs::create_directories(pack() / "40");
  EXPECT_EQ(list(), Json::parse("[1, 2, 3, 7, 8, 10, 12, 12, 40, 4294967295]"));
}

TEST_F(TextPackTest, DeletingThePackEmptiesItAndSucceedsAgain) {
  save(1, "[]");
  save(2, "[]");
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_text_pack")), nullptr);
  EXPECT_EQ(list(), Json::array());
  EXPECT_EQ(get(1), nullptr);
  // Nothing is left to remove by now, and the answer is still null.
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_text_pack")), nullptr);
}

TEST_F(TextPackTest, ListingAPackThatIsNotAFolderFailsWithTheDescription) {
  // Only an absent pack counts as empty; a plain file in its place is an error.
  test::write_text(pack(), "not a folder");
  EXPECT_EQ(error_of(call(dispatcher, "list_offline_text_chapters")),
            test::system_texts().not_a_directory);
}

TEST_F(TextPackTest, AFailedDeleteCarriesItsPrefix) {
  // Some accounts, such as root, are not held back by permission bits, and the delete would then
  // succeed.
  if (!test::permissions_are_enforced()) GTEST_SKIP() << "folder permissions do not stop us";
  save(1, "[]");
  // Removing a file changes the folder that holds it, so taking write permission from the folder
  // is enough to make the delete fail.
  fs::permissions(pack(), fs::perms::owner_write, fs::perm_options::remove);
  EXPECT_EQ(error_of(call(dispatcher, "delete_offline_text_pack")),
            "Delete offline text pack failed: Permission denied");
}

}  // namespace
}  // namespace miraq
