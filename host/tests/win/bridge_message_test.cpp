// The bridge over web messages: who may run a command, and the answers the page script reads.
#include "platform/win/bridge_message.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "shell/bridge_reply.hpp"

namespace miraq {
namespace {

using win::Verdict;
// The wrong-key case below moves the first character to the end, which keeps the length and the
// characters but changes every position.
constexpr std::string_view key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";
constexpr std::string_view page = "https://miraq.localhost/index.html";

// Takes bare fields, so a case can leave one out or give it the wrong type.
std::string message(std::string_view fields) { return "{" + std::string(fields) + "}"; }

// The verdict depends on whether an answer is due. A foreign or missing source, text that is not a
// JSON object, or an unusable id is ignored. Our own page with a usable id but a bad key, command
// or args is refused, and the id is still read so the refusal can be matched to its call.
TEST(BridgeMessage, OnlyOurPageWithThisRunsKeyRunsACommand) {
  const std::string good_key = "\"key\":\"" + std::string(key) + "\"";
  // The args are JSON inside a JSON string, hence the double escaping: once the message is parsed,
  // the field is the text {"name":"x"}, which the test expects back unparsed.
  const std::string call = "\"command\":\"load_app_json\",\"args\":\"{\\\"name\\\":\\\"x\\\"}\"";
  struct Case {
    const char* what;
    std::string_view source;
    std::string json;
    Verdict verdict;
  };
  // The large id is 2 to the power of 53. From there on a JavaScript number cannot tell each whole
  // number from the next, so an answer could reach the wrong call.
  const std::array cases{
      Case{"our page", page, message("\"id\":7," + good_key + "," + call), Verdict::run},
      Case{"our page, another path", "https://miraq.localhost/settings?x",
           message("\"id\":7," + good_key + "," + call), Verdict::run},
      Case{"a foreign page", "https://example.com/", message("\"id\":7," + good_key + "," + call),
           Verdict::ignore},
      Case{"a look-alike host", "https://miraq.localhost.example.com/",
           message("\"id\":7," + good_key + "," + call), Verdict::ignore},
      Case{"no source", "", message("\"id\":7," + good_key + "," + call), Verdict::ignore},
      Case{"a wrong key", page,
           message("\"id\":7,\"key\":\"" + std::string(key.substr(1)) + "0\"," + call),
           Verdict::refuse},
      Case{"no key", page, message("\"id\":7," + call), Verdict::refuse},
      Case{"a key that is not text", page, message("\"id\":7,\"key\":1," + call), Verdict::refuse},
      Case{"args that are not text", page,
           message("\"id\":7," + good_key + ",\"command\":\"load_app_json\",\"args\":{}"),
           Verdict::refuse},
      Case{"no command", page, message("\"id\":7," + good_key + ",\"args\":\"{}\""),
           Verdict::refuse},
      Case{"no id", page, message(good_key + "," + call), Verdict::ignore},
      Case{"an id of zero", page, message("\"id\":0," + good_key + "," + call), Verdict::ignore},
      Case{"a fractional id", page, message("\"id\":1.5," + good_key + "," + call),
           Verdict::ignore},
      Case{"an id past what a number holds exactly", page,
           message("\"id\":9007199254740992," + good_key + "," + call), Verdict::ignore},
      Case{"not JSON", page, "{\"id\":7,", Verdict::ignore},
      Case{"a string message", page, "\"load_app_json\"", Verdict::ignore},
  };
  for (const Case& c : cases) {
    const win::BridgeMessage read = win::read_bridge_message(c.source, c.json, key);
    EXPECT_EQ(read.verdict, c.verdict) << c.what;
    if (c.verdict != Verdict::ignore) {
      EXPECT_EQ(read.id, 7) << c.what;
    }
    if (c.verdict == Verdict::run) {
      EXPECT_EQ(read.command, "load_app_json");
      EXPECT_EQ(read.args_json, "{\"name\":\"x\"}");
    }
  }
}

// Here the key sent equals the key expected, both empty, so a plain comparison would let the
// command run. It must be refused all the same.
TEST(BridgeMessage, AnEmptyKeyNeverMatches) {
  const std::string json = message("\"id\":1,\"key\":\"\",\"command\":\"x\",\"args\":\"{}\"");
  EXPECT_EQ(win::read_bridge_message(page, json, "").verdict, Verdict::refuse);
}

ByteBuffer bytes_of(std::string_view text) {
  ByteBuffer out = ByteBuffer::uninitialized(text.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for a length of
  // zero.
  if (!text.empty()) std::memcpy(out.data(), text.data(), text.size());
  return out;
}

// The body is a string in the answer even when it holds JSON, so the page has to parse it a second
// time.
TEST(BridgeMessage, AnswersCarryTheHttpReplyWithBinaryBodiesInBase64) {
  using nlohmann::json;
  const json ok = json::parse(
      win::bridge_answer_json(3, shell::encode_reply(bridge::Reply{json{{"saved", true}}})));
  EXPECT_EQ(
      ok,
      (json{
          {"id", 3}, {"status", 200}, {"type", "application/json"}, {"body", "{\"saved\":true}"}}));

  // The length is given because the bytes include a zero. The first three, ID3, encode to SUQz,
  // and 00 ff fe to AP/+, which also covers the two characters of the alphabet that are neither
  // letters nor digits.
  const std::string audio("ID3\0\xff\xfe", 6);
  const json binary = json::parse(win::bridge_answer_json(
      4, shell::encode_reply(bridge::Reply{bridge::RawBytes{bytes_of(audio)}})));
  EXPECT_EQ(binary["type"], "application/octet-stream");
  EXPECT_EQ(binary["body"], "SUQzAP/+");

  const json refused = json::parse(win::bridge_answer_json(5, shell::forbidden()));
  EXPECT_EQ(refused["status"], 403);
  EXPECT_EQ(refused["body"], "Forbidden");

  // A stored text that is not valid UTF-8 is answered, with the bad bytes replaced.
  const json odd = json::parse(win::bridge_answer_json(
      6, shell::encode_reply(bridge::Reply{bridge::JsonText{bytes_of("\"a\xff\"")}})));
  // The byte ff becomes U+FFFD, written ef bf bd in UTF-8. The JSON library throws by default when
  // asked to write invalid UTF-8, so without the replacement the page would get no answer.
  EXPECT_EQ(odd["body"], "\"a\xef\xbf\xbd\"");
}

// Three bytes make four characters, so "foo" needs no padding; one byte left over takes two signs,
// as in "Zg==", and two take one, as in "Zm8=". Empty input gives empty text.
TEST(BridgeMessage, Base64PadsEveryTail) {
  const std::array<std::pair<std::string_view, std::string_view>, 5> cases{{
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
  }};
  for (const auto& [in, out] : cases) EXPECT_EQ(win::base64_encode(in), out) << in;
}

}  // namespace
}  // namespace miraq
