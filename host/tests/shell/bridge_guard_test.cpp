/*
 * Calls four shell helpers directly with literal values: the check that admits a request to the
 * bridge, the key generator, the reading of a command name from a path, and the encoding of a
 * reply. The request check takes the expected page origin and key as arguments, so the cases can
 * hold those two fixed and change the request one fact at a time.
 */
#include "shell/bridge_guard.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "shell/bridge_reply.hpp"

namespace miraq::shell {

namespace {

constexpr std::string_view app = "miraq://localhost";
constexpr std::string_view key = "0123456789abcdef0123456789abcdef0123456789abcdef0123456789abcdef";

TEST(BridgeGuard, AdmitsOnlyAKeyedPostFromTheAppPageInTheMainView) {
  struct Case {
    const char* what;
    BridgeRequestFacts facts;
    bool allowed;
  };
  // Differs from `key` only in the last digit, f against 0, and keeps the length of 64, so a check
  // of the length or of a prefix would not tell them apart. It is a named string because the case
  // below holds only a view of it.
  const std::string wrong_key = std::string(key.substr(0, 63)) + "0";
  const std::array<Case, 8> cases{{
      {"the app page", {"POST", app, key, true}, true},
      {"GET", {"GET", app, key, true}, false},
      {"lower-case post", {"post", app, key, true}, false},
      {"another origin", {"POST", "http://127.0.0.1:8000", key, true}, false},
      {"an opaque origin", {"POST", "null", key, true}, false},
      {"no origin", {"POST", std::nullopt, key, true}, false},
      {"a wrong key", {"POST", app, std::string_view(wrong_key), true}, false},
      {"another view", {"POST", app, key, false}, false},
  }};
  for (const Case& c : cases) {
    EXPECT_EQ(is_bridge_request_allowed(c.facts, app, key), c.allowed) << c.what;
  }
  // A request that carries no key at all is an empty optional, a different path from a key that
  // does not match.
  EXPECT_FALSE(is_bridge_request_allowed({"POST", app, std::nullopt, true}, app, key));
  EXPECT_FALSE(is_bridge_request_allowed({"POST", app, "", true}, app, ""));
}

TEST(BridgeKey, IsSixtyFourHexDigitsAndNewEachTime) {
  auto a = new_bridge_key();
  auto b = new_bridge_key();
  // Stops the test on failure, because the lines below dereference both results.
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->size(), 64U);
  EXPECT_EQ(a->find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_NE(*a, *b);
}

TEST(CommandName, IsThePathWithoutItsSlashWhenItIsAPlainName) {
  // The letter case of the name is kept; a second slash, a percent escape or a missing leading
  // slash gives no name.
  EXPECT_EQ(command_name_of("/load_app_json"), "load_app_json");
  EXPECT_EQ(command_name_of("/Load_App_Json"), "Load_App_Json");
  EXPECT_EQ(command_name_of("/a/b"), "");
  EXPECT_EQ(command_name_of("/a%20b"), "");
  EXPECT_EQ(command_name_of("load_app_json"), "");
}

TEST(EncodeReply, GivesJsonBytesOrTheExactErrorText) {
  HttpReply json = encode_reply(Json{{"a", "\xC3\xA9"}});
  EXPECT_EQ(json.status, 200);
  EXPECT_EQ(json.media_type, "application/json");
  EXPECT_EQ(json.body.text(), "{\"a\":\"\xC3\xA9\"}");
  ByteBuffer raw = ByteBuffer::uninitialized(2);
  // A zero byte would end a C string and 0xFF never occurs in UTF-8, so the pair shows that raw
  // bytes are not handled as text.
  raw.data()[0] = std::byte{0};
  raw.data()[1] = std::byte{0xFF};
  HttpReply bytes = encode_reply(bridge::RawBytes{std::move(raw)});
  EXPECT_EQ(bytes.media_type, "application/octet-stream");
  EXPECT_EQ(bytes.body.size(), 2U);
  HttpReply error = encode_reply(Error{"Offline audio not found"});
  EXPECT_EQ(error.status, 500);
  EXPECT_EQ(error.body.text(), "Offline audio not found");
  // A stored text that is not UTF-8 still answers instead of throwing.
  EXPECT_EQ(encode_reply(Json(std::string("\xFF"))).status, 200);
}

}  // namespace

}  // namespace miraq::shell
