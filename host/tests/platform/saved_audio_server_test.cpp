// The window's saved-chapter listener, started as the window starts it and asked over real
// loopback HTTP: a saved chapter's bundle is the command's answer byte for byte, and nothing
// else opens without this run's token, on its exact path, by a read.
#include <gtest/gtest.h>
#include <httplib.h>

#include <array>
#include <memory>
#include <span>
#include <string>

#include "platform/gtk/saved_audio_server_gtk.hpp"
#include "shell/saved_audio.hpp"
#include "store/surah_store.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

// Each test gets its own data home holding one written bundle, reciter 7 and chapter 1, with a
// listener started over it and a client connected to that listener. The tests then set HTTP
// replies against a direct store::get_offline_surah call on the same folder, so the expected body
// or error text comes from the store itself. The members are declared in the order they depend on
// each other: destruction runs in reverse, so the client and server go before the data home.
class SavedSurahRouteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    store::OfflineSurahMeta meta = store::bundle_meta(7, 1);
    meta.reciter_name = "Reciter 7";
    meta.surah_name = "Chapter 1";
    meta.surah_arabic = test::arabic_chapter_name(1);
    meta.verses_count = 1;
    // Matches the three bytes of "ID3" written as the audio below.
    meta.audio_size_bytes = 3;
    meta.downloaded_at = "1700000000";
    const std::string audio = "ID3";
    ASSERT_TRUE(store::write_offline_surah(home.app_dir(),
                                           {meta, R"([{"verse_key": "1:1", "words": []}])",
                                            R"({"audio_url": "a.mp3", "timestamps": []})",
                                            std::as_bytes(std::span(audio.data(), audio.size()))}));
    auto started = gtk::start_saved_audio_server();
    // A fatal failure in SetUp keeps the test body from running, so the tests can use server and
    // client without null checks.
    ASSERT_TRUE(started) << started.error().message;
    server = std::move(*started);
    const auto colon = server->origin.rfind(':');
    client =
        std::make_unique<httplib::Client>("127.0.0.1", std::stoi(server->origin.substr(colon + 1)));
  }

  std::string path(std::uint32_t reciter, std::uint32_t chapter) const {
    return shell::saved_file_path(shell::saved_surah_prefix, server->token, {reciter, chapter});
  }

  test::DataHome home;
  std::unique_ptr<gtk::SavedAudioServer> server;
  std::unique_ptr<httplib::Client> client;
};

TEST_F(SavedSurahRouteTest, AnswersTheCommandsBundleInOnePiece) {
  EXPECT_EQ(server->surah_base, server->origin + "/saved-surah/" + server->token + "/");
  const auto expected = store::get_offline_surah(home.app_dir(), 7, 1);
  // Two layers are checked: the read succeeded, and it found a saved chapter. Both must hold
  // before the text is taken below.
  ASSERT_TRUE(expected && *expected);
  const auto got = client->Get(path(7, 1));
  ASSERT_TRUE(got);
  EXPECT_EQ(got->status, 200);
  EXPECT_EQ(got->body, (*expected)->text());
  EXPECT_EQ(got->get_header_value("Cache-Control"), "no-store");
  EXPECT_EQ(got->get_header_value("Access-Control-Allow-Origin"), "miraq://localhost");
  EXPECT_EQ(got->get_header_value("X-Content-Type-Options"), "nosniff");

  const auto head = client->Head(path(7, 1));
  ASSERT_TRUE(head);
  EXPECT_EQ(head->status, 200);
  EXPECT_TRUE(head->body.empty());
}

TEST_F(SavedSurahRouteTest, LeavesEverythingButAWholeBundleToTheCommand) {
  // Not saved: the command answers null.
  auto none = client->Get(path(7, 2));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->status, 404);
  // Broken: the command's own error text, never a part of a file.
  test::write_text(home.app_dir() / "offline/7_1/verses.json", "[{\"verse_key\": ");
  auto broken = client->Get(path(7, 1));
  ASSERT_TRUE(broken);
  EXPECT_EQ(broken->status, 500);
  const auto command = store::get_offline_surah(home.app_dir(), 7, 1);
  ASSERT_FALSE(command);
  EXPECT_EQ(broken->body, command.error().message);
}

TEST_F(SavedSurahRouteTest, RefusesOtherTokensPathsAndFiles) {
  const std::string t = server->token;
  std::string other = t;
  // Changes just the last character and keeps the length: a final '0' becomes '1', anything else
  // becomes '0', so the result always differs from the real token.
  other.back() = other.back() == '0' ? '1' : '0';
  // Resolved as folders, the three dot-dots would climb over 1, 7 and the token to
  // /saved-surah/verses.json.
  for (const std::string& bad : std::array<std::string, 8>{
           "/saved-surah/" + other + "/7/1",                   // another token
           "/saved-surah/7/1",                                 // none
           "/saved-surah/" + t + "/7/1/verses.json",           // a file of the chapter
           "/saved-surah/" + t + "/7/1/../../../verses.json",  //
           "/saved-surah/" + t + "/7_1/meta.json",             //
           "/saved-surah/" + t + "/7/01",                      // another spelling of the chapter
           "/offline/7_1/verses.json",                         // the data folder itself
           "/" + t + "/7/1",                                   //
       }) {
    const auto r = client->Get(bad);
    ASSERT_TRUE(r) << bad;
    // One status and body for every case, unlike the 404 a well-formed path to an unsaved chapter
    // gets.
    EXPECT_EQ(r->status, 403) << bad;
    EXPECT_EQ(r->body, "Forbidden") << bad;
  }
}

TEST_F(SavedSurahRouteTest, WritesNothing) {
  const std::string before = test::read_text(home.app_dir() / "offline/7_1/verses.json");
  // The path and token are valid, so the method alone causes the refusal. All three requests are
  // sent while the list is built, before the first check runs.
  for (const auto& r :
       {client->Post(path(7, 1), "[]", "application/json"),
        client->Put(path(7, 1), "[]", "application/json"), client->Delete(path(7, 1))}) {
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 405);
    EXPECT_EQ(r->get_header_value("Allow"), "GET, HEAD");
  }
  EXPECT_EQ(test::read_text(home.app_dir() / "offline/7_1/verses.json"), before);
  EXPECT_TRUE(store::get_offline_surah(home.app_dir(), 7, 1));
}

}  // namespace
}  // namespace miraq
