/*
 * Drives the command dispatcher the way the front end does: a name and JSON arguments go in, and
 * one reply comes back through a callback. An unknown name returns false without a reply; a known
 * name has its arguments decoded first, and only then does the command run and touch the disk.
 * Many tests therefore check that the app folder does not exist after a refusal. One long session
 * test runs the commands in sequence to show that each name reaches its own handler.
 */
#include "bridge/dispatch.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "support/every_command.hpp"
#include "support/http_server.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::error_of;
using test::every_command;
using test::json_of;

// Each test has its own data home and dispatcher, so a check that the app folder is absent does
// not depend on test order.
class DispatchTest : public ::testing::Test {
 protected:
  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

TEST_F(DispatchTest, LeavesUnknownNamesUnhandledWithoutReplying) {
  // Near misses in case, trailing blank and length show that names are matched exactly.
  for (const char* name : {"Load_App_Json", "load_app_json ", "", "nope", "get_data_dirx"}) {
    bool replied = false;
    EXPECT_FALSE(dispatcher.dispatch(name, Json::object(), [&](bridge::Reply) { replied = true; }))
        << name;
    EXPECT_FALSE(replied) << name;
  }
  EXPECT_FALSE(fs::exists(home.app_dir()));
}

// One user's session through all twelve commands, in an order where each answer or effect is
// one only that command's own handler gives: a command routed to another handler fails here.
TEST_F(DispatchTest, HandlesEachOfTheTwelveCommands) {
  test::clear_proxy_environment();
  const test::AudioServer server(test::AudioServer::Scheme::http);
  // Taken by position: entry 7 of every_command has to stay the download command, here and in the
  // payload test further down. Its audio URL is then pointed at the local server.
  Json download = every_command()[7].second;
  download["payload"]["audioUrl"] = server.url("/audio.mp3");
  download["payload"]["versesJson"] = R"([{"verse_key":"1:1"}])";
  const fs::path bundle = home.app_dir() / "offline" / "7_1";
  const fs::path text_pack = home.app_dir() / "offline_text";

  struct Step {
    const char* name;
    Json args;
    std::function<void(const bridge::Reply&)> check;
  };
  // Builds a check for commands that answer null: first the null, then the effect on disk. The
  // effect is moved into the returned lambda because the parameter is gone once this call ends.
  const auto answers_null_and = [](std::function<void()> effect) {
    return [effect = std::move(effect)](const bridge::Reply& reply) {
      EXPECT_EQ(json_of(reply), nullptr);
      effect();
    };
  };
  // The order matters, since later steps read what earlier ones left: save before load, the text
  // chapter before its get and list, the download before the bundle is listed, read and deleted.
  // The text pack goes last so that the bundle's deletion can be shown to spare it.
  const std::vector<Step> steps = {
      {"get_data_dir", Json::object(),
       [&](const bridge::Reply& reply) { EXPECT_EQ(json_of(reply), home.app_dir().string()); }},
      {"save_app_json", {{"key", "accounts_v1"}, {"content", R"({"n":1})"}}, answers_null_and([&] {
         EXPECT_EQ(test::read_text(home.app_dir() / "accounts_v1.json"), R"({"n":1})");
       })},
      {"load_app_json",
       {{"key", "accounts_v1"}},
       [](const bridge::Reply& reply) { EXPECT_EQ(json_of(reply), R"({"n":1})"); }},
      {"save_offline_text_chapter",
       {{"chapterId", 2}, {"versesJson", R"([{"verse_key":"2:1"}])"}},
       answers_null_and([&] { EXPECT_TRUE(fs::is_regular_file(text_pack / "2.json")); })},
      {"get_offline_text_chapter",
       {{"chapterId", 2}},
       [](const bridge::Reply& reply) {
         EXPECT_EQ(json_of(reply), Json::parse(R"([{"verse_key":"2:1"}])"));
       }},
      {"list_offline_text_chapters", Json::object(),
       [](const bridge::Reply& reply) { EXPECT_EQ(json_of(reply), Json::array({2})); }},
      {"download_surah_offline", download,
       [&](const bridge::Reply& reply) {
         EXPECT_EQ(json_of(reply).value("key", ""), "7_1") << json_of(reply);
         EXPECT_TRUE(fs::is_regular_file(bundle / "audio.mp3"));
       }},
      {"list_offline_surahs", Json::object(),
       [](const bridge::Reply& reply) {
         const Json list = json_of(reply);
         ASSERT_TRUE(list.is_array()) << list;
         // An ASSERT leaves only this lambda, which is enough to keep list[0] from being read on
         // an empty list.
         ASSERT_EQ(list.size(), 1U);
         EXPECT_EQ(list[0]["key"], "7_1");
       }},
      {"get_offline_surah",
       {{"reciterId", 7}, {"chapterId", 1}},
       [](const bridge::Reply& reply) {
         const Json answer = json_of(reply);
         EXPECT_EQ(answer["meta"]["key"], "7_1") << answer;
         EXPECT_EQ(answer["verses"], Json::parse(R"([{"verse_key":"1:1"}])"));
       }},
      {"read_offline_audio",
       {{"reciterId", 7}, {"chapterId", 1}},
       [](const bridge::Reply& reply) {
         // Audio is answered as raw bytes, a different alternative of the reply variant than JSON,
         // so the pointer is null if the command answered in any other form.
         const auto* raw = std::get_if<bridge::RawBytes>(&reply);
         ASSERT_NE(raw, nullptr) << json_of(reply);
         EXPECT_EQ(raw->bytes.text(), test::AudioServer::audio_bytes());
       }},
      {"delete_offline_surah", {{"reciterId", 7}, {"chapterId", 1}}, answers_null_and([&] {
         EXPECT_FALSE(fs::exists(bundle));
         EXPECT_TRUE(fs::exists(text_pack / "2.json")) << "only the one bundle goes";
       })},
      {"delete_offline_text_pack", Json::object(), answers_null_and([&] {
         EXPECT_FALSE(fs::exists(text_pack));
         EXPECT_TRUE(fs::exists(home.app_dir() / "accounts_v1.json")) << "only the pack goes";
       })},
  };
  // A command added to every_command without a step here fails at this line.
  ASSERT_EQ(steps.size(), every_command().size());
  for (const Step& step : steps) {
    // The checks are shared lambdas, so the trace is what names the failing command in the output.
    SCOPED_TRACE(step.name);
    step.check(call(dispatcher, step.name, step.args));
  }
}

TEST_F(DispatchTest, GetDataDirCreatesTheDirectoryAndAnswersTheSamePathTwice) {
  EXPECT_FALSE(fs::exists(home.app_dir()));
  const Json first = json_of(call(dispatcher, "get_data_dir"));
  EXPECT_EQ(first, home.app_dir().string());
  EXPECT_TRUE(fs::is_directory(home.app_dir()));
  EXPECT_EQ(json_of(call(dispatcher, "get_data_dir")), first);
}

// The label becomes part of the test name, so it must be unique and hold only letters, digits and
// underscores.
struct U32Case {
  const char* label;
  std::optional<Json> value;  // nullopt: the member is missing
  const char* error;          // nullptr: accepted
};

class U32Decoding : public DispatchTest, public ::testing::WithParamInterface<U32Case> {};

TEST_P(U32Decoding, RefusesAnythingButAnIntegerInRangeBeforeTheCommandRuns) {
  const U32Case& c = GetParam();
  // chapterId stays valid, so only reciterId can be at fault.
  Json args = {{"chapterId", 1}};
  if (c.value) args["reciterId"] = *c.value;
  const auto reply = call(dispatcher, "get_offline_surah", args);
  if (c.error == nullptr) {
    // An accepted id still answers null, because no bundle has been saved in this data home.
    EXPECT_EQ(json_of(reply), nullptr);
  } else {
    EXPECT_EQ(error_of(reply), c.error);
    EXPECT_FALSE(fs::exists(home.app_dir())) << "the command must not have started";
  }
}

constexpr const char* out_of_range =
    "Command get_offline_surah: argument reciterId must be an integer from 0 to 4294967295";

// The range ends are tested on both sides: 4294967295 is accepted, and 4294967296, which would
// wrap to 0 in 32 bits, is refused. 7.0 is refused too, although its value is whole, because JSON
// holds it as a floating-point number.
INSTANTIATE_TEST_SUITE_P(
    Cases, U32Decoding,
    ::testing::Values(
        U32Case{"minus_one", Json(-1), out_of_range}, U32Case{"fraction", Json(1.5), out_of_range},
        U32Case{"whole_float", Json(7.0), out_of_range},
        U32Case{"past_max", Json(4294967296ULL), out_of_range},
        U32Case{"string", Json("7"), out_of_range}, U32Case{"null", Json(nullptr), out_of_range},
        U32Case{"boolean", Json(true), out_of_range},
        U32Case{"missing", std::nullopt,
                "Command get_offline_surah: argument reciterId is missing"},
        U32Case{"zero", Json(0), nullptr}, U32Case{"max", Json(4294967295ULL), nullptr}),
    [](const auto& info) { return std::string(info.param.label); });

TEST_F(DispatchTest, ReportsTheFirstFailingArgumentInTableOrderAndIgnoresExtras) {
  // chapterId is wrong as well, being a string, but reciterId is checked first.
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_surah", {{"chapterId", "1"}})),
            "Command get_offline_surah: argument reciterId is missing");
  // The order comes from the command's own table, not from the object, where content is written
  // first.
  EXPECT_EQ(error_of(call(dispatcher, "save_app_json", {{"content", 5}, {"key", 5}})),
            "Command save_app_json: argument key must be a string");
  // Null arguments count as an object without members.
  EXPECT_EQ(error_of(call(dispatcher, "load_app_json", Json(nullptr))),
            "Command load_app_json: argument key is missing");
  EXPECT_EQ(json_of(call(dispatcher, "load_app_json", {{"key", "a"}, {"extra", {1, 2}}})), nullptr);
}

TEST_F(DispatchTest, RefusesAPayloadMemberByMemberInOrderBeforeAnyRequest) {
  Json args = every_command()[7].second;
  auto refused = [&](Json payload) {
    return error_of(call(dispatcher, "download_surah_offline", {{"payload", std::move(payload)}}));
  };
  // The faults pile up in one payload, and each new one is reported ahead of those already there.
  // That proves the order surahName, versesCount, audioUrl without repairing anything in between.
  Json payload = args["payload"];
  payload.erase("audioUrl");
  EXPECT_EQ(refused(payload),
            "Command download_surah_offline: argument payload.audioUrl is missing");
  payload["versesCount"] = -3;
  EXPECT_EQ(refused(payload),
            "Command download_surah_offline: argument payload.versesCount must be an integer from "
            "0 to 4294967295");
  payload["surahName"] = nullptr;
  EXPECT_EQ(refused(payload),
            "Command download_surah_offline: argument payload.surahName must be a string");
  EXPECT_EQ(refused("text"), "Command download_surah_offline: argument payload must be an object");
  EXPECT_EQ(error_of(call(dispatcher, "download_surah_offline", Json::object())),
            "Command download_surah_offline: argument payload is missing");
  EXPECT_FALSE(fs::exists(home.app_dir()));
}

TEST_F(DispatchTest, ArgumentTextWithARepeatedMemberIsRefused) {
  std::optional<bridge::Reply> reply;
  // The string_view selects the overload that takes unparsed text. Only there can a repeat be
  // seen, since a parsed object holds one value per name.
  const bool handled = dispatcher.dispatch(
      "get_offline_surah", std::string_view(R"({"reciterId": 7, "chapterId": 1, "reciterId": 8})"),
      [&](bridge::Reply r) { reply = std::move(r); });
  ASSERT_TRUE(handled);
  ASSERT_TRUE(reply);
  EXPECT_EQ(error_of(*reply),
            "Command get_offline_surah: arguments refused: repeated member `reciterId`");

  // Cleared so that the assertion below cannot pass on the earlier reply.
  reply.reset();
  dispatcher.dispatch("get_offline_surah", std::string_view(R"({"reciterId": 7, "chapterId": 1})"),
                      [&](bridge::Reply r) { reply = std::move(r); });
  ASSERT_TRUE(reply);
  EXPECT_EQ(json_of(*reply), nullptr);
  // The name decides alone: "{" is not valid JSON, yet the result is unhandled and not an error
  // about the arguments.
  EXPECT_FALSE(dispatcher.dispatch("nope", std::string_view("{"), [](bridge::Reply) {}));
}

}  // namespace
}  // namespace miraq
