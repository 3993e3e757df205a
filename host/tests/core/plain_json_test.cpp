#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/json.hpp"

namespace miraq {
namespace {

// Text passed through unparsed must be text the parser takes; everything the quick check turns
// down still goes through the parser, so a "no" for valid text only costs time.
TEST(PlainJson, TakesOnlyWhatTheParserTakesAndReadsAlike) {
  struct Case {
    std::string text;
    bool plain;
  };
  const std::vector<Case> cases = {
      {R"([{"verse_key":"2:255","words":[{"id":1,"t":"x"}]}])", true},
      {" \t\r\n{ \"a\" : [ 1 , -2.5e-3 , 0 , true , false , null ] } \n", true},
      {R"({"a":{},"b":[],"c":[[]],"d":""})", true},
      {R"("\" \\ \/ \b \f \n \r \t \u00e9 \uD83D\uDE00")", true},
      {"\"\xD8\xA7\xF0\x9F\x98\x80\"", true},  // two- and four-byte UTF-8
      {R"({"a":1,"a":2})", true},              // last one wins, for both readers
      {"1e299", true},
      {"0.5", true},
      // Refused by the parser too.
      {"", false},
      {"[", false},
      {"[1,]", false},
      {R"({"a":1,})", false},
      {R"({"a" 1})", false},
      {R"({1:2})", false},
      {"01", false},
      {"1.", false},
      {".5", false},
      {"1e", false},
      {"-", false},
      {"+1", false},
      {"tru", false},
      {"nul", false},
      {"[1] x", false},
      {"[1][2]", false},
      {"\"a\nb\"", false},     // raw control character
      {R"("\x")", false},      // unknown escape
      {R"("\u12")", false},    // short escape
      {R"("\uD800")", false},  // unpaired surrogates: JSON.parse would take them
      {R"("\uDC00")", false},
      {R"("\uD800\u0041")", false},
      {"\"\xFF\"", false},          // not UTF-8
      {"\"\xC0\xAF\"", false},      // overlong
      {"\"\xED\xA0\x80\"", false},  // encoded surrogate
      {"\"\xD8\"", false},          // a letter cut short
      {"\"\xD8", false},            //   at the very end
      {"\"\xD8\xA7\xD8"
       "A\"",
       false},                  //   after a whole one
      {"\"\xC1\x81\"", false},  // overlong two-byte form
      {"\"abc", false},
      {"1e400", false},  // past the double range
      {std::string("[1]\0", 4), false},
      // Valid, but left to the parser.
      {"\xEF\xBB\xBF[1]", false},  // byte-order mark
      {"-0", false},               // the parser reads 0, JSON.parse -0
      {"1e301", false},
      {std::string(301, '9'), false},
      {std::string(513, '[') + std::string(513, ']'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(is_plain_json(c.text), c.plain) << c.text;
    if (c.plain) {
      EXPECT_TRUE(parse_json(c.text)) << c.text;
    }
  }
  EXPECT_TRUE(is_plain_json(std::string(512, '[') + std::string(512, ']')));
  EXPECT_TRUE(parse_json("\xEF\xBB\xBF[1]"));
  EXPECT_TRUE(parse_json("-0"));
}

// Random damage to a document shaped like a stored chapter: whenever the quick check says yes,
// the parser must agree.
TEST(PlainJson, NeverPassesADamagedDocumentTheParserRefuses) {
  const std::string good =
      R"([{"id":1,"verse_key":"1:1","text":"\u0628\u0633\u0645 \"q\"","words":[{"p":1,"t":-3.25E+2},)"
      R"({"p":2,"t":null,"ok":true}],"x":{"a":[],"b":{}}},{"id":2,"s":"\uD83D\uDE00","n":0.001}])";
  ASSERT_TRUE(is_plain_json(good));
  const std::string alphabet = "[]{}\",:\\u0123456789.eE+-tfnrl aD8\x01\xC3\xA9\xFF";
  std::mt19937 random(22);
  int refused = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string text = good;
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random() % text.size();
      const char c = alphabet[random() % alphabet.size()];
      switch (random() % 3) {
        case 0:
          text[at] = c;
          break;
        case 1:
          text.insert(at, 1, c);
          break;
        default:
          text.erase(at, 1);
          break;
      }
    }
    const bool parsed = static_cast<bool>(parse_json(text));
    if (!parsed) ++refused;
    if (is_plain_json(text)) {
      ASSERT_TRUE(parsed) << text;
    }
  }
  EXPECT_GT(refused, 1000);  // the damage did reach the parser's refusals
}

}  // namespace
}  // namespace miraq
