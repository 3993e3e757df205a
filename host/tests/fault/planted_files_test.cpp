// Broken files planted in the app data dir, all at once: the listings skip them, each direct read
// reports its own fault, and the commands keep serving the good data beside them.
#include <gtest/gtest.h>

#include <filesystem>
#include <span>

#include "bridge/dispatch.hpp"
#include "store/surah_store.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::call;
using test::error_of;
using test::json_of;

class PlantedFilesTest : public ::testing::Test {
 protected:
  fs::path bundle(const std::string& key) const { return home.app_dir() / "offline" / key; }
  static Json ids(std::uint32_t chapter) { return {{"reciterId", 7}, {"chapterId", chapter}}; }
  static std::string meta_text(std::uint32_t chapter) {
    store::OfflineSurahMeta meta;
    meta.key = "7_" + std::to_string(chapter);
    meta.reciter_id = 7;
    meta.reciter_name = "Reciter";
    meta.chapter_id = chapter;
    meta.surah_name = "Surah";
    meta.surah_arabic = test::arabic_chapter_name(static_cast<int>(chapter));
    meta.verses_count = 7;
    meta.audio_size_bytes = 3;
    meta.downloaded_at = "1700000000";
    return store::meta_file_text(meta);
  }
  // A whole bundle of chapter `chapter`, as a download writes it.
  void good_bundle(std::uint32_t chapter) {
    const auto dir = bundle("7_" + std::to_string(chapter));
    test::write_text(dir / "verses.json", R"([{"verse_key":"x"}])");
    test::write_text(dir / "audio_data.json", "{}");
    test::write_text(dir / "audio.mp3", "ID3");
    test::write_text(dir / "meta.json", meta_text(chapter));
  }

  test::DataHome home;
  bridge::Dispatcher dispatcher;
};

TEST_F(PlantedFilesTest, TheVaultListsWhatIsWholeAndEachReadNamesItsFault) {
  good_bundle(1);
  for (std::uint32_t c = 2; c <= 9; ++c) good_bundle(c);
  const std::string meta2 = meta_text(2);
  test::write_text(bundle("7_2") / "meta.json", meta2.substr(0, meta2.size() / 2));  // truncated
  const std::string meta3 = meta_text(3);
  test::write_text(bundle("7_3") / "meta.json",
                   meta3.substr(0, meta3.find("\"downloadedAt\"") - 4) + "\n}");  // member missing
  test::write_text(bundle("7_4") / "meta.json",
                   "{\"key\":\"7_4\",\"key\":\"7_9\"," + meta_text(4).substr(1));  // repeated
  fs::remove(bundle("7_5") / "meta.json");
  fs::create_directories(bundle("7_5") / "meta.json");  // a folder where a file should be
  fs::remove(bundle("7_6") / "verses.json");            // member file missing
  fs::remove(bundle("7_7") / "audio.mp3");
  fs::create_directories(bundle("7_7") / "audio.mp3");
  test::write_text(bundle("7_8") / "meta.json", "{\"key\":\"\xff\xfe\"}");  // not UTF-8
  test::write_text(bundle("7_9") / "audio_data.json", "");                  // emptied
  // Leftovers of interrupted writes and stray entries.
  test::write_text(bundle("7_1") / "meta.tmp", "{\"half");
  test::write_text(bundle("7_1") / "audio.tmp", "ID");
  test::write_text(home.app_dir() / "offline" / "notes.tmp", "x");
  fs::create_directories(home.app_dir() / "offline" / "7_10.tmp");

  // The listing does not look past meta.json, so bundles whose other files broke stay listed
  // and their reads say what is wrong.
  std::vector<std::string> keys;
  for (const auto& meta : json_of(call(dispatcher, "list_offline_surahs"))) {
    keys.push_back(meta["key"]);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"7_1", "7_6", "7_7", "7_9"}));

  const auto get_error = [&](std::uint32_t c) {
    return error_of(call(dispatcher, "get_offline_surah", ids(c)));
  };
  EXPECT_TRUE(get_error(2).starts_with("parse error")) << get_error(2);
  EXPECT_EQ(get_error(3), "meta.json: missing member `downloadedAt`");
  EXPECT_EQ(get_error(4), "repeated member `key`");
  EXPECT_EQ(get_error(5), "Is a directory");
  EXPECT_EQ(get_error(6), "No such file or directory");
  EXPECT_EQ(get_error(8), "stream did not contain valid UTF-8");
  EXPECT_TRUE(get_error(9).starts_with("parse error")) << get_error(9);
  EXPECT_EQ(error_of(call(dispatcher, "read_offline_audio", ids(7))),
            "Read audio failed: Is a directory");

  // The whole bundle beside them reads as saved, leftovers and all.
  const Json whole = json_of(call(dispatcher, "get_offline_surah", ids(1)));
  EXPECT_EQ(whole["meta"]["key"], "7_1");
  const auto audio = call(dispatcher, "read_offline_audio", ids(1));
  ASSERT_NE(std::get_if<bridge::RawBytes>(&audio), nullptr) << error_of(audio);
  EXPECT_EQ(std::get<bridge::RawBytes>(audio).bytes.text(), "ID3");

  // Deleting a broken bundle clears it, also the folder in place of a file.
  for (const std::uint32_t c : {2U, 5U, 7U}) {
    EXPECT_EQ(json_of(call(dispatcher, "delete_offline_surah", ids(c))), nullptr);
    EXPECT_FALSE(fs::exists(bundle("7_" + std::to_string(c))));
  }
}

TEST_F(PlantedFilesTest, AppJsonAndTextPackLeftoversNeitherBreakReadsNorBlockSaves) {
  // A stale temporary file of an interrupted save, a broken sibling document, a folder in place of
  // a document: the accounts document still loads and saves.
  test::write_text(home.app_dir() / "accounts_v1.json", R"({"profiles":[1]})");
  test::write_text(home.app_dir() / "accounts_v1.tmp", R"({"profi)");
  test::write_text(home.app_dir() / "other.json", "\xc3\x28");
  fs::create_directories(home.app_dir() / "folder.json");
  EXPECT_EQ(json_of(call(dispatcher, "load_app_json", {{"key", "accounts_v1"}})),
            R"({"profiles":[1]})");
  EXPECT_EQ(error_of(call(dispatcher, "load_app_json", {{"key", "other"}})),
            "Read failed: stream did not contain valid UTF-8");
  EXPECT_EQ(error_of(call(dispatcher, "load_app_json", {{"key", "folder"}})),
            "Read failed: Is a directory");
  EXPECT_EQ(json_of(call(dispatcher, "save_app_json",
                         {{"key", "accounts_v1"}, {"content", R"({"profiles":[2]})"}})),
            nullptr);
  EXPECT_EQ(test::read_text(home.app_dir() / "accounts_v1.json"), R"({"profiles":[2]})");
  EXPECT_FALSE(fs::exists(home.app_dir() / "accounts_v1.tmp"));

  const auto pack = home.app_dir() / "offline_text";
  test::write_text(pack / "1.json", R"([{"verse_key":"1:1"}])");
  test::write_text(pack / "2.json", R"([{"verse_key":"2:1"},{"verse_)");
  fs::create_directories(pack / "3.json");
  test::write_text(pack / "4.json", "\xed\xa0\x80");  // an encoded surrogate
  test::write_text(pack / "notes.txt", "x");
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_text_chapters")), Json::parse("[1, 2, 3, 4]"));
  EXPECT_EQ(
      json_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 1}}))[0]["verse_key"],
      "1:1");
  EXPECT_TRUE(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 2}}))
                  .starts_with("parse error"));
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 3}})),
            "Is a directory");
  EXPECT_EQ(error_of(call(dispatcher, "get_offline_text_chapter", {{"chapterId", 4}})),
            "stream did not contain valid UTF-8");
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_text_pack")), nullptr);
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_text_chapters")), Json::array());
}

TEST_F(PlantedFilesTest, DeletingABundlePlantedAsALinkRemovesTheLinkOnly) {
  const fs::path outside = home.base() / "elsewhere";
  test::write_text(outside / "keep.txt", "mine");
  test::write_text(outside / "meta.json", meta_text(3));
  fs::create_directories(home.app_dir() / "offline");
  fs::create_directory_symlink(outside, bundle("7_3"));
  EXPECT_EQ(json_of(call(dispatcher, "delete_offline_surah", ids(3))), nullptr);
  EXPECT_FALSE(fs::exists(fs::symlink_status(bundle("7_3"))));
  EXPECT_EQ(test::read_text(outside / "keep.txt"), "mine");
}

TEST_F(PlantedFilesTest, SavesRefuseLinksPlantedInTheirWayAndWriteNothingOutside) {
  const fs::path outside = home.base() / "elsewhere";
  test::write_text(outside / "victim.json", "mine");
  test::write_text(home.app_dir() / "accounts_v1.json", R"({"profiles":[1]})");
  const Json save = {{"key", "accounts_v1"}, {"content", R"({"profiles":[2]})"}};

  // The temporary sibling planted as a symbolic link, then as a hard link, to a file elsewhere.
  const auto temp = home.app_dir() / "accounts_v1.tmp";
  fs::create_symlink(outside / "victim.json", temp);
  EXPECT_EQ(error_of(call(dispatcher, "save_app_json", save)),
            "Write temp file failed: Too many levels of symbolic links");
  fs::remove(temp);
  fs::create_hard_link(outside / "victim.json", temp);
  EXPECT_EQ(error_of(call(dispatcher, "save_app_json", save)),
            "Write temp file failed: The file has other hard links");
  EXPECT_EQ(test::read_text(outside / "victim.json"), "mine");
  EXPECT_EQ(test::read_text(home.app_dir() / "accounts_v1.json"), R"({"profiles":[1]})");
  fs::remove(temp);
  EXPECT_EQ(json_of(call(dispatcher, "save_app_json", save)), nullptr);

  // The text pack folder, the vault and one bundle folder planted as links to a folder elsewhere.
  fs::create_directory_symlink(outside, home.app_dir() / "offline_text");
  EXPECT_EQ(error_of(call(dispatcher, "save_offline_text_chapter",
                          {{"chapterId", 1}, {"versesJson", "[]"}})),
            "Create dir failed: Is a symbolic link");
  const auto meta = store::parse_meta_text(meta_text(3));
  ASSERT_TRUE(meta);
  const std::string audio = "ID3";
  const store::BundleFiles files{*meta, "[]", "{}", std::as_bytes(std::span(audio))};
  fs::create_directory_symlink(outside, home.app_dir() / "offline");
  EXPECT_EQ(store::write_offline_surah(home.app_dir(), files).error().message,
            "Create offline dir failed: Is a symbolic link");
  fs::remove(home.app_dir() / "offline");
  fs::create_directories(home.app_dir() / "offline");
  fs::create_directory_symlink(outside, bundle("7_3"));
  EXPECT_EQ(store::write_offline_surah(home.app_dir(), files).error().message,
            "Create offline dir failed: Is a symbolic link");
  EXPECT_EQ(std::distance(fs::directory_iterator(outside), fs::directory_iterator()), 1);
  fs::remove(bundle("7_3"));
  EXPECT_TRUE(store::write_offline_surah(home.app_dir(), files));
}

}  // namespace
}  // namespace miraq
