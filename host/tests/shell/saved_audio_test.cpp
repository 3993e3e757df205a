#include "shell/saved_audio.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace miraq::shell {

namespace {

constexpr std::string_view token =
    "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(SavedAudioPath, NamesOneRecitationOnlyWithThisRunsToken) {
  const std::string good = saved_audio_path(token, {7, 114});
  ASSERT_EQ(good, "/saved-audio/" + std::string(token) + "/7/114");
  const auto id = saved_audio_of(good, token);
  ASSERT_TRUE(id);
  EXPECT_EQ(id->reciter_id, 7U);
  EXPECT_EQ(id->chapter_id, 114U);

  const std::string t(token);
  std::string other = t;
  other.back() = '0';
  const std::string none;
  for (const std::string& bad : std::array<std::string, 12>{
           "/saved-audio/" + other + "/7/114",         // another token
           "/saved-audio/" + t.substr(1) + "/7/114",   // a shorter one
           none + "/saved-audio//7/114",               // none
           none + "/saved-audio/7/114",                // none, ids shifted
           "/other/" + t + "/7/114",                   // another route
           "/saved-audio/" + t + "/7/114/",            // anything after the ids
           "/saved-audio/" + t + "/7/114/../../x",     //
           "/saved-audio/" + t + "/7/..%2Fmeta.json",  //
           "/saved-audio/" + t + "/07/114",            // a second spelling of an id
           "/saved-audio/" + t + "/-7/114",            //
           "/saved-audio/" + t + "/7/4294967296",      // past 32 bits
           "/saved-audio/" + t + "/7",                 //
       }) {
    EXPECT_FALSE(saved_audio_of(bad, token)) << bad;
  }
  EXPECT_FALSE(saved_audio_of("/saved-audio//7/114", "")) << "an empty token opens nothing";
}

TEST(SavedAudioRange, AnswersOneRangeAndTheWholeFileForAnythingElse) {
  struct Case {
    std::optional<std::string_view> range;
    int status;
    std::uint64_t first;
    std::uint64_t length;
    std::string_view content_range;
  };
  const std::uint64_t size = 1000;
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
