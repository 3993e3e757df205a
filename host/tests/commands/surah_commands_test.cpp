/*
 * Checks how saved surah bundles are described, read, listed and deleted. The plain tests cover
 * the key and the text of meta.json; the fixture writes bundles straight through the store and
 * reads them back through the dispatcher's commands, so no download is involved. One contrast runs
 * through the cases: a damaged bundle is silently left out of the list, while a direct read of it
 * reports what is wrong.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "bridge/dispatch.hpp"
#include "store/surah_store.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::error_of;
using test::json_of;

// The result depends on the two ids alone, so a test can call this again to rebuild the meta it
// expects. The size 3 matches the audio "ID3" that save_bundle writes.
store::OfflineSurahMeta sample_meta(std::uint32_t reciter, std::uint32_t chapter) {
  store::OfflineSurahMeta meta = store::bundle_meta(reciter, chapter);
  meta.reciter_name = "Reciter " + std::to_string(reciter);
  meta.surah_name = "Chapter " + std::to_string(chapter);
  meta.surah_arabic = test::arabic_chapter_name(static_cast<int>(chapter));
  meta.verses_count = 7;
  meta.audio_size_bytes = 3;
  meta.downloaded_at = "1700000000";
  return meta;
}

class SurahStoreTest : public ::testing::Test {
 protected:
  Json ids(std::uint32_t reciter, std::uint32_t chapter) {
    return {{"reciterId", reciter}, {"chapterId", chapter}};
  }
  // ASSERT_TRUE returns from the function it stands in, so this helper must return void, and a
  // failed save ends the helper but not the calling test. The bytes passed on are a view of the
  // local string, which lives until the call is over.
  void save_bundle(std::uint32_t reciter, std::uint32_t chapter) {
    const std::string audio = "ID3";
    ASSERT_TRUE(store::write_offline_surah(
        home.app_dir(), {sample_meta(reciter, chapter), R"([{"verse_key": "1:1"}])",
                         R"({"audio_url": "a.mp3", "timestamps": []})",
                         std::as_bytes(std::span(audio.data(), audio.size()))}));
  }
  fs::path bundle(const char* key) const { return home.app_dir() / "offline" / key; }
  Json list() { return json_of(call(dispatcher, "list_offline_surahs")); }

  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

TEST(BundleMeta, KeysTheBundleByReciterAndChapterInPlainDecimal) {
  const auto meta = store::bundle_meta(7, 1);
  EXPECT_EQ(meta.key, "7_1");
  EXPECT_EQ(meta.reciter_id, 7U);
  EXPECT_EQ(meta.chapter_id, 1U);
  // The ends of the 32-bit range: zero is still written as a digit, and 4294967295 must not turn
  // negative or gain separators.
  EXPECT_EQ(store::bundle_meta(0, 4294967295U).key, "0_4294967295");
}

TEST(MetaFile, IsTwoSpaceIndentedInMemberOrderWithUtf8AndNoFinalNewline) {
  auto meta = sample_meta(7, 1);
  meta.reciter_name = "Quote \" and \\ and\ttab";
  // The largest 64-bit value, 2^64 - 1. A detour through a signed integer or a double would change
  // its digits.
  meta.audio_size_bytes = 18446744073709551615ULL;
  const std::string expected =
      "{\n"
      "  \"key\": \"7_1\",\n"
      "  \"reciterId\": 7,\n"
      "  \"reciterName\": \"Quote \\\" and \\\\ and\\ttab\",\n"
      "  \"chapterId\": 1,\n"
      "  \"surahName\": \"Chapter 1\",\n"
      "  \"surahArabic\": \"" +
      meta.surah_arabic +
      "\",\n"
      "  \"versesCount\": 7,\n"
      "  \"audioSizeBytes\": 18446744073709551615,\n"
      "  \"downloadedAt\": \"1700000000\"\n"
      "}";
  EXPECT_EQ(store::meta_file_text(meta), expected);
  // Parsing the text and writing it again must give the same bytes, so neither direction loses or
  // reorders a member.
  auto parsed = store::parse_meta_text(expected);
  ASSERT_TRUE(parsed) << parsed.error().message;
  EXPECT_EQ(store::meta_file_text(*parsed), expected);
}

TEST(MetaFile, ReadingRequiresAllNineMembersWithTheirTypes) {
  const Json good = store::meta_to_json(sample_meta(7, 1));
  struct Case {
    const char* member;
    Json value;  // null with erase: the member is removed
    bool erase;
    const char* error;
  };
  // The numbers sit just outside what is allowed: -1 is below the range, 4294967296 is one past
  // the 32-bit maximum, and 7.5 is within the range but no integer. A size in quotes is refused
  // and not converted.
  const Case cases[] = {
      {"downloadedAt", nullptr, true, "meta.json: missing member `downloadedAt`"},
      {"key", 7, false, "meta.json: member `key` must be a string"},
      {"reciterId", -1, false,
       "meta.json: member `reciterId` must be an integer from 0 to 4294967295"},
      {"chapterId", 4294967296ULL, false,
       "meta.json: member `chapterId` must be an integer from 0 to 4294967295"},
      {"versesCount", 7.5, false,
       "meta.json: member `versesCount` must be an integer from 0 to 4294967295"},
      {"audioSizeBytes", "3", false,
       "meta.json: member `audioSizeBytes` must be an integer from 0 to 18446744073709551615"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that one broken member can't hide the next.
    Json doc = good;
    if (c.erase) {
      doc.erase(c.member);
    } else {
      doc[c.member] = c.value;
    }
    const auto parsed = store::parse_meta_text(doc.dump());
    ASSERT_FALSE(parsed) << c.member;
    EXPECT_EQ(parsed.error().message, c.error);
  }
  // This text also lacks most members, yet the repeated one is reported, so that check comes
  // before the search for missing members. Its message has no file name in front.
  EXPECT_EQ(store::parse_meta_text(R"({"key": "a", "key": "b"})").error().message,
            "repeated member `key`");
  EXPECT_EQ(store::parse_meta_text("[]").error().message, "meta.json: expected an object");
  Json extra = good;
  extra["note"] = "ignored";
  EXPECT_TRUE(store::parse_meta_text(extra.dump()));
  // 2^64 is one more than an unsigned 64-bit integer can hold, so it is put into the text by hand.
  // The 18 characters replaced are "audioSizeBytes":3, made up of 16 for the quoted name, the
  // colon and the digit.
  const std::string past_u64 = R"("audioSizeBytes": 18446744073709551616)";
  std::string text = good.dump();
  text.replace(text.find(R"("audioSizeBytes":3)"), 18, past_u64);
  EXPECT_FALSE(store::parse_meta_text(text));
}

TEST_F(SurahStoreTest, ABundleNeverSavedIsNullAndHasNoAudio) {
  // An absent bundle is an ordinary answer for two of the commands, null and an empty list, but an
  // error for the audio, which has no bytes to return.
  EXPECT_EQ(json_of(call(dispatcher, "get_offline_surah", ids(7, 1))), nullptr);
  EXPECT_EQ(error_of(call(dispatcher, "read_offline_audio", ids(7, 1))), "Offline audio not found");
  EXPECT_EQ(list(), Json::array());
}

TEST_F(SurahStoreTest, AnswersTheBundleInMemberOrderAndTheAudioBytes) {
  save_bundle(7, 1);
  const Json bundle = json_of(call(dispatcher, "get_offline_surah", ids(7, 1)));
  ASSERT_TRUE(bundle.is_object()) << bundle;
  std::vector<std::string> members;
  for (const auto& [name, value] : bundle.items()) members.push_back(name);
  EXPECT_EQ(members, (std::vector<std::string>{"meta", "verses", "audioData"}));
  EXPECT_EQ(bundle["meta"], store::meta_to_json(sample_meta(7, 1)));
  EXPECT_EQ(bundle["verses"], Json::parse(R"([{"verse_key": "1:1"}])"));
  EXPECT_EQ(bundle["audioData"]["audio_url"], "a.mp3");

  const auto audio = call(dispatcher, "read_offline_audio", ids(7, 1));
  // Audio comes back as raw bytes and not as JSON, which is another alternative of the reply
  // variant. If the reply is of a different kind the pointer is null, and the assertion stops the
  // test with the error text.
  const auto* raw = std::get_if<bridge::RawBytes>(&audio);
  ASSERT_NE(raw, nullptr) << error_of(audio);
  EXPECT_EQ(raw->bytes.text(), "ID3");
}

TEST_F(SurahStoreTest, PassesStoredTextThroughAndRewritesOnlyWhatThePageWouldReadOtherwise) {
  save_bundle(7, 1);
  // On an error this returns the message in angle brackets, so a failed comparison shows the
  // cause. The reply is kept in a local because the pointer refers into it.
  const auto text_of = [&] {
    const auto reply = call(dispatcher, "get_offline_surah", ids(7, 1));
    const auto* text = std::get_if<bridge::JsonText>(&reply);
    return text != nullptr ? std::string(text->text.text()) : "<" + error_of(reply) + ">";
  };
  // The space after "verse_key": survives, which a parse and a new dump would have removed. The
  // meta part, in contrast, is written compactly although its file is indented.
  EXPECT_EQ(text_of(), R"({"meta":)" + store::meta_to_json(sample_meta(7, 1)).dump() +
                           R"(,"verses":[{"verse_key": "1:1"}],"audioData":{"audio_url": "a.mp3", )"
                           R"("timestamps": []}})");
  // A byte-order mark the page would choke on, "-0" it would read as -0: parsed and rewritten.
  test::write_text(bundle("7_1") / "verses.json", "\xEF\xBB\xBF[-0, 1.5e2]");
  // Here the verses were parsed and written anew: -0 became 0, 1.5e2 became 150.0, and the space
  // after the comma is gone.
  EXPECT_NE(text_of().find(R"("verses":[0,150.0])"), std::string::npos) << text_of();
  EXPECT_EQ(json_of(call(dispatcher, "get_offline_surah", ids(7, 1)))["verses"],
            Json::parse("[0, 150.0]"));
}

TEST_F(SurahStoreTest, DirectReadsReportABrokenBundleWithTheDescriptionAlone) {
  save_bundle(7, 1);
  // meta.json is still there, so the bundle counts as saved, and the missing file is an error and
  // not null.
  fs::remove(bundle("7_1") / "audio_data.json");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_surah", ids(7, 1))),
            test::system_texts().no_such_file);
  // audio_data.json is still missing, yet the parse error is the one reported, so the verses are
  // checked before the audio data is read.
  test::write_text(bundle("7_1") / "verses.json", "[");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_surah", ids(7, 1))),
            "parse error at line 1, column 2: syntax error while parsing value - unexpected end of "
            "input; expected '[', '{', or a literal");
}

TEST_F(SurahStoreTest, ListsByChapterKeepingTheFolderOrderWithinOneChapter) {
  save_bundle(12, 1);
  save_bundle(7, 1);
  save_bundle(7, 2);
  // The order of a directory is unspecified, so it is read here and not assumed. The command must
  // sort by chapter and leave equal chapters as they were found: the result is 12_1, 7_1, 7_2 or
  // 7_1, 12_1, 7_2.
  std::vector<std::string> chapter_one_order;  // as the file system enumerates them
  for (const auto& entry : fs::directory_iterator(home.app_dir() / "offline")) {
    const auto name = entry.path().filename().string();
    if (name == "12_1" || name == "7_1") chapter_one_order.push_back(name);
  }
  std::vector<std::string> keys;
  for (const auto& meta : list()) keys.push_back(meta["key"]);
  EXPECT_EQ(keys, (std::vector<std::string>{chapter_one_order[0], chapter_one_order[1], "7_2"}));
}

TEST_F(SurahStoreTest, BrokenBundlesAreLeftOutOfTheListOnly) {
  save_bundle(7, 1);
  save_bundle(7, 2);
  save_bundle(7, 3);
  // Four kinds of damage: valid JSON that lacks a member, bytes that are not UTF-8, a folder
  // without meta.json, and a plain file among the folders. None of them may spoil the listing of
  // 7_1.
  Json meta = store::meta_to_json(sample_meta(7, 2));
  meta.erase("downloadedAt");
  test::write_text(bundle("7_2") / "meta.json", meta.dump(2));
  test::write_text(bundle("7_3") / "meta.json", "\xff");
  fs::create_directories(home.app_dir() / "offline" / "empty-folder");
  test::write_text(home.app_dir() / "offline" / "stray-file", "x");
  const Json listed = list();
  ASSERT_EQ(listed.size(), 1U) << listed;
  EXPECT_EQ(listed[0]["key"], "7_1");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_surah", ids(7, 2))),
            "meta.json: missing member `downloadedAt`");
}

TEST_F(SurahStoreTest, DeletingRemovesTheBundleAndAMissingOneIsNoError) {
  // Nothing has been saved yet, so this also covers a delete before the offline folder exists.
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_surah", ids(7, 1))), nullptr);
  save_bundle(7, 1);
  save_bundle(7, 2);
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_surah", ids(7, 1))), nullptr);
  EXPECT_FALSE(fs::exists(bundle("7_1")));
  ASSERT_EQ(list().size(), 1U);
  EXPECT_EQ(list()[0]["key"], "7_2");
}

TEST_F(SurahStoreTest, AnUnreadableAudioFileCarriesItsPrefix) {
  save_bundle(7, 1);
  fs::remove(bundle("7_1") / "audio.mp3");
  // A folder under the file's name exists but can't be read as a file. That separates this error
  // from the "Offline audio not found" answer for an absent one.
  fs::create_directories(bundle("7_1") / "audio.mp3");
  EXPECT_EQ(error_of(call(dispatcher, "read_offline_audio", ids(7, 1))),
            "Read audio failed: " + test::system_texts().is_a_directory);
}

}  // namespace
}  // namespace miraq
