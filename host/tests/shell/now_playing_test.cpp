/*
 * Feeds JSON reports to the now-playing parser and checks either the fields it gives back or the
 * message it refuses with. Broken input comes back as a failed result that carries its reason, so
 * the tests look at the result before they read a field or an error.
 */
#include "shell/now_playing.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace miraq::shell {

namespace {

TEST(NowPlaying, ReadsTheChapterVerseAndReciterOfAReport) {
  // The verse is the number after the colon of `verseKey`, and the part before it must agree with
  // `chapter`: "2:255" with chapter 2 gives verse 255.
  const auto now = parse_now_playing(
      R"({"title":"Al-Baqarah 2:255","artist":"Amir Salem","album":"Quran","chapter":2,)"
      R"("verseKey":"2:255","playing":true})");
  ASSERT_TRUE(now) << now.error().message;
  EXPECT_EQ(now->title, "Al-Baqarah 2:255");
  EXPECT_EQ(now->artist, "Amir Salem");
  EXPECT_EQ(now->album, "Quran");
  EXPECT_EQ(now->chapter, 2U);
  EXPECT_EQ(now->verse, 255U);
  EXPECT_TRUE(now->playing);

  // A null `verseKey` is a valid report and reads as verse 0, a number no real verse has.
  const auto before_first_verse = parse_now_playing(
      R"({"title":"Al-Fatihah","artist":"","album":"","chapter":1,"verseKey":null,"playing":false})");
  ASSERT_TRUE(before_first_verse) << before_first_verse.error().message;
  EXPECT_EQ(before_first_verse->verse, 0U);
  EXPECT_FALSE(before_first_verse->playing);
}

TEST(NowPlaying, RefusesABrokenReportWithItsReason) {
  struct Case {
    const char* report;
    const char* reason;
  };
  // Chapters 0 and 115 lie just outside the 114 that exist, and "2" is a number sent as text. The
  // verse keys fail for another chapter, a leading zero and a missing number.
  const std::array<Case, 9> cases{{
      {R"([1])", "must be an object"},
      {R"({"title":1})", "title must be a string"},
      {R"({"title":"t","artist":"a","album":"b","chapter":0,"verseKey":null,"playing":true})",
       "chapter must be"},
      {R"({"title":"t","artist":"a","album":"b","chapter":115,"verseKey":null,"playing":true})",
       "chapter must be"},
      {R"({"title":"t","artist":"a","album":"b","chapter":"2","verseKey":null,"playing":true})",
       "chapter must be"},
      {R"({"title":"t","artist":"a","album":"b","chapter":2,"verseKey":"3:1","playing":true})",
       "not a verse of chapter 2"},
      {R"({"title":"t","artist":"a","album":"b","chapter":2,"verseKey":"2:01","playing":true})",
       "not a verse of chapter 2"},
      {R"({"title":"t","artist":"a","album":"b","chapter":2,"verseKey":"2:","playing":true})",
       "not a verse of chapter 2"},
      {R"({"title":"t","artist":"a","album":"b","chapter":2,"verseKey":"2:1","playing":1})",
       "playing must be"},
  }};
  for (const auto& c : cases) {
    const auto now = parse_now_playing(c.report);
    ASSERT_FALSE(now) << c.report;
    // Looks for a part of the message, so the words around the reason are free to change.
    EXPECT_NE(now.error().message.find(c.reason), std::string::npos)
        << c.report << ": " << now.error().message;
  }
  // Text that does not parse as JSON must also end in a failed result, not in an exception.
  EXPECT_FALSE(parse_now_playing("{not json"));
}

}  // namespace

}  // namespace miraq::shell
