/*
 * Checks two steps of serving saved audio: reading the reciter and chapter ids out of a request
 * path, and turning a Range header into a status, a span of bytes and a Content-Range text. Two
 * routes share one path shape, prefix, token, reciter id and chapter id, and go through the same
 * cases. The range answer comes from the header and the file size alone, so no file is needed.
 */
#include "shell/saved_audio.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace miraq::shell {

namespace {

constexpr std::string_view token =
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(SavedAudioPath, NamesOneChapterOnlyWithThisRunsTokenOnItsOwnRoute) {
  struct Route {
    std::string_view prefix;
    std::optional<SavedAudioId> (*of)(std::string_view, std::string_view);
    std::string_view other;  // the other route's prefix
  };
  // Pairs each route with the prefix of the other, so the checks across routes run in both
  // directions.
  for (const Route& route : {Route{saved_audio_prefix, &saved_audio_of, saved_surah_prefix},
                             Route{saved_surah_prefix, &saved_surah_of, saved_audio_prefix}}) {
    const std::string p(route.prefix);
    const std::string good = saved_file_path(route.prefix, token, {7, 114});
    // Pins the exact spelling of the path before it is parsed back; the bad paths below are
    // variations of it, so a wrong form here would make them meaningless.
    ASSERT_EQ(good, p + std::string(token) + "/7/114");
    const auto id = route.of(good, token);
    ASSERT_TRUE(id) << good;
    EXPECT_EQ(id->reciter_id, 7U);
    EXPECT_EQ(id->chapter_id, 114U);

    const std::string t(token);
    std::string other = t;
    // The token ends in f, so this changes one digit and keeps the length.
    other.back() = '0';
    // The other route's name in front of this one's path.
    const std::string nested =
        std::string(route.other.substr(0, route.other.size() - 1)).append(p).append(t) + "/7/114";
    // 4294967296 is 2^32, one more than 32 bits hold; a parser that wrapped around would read it
    // as chapter 0. The spelling "07" is refused although its value is 7, so an id has one path
    // only.
    for (const std::string& bad : std::array<std::string, 13>{
             p + other + "/7/114",        // another token
             p + t.substr(1) + "/7/114",  // a shorter one
             p + "/7/114",                // none
             p + "7/114",                 // none, ids shifted
             "/other/" + t + "/7/114",    // another route
             nested,
             p + t + "/7/114/",            // anything after the ids
             p + t + "/7/114/../../x",     //
             p + t + "/7/..%2Fmeta.json",  //
             p + t + "/07/114",            // a second spelling of an id
             p + t + "/-7/114",            //
             p + t + "/7/4294967296",      // past 32 bits
             p + t + "/7",                 //
         }) {
      EXPECT_FALSE(route.of(bad, token)) << bad;
    }
    // One route's path opens nothing on the other.
    EXPECT_FALSE(saved_file_of(good, route.other, token)) << good;
    EXPECT_FALSE(route.of(p + "/7/114", "")) << "an empty token opens nothing";
  }
}

// A header that cannot be read as one byte range is treated as if it were absent: status 200 and
// the whole file. That includes 18446744073709551616, which is 2^64 and does not fit the 64-bit
// offsets, so it is not cut to the file's end as 5000 is.
TEST(SavedAudioRange, AnswersOneRangeAndTheWholeFileForAnythingElse) {
  struct Case {
    std::optional<std::string_view> range;
    int status;
    std::uint64_t first;
    std::uint64_t length;
    std::string_view content_range;
  };
  const std::uint64_t size = 1000;
  // The last byte of 1000 is number 999. "bytes=990-5000" is cut there and leaves 10 bytes;
  // "bytes=-100" counts from the end, so it starts at 1000 - 100 = 900. A start at 1000 or a
  // suffix of 0 is well formed but covers no byte, hence 416 with only the size in Content-Range.
  const Case cases[] = {
      {std::nullopt, 200, 0, 1000, ""},
      {"bytes=0-", 206, 0, 1000, "bytes 0-999/1000"},
      {"bytes=10-19", 206, 10, 10, "bytes 10-19/1000"},
      {"bytes=990-5000", 206, 990, 10, "bytes 990-999/1000"},
      {"bytes=-100", 206, 900, 100, "bytes 900-999/1000"},
      {"bytes=-5000", 206, 0, 1000, "bytes 0-999/1000"},
      {"bytes=999-999", 206, 999, 1, "bytes 999-999/1000"},
      {"bytes=1000-", 416, 0, 0, "bytes */1000"},
      {"bytes=-0", 416, 0, 0, "bytes */1000"},
      {"bytes=0-1,5-6", 200, 0, 1000, ""},  // several ranges
      {"items=0-10", 200, 0, 1000, ""},     // another unit
      {"bytes=20-10", 200, 0, 1000, ""},    // backwards
      {"bytes=+1-10", 200, 0, 1000, ""},    // signs and spaces are not digits
      {"bytes= 1-10", 200, 0, 1000, ""},
      {"bytes=1-18446744073709551616", 200, 0, 1000, ""},  // overflow
      {"bytes=abc", 200, 0, 1000, ""},
  };
  for (const Case& c : cases) {
    const ByteRangeAnswer a = answer_range(c.range, size);
    const std::string label(c.range.value_or("(none)"));
    EXPECT_EQ(a.status, c.status) << label;
    EXPECT_EQ(a.first, c.first) << label;
    EXPECT_EQ(a.length, c.length) << label;
    EXPECT_EQ(a.content_range, c.content_range) << label;
  }
}

}  // namespace

}  // namespace miraq::shell
