/*
 * Runs the download_surah_offline command from payload to disk against a local test server, then
 * compares the reply, the files in the bundle folder and what the list command answers. The first
 * fixture repeats its cases over HTTP and HTTPS and gives the dispatcher the test certificate; the
 * second uses a dispatcher with default settings for requests that must be refused. Failure cases
 * look at the disk as well as the message, because a bundle counts as saved only once its
 * meta.json exists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <future>

#include "bridge/dispatch.hpp"
#include "store/surah_store.hpp"
#include "support/http_server.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::AudioServer;
using test::call;
using test::error_of;
using test::json_of;

// The two JSON texts are awkward on purpose: the uneven spaces in versesJson and the plain words
// in audioDataJson survive only if both are stored as they came, neither parsed nor reformatted.
Json payload_for(const std::string& url, std::uint32_t reciter = 7, std::uint32_t chapter = 1) {
  return {{"payload",
           {{"reciterId", reciter},
            {"reciterName", "Mishari Rashid al-`Afasy"},
            {"chapterId", chapter},
            {"surahName", "Al-Fatihah"},
            {"surahArabic", test::arabic_chapter_name(static_cast<int>(chapter))},
            {"versesCount", 7},
            {"versesJson", R"([{"verse_key":"1:1"},   {"verse_key":"1:2"}])"},
            {"audioDataJson", "not JSON, stored anyway"},
            {"audioUrl", url}}}};
}

// Members are destroyed in reverse order, so the dispatcher goes first, while the server and the
// data folder still exist. Keep it declared last.
class DownloadTest : public ::testing::TestWithParam<AudioServer::Scheme> {
 protected:
  // Runs once before the suite's first case, since proxy variables in the environment could steer
  // requests away from the local server.
  static void SetUpTestSuite() { test::clear_proxy_environment(); }
  // The wait for the response head and the wait for the body are separate limits. A timeout test
  // shortens just one of them, so the message shows which limit ran out.
  static bridge::DownloadSettings settings(
      std::chrono::milliseconds head = std::chrono::seconds(30),
      std::chrono::milliseconds body = std::chrono::seconds(30)) {
    return {head, body, test::TestCertificate::get().cert};
  }
  bridge::Reply download(const std::string& path) {
    return call(dispatcher, "download_surah_offline", payload_for(server.url(path)));
  }
  // Matches the default ids of payload_for: reciter 7 and chapter 1 give the folder 7_1. A test
  // that passes other ids needs another path.
  fs::path bundle() const { return home.app_dir() / "offline" / "7_1"; }

  test::DataHome home;
  // GoogleTest sets the parameter before it constructs the fixture, so GetParam() can be used in a
  // member initializer.
  AudioServer server{GetParam()};
  bridge::Dispatcher dispatcher{settings()};
};

TEST_P(DownloadTest, WritesTheFourFilesAndAnswersTheMeta) {
  const auto reply = download("/audio.mp3");
  const Json meta = json_of(reply);
  ASSERT_TRUE(meta.is_object()) << meta;
  EXPECT_EQ(meta["key"], "7_1");
  EXPECT_EQ(meta["audioSizeBytes"], AudioServer::audio_bytes().size());
  const std::string downloaded_at = meta["downloadedAt"];
  EXPECT_FALSE(downloaded_at.empty());
  // npos means that no character outside 0-9 was found. With the check for a leading zero below,
  // this requires a plain decimal number such as 1700000000.
  EXPECT_EQ(downloaded_at.find_first_not_of("0123456789"), std::string::npos);
  EXPECT_NE(downloaded_at.front(), '0');

  // All values but the time follow from the payload or the server's audio. The time can't be known
  // beforehand, so it is taken from the reply, and the comparisons below show that the reply and
  // meta.json carry the same one.
  store::OfflineSurahMeta expected;
  expected.key = "7_1";
  expected.reciter_id = 7;
  expected.reciter_name = "Mishari Rashid al-`Afasy";
  expected.chapter_id = 1;
  expected.surah_name = "Al-Fatihah";
  expected.surah_arabic = test::arabic_chapter_name(1);
  expected.verses_count = 7;
  expected.audio_size_bytes = AudioServer::audio_bytes().size();
  expected.downloaded_at = downloaded_at;
  EXPECT_EQ(meta, store::meta_to_json(expected));
  EXPECT_EQ(test::read_text(bundle() / "meta.json"), store::meta_file_text(expected));
  EXPECT_EQ(test::read_text(bundle() / "verses.json"),
            R"([{"verse_key":"1:1"},   {"verse_key":"1:2"}])");
  EXPECT_EQ(test::read_text(bundle() / "audio_data.json"), "not JSON, stored anyway");
  EXPECT_EQ(test::read_text(bundle() / "audio.mp3"), AudioServer::audio_bytes());
  // Directory order is unspecified, so the names are sorted first. Comparing the whole list also
  // proves that no temporary file stays behind.
  std::vector<std::string> files;
  for (const auto& entry : fs::directory_iterator(bundle())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files,
            (std::vector<std::string>{"audio.mp3", "audio_data.json", "meta.json", "verses.json"}));

  const auto requests = server.requests();
  // Must stop the test on failure, because the lines below index the first request.
  ASSERT_EQ(requests.size(), 1U);
  EXPECT_EQ(requests[0].headers.find("Accept")->second, "*/*");
  EXPECT_EQ(requests[0].headers.count("User-Agent"), 0U);
  EXPECT_EQ(requests[0].headers.count("Cookie"), 0U);
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")), Json::array({meta}));
}

TEST_P(DownloadTest, ABundleIsListedOnlyOnceAllItsFilesAreWritten) {
  // The folder takes the name the audio is first written to. verses.json is written before that
  // point and meta.json after it, so the failed download leaves the first without the second.
  fs::create_directories(bundle() / "audio.tmp");  // makes the audio write fail
  EXPECT_EQ(error_of(download("/audio.mp3")),
            "Write temp file failed: " + test::system_texts().is_a_directory);
  EXPECT_TRUE(fs::exists(bundle() / "verses.json"));
  EXPECT_FALSE(fs::exists(bundle() / "meta.json"));
  // Without meta.json the half-written folder is no bundle for either command: the list is empty
  // and the direct read answers null rather than an error.
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")), Json::array());
  EXPECT_EQ(json_of(call(dispatcher, "get_offline_surah", {{"reciterId", 7}, {"chapterId", 1}})),
            nullptr);

  // With the obstacle gone, the same download succeeds in the folder the failed one left behind.
  fs::remove(bundle() / "audio.tmp");
  const Json meta = json_of(download("/audio.mp3"));
  ASSERT_TRUE(meta.is_object()) << meta;
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")), Json::array({meta}));
  // Downloading again replaces the bundle's files.
  const Json again = json_of(download("/empty"));
  // The key is still 7_1, so the list holds one entry, now with size 0, and not an old and a new
  // one.
  EXPECT_EQ(again["audioSizeBytes"], 0);
  EXPECT_EQ(test::read_text(bundle() / "audio.mp3"), "");
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")), Json::array({again}));
}

TEST_P(DownloadTest, FailingStatusesNameTheStatusAndWriteNothing) {
  struct Case {
    const char* path;
    const char* error;
  };
  // 599 has no registered reason phrase, so a placeholder stands in its place. 304 is in the 3xx
  // range but is reported as a failure like the others, not followed.
  for (const Case c :
       {Case{"/status/404", "Audio download returned HTTP 404 Not Found"},
        Case{"/status/500", "Audio download returned HTTP 500 Internal Server Error"},
        Case{"/status/599", "Audio download returned HTTP 599 <unknown status code>"},
        Case{"/status/304", "Audio download returned HTTP 304 Not Modified"}}) {
    EXPECT_EQ(error_of(download(c.path)), c.error);
  }
  // Not even the parent folder exists, so the status is checked before anything is created for the
  // bundle.
  EXPECT_FALSE(fs::exists(home.app_dir() / "offline"));
}

TEST_P(DownloadTest, FollowsTenRedirectsButNotEleven) {
  const Json meta = json_of(download("/redirect/10"));
  ASSERT_TRUE(meta.is_object()) << meta;
  EXPECT_EQ(test::read_text(bundle() / "audio.mp3"), AudioServer::audio_bytes());
  EXPECT_EQ(error_of(download("/redirect/11")),
            "Audio request failed: Maximum (10) redirects followed");
}

TEST_P(DownloadTest, AcceptsAnEmptyBody) {
  const Json meta = json_of(download("/empty"));
  ASSERT_TRUE(meta.is_object()) << meta;
  EXPECT_EQ(meta["audioSizeBytes"], 0);
  EXPECT_EQ(test::read_text(bundle() / "audio.mp3"), "");
}

TEST_P(DownloadTest, AConnectionDroppedMidBodyFailsTheReadAndWritesNothing) {
  const std::string error = error_of(download("/drop-mid-body"));
  // rfind with position 0 can match only at the start, which makes this a starts-with test. The
  // rest of the message is left open here; the next check only asks that there is some.
  EXPECT_EQ(error.rfind("Reading audio bytes failed: ", 0), 0U) << error;
  EXPECT_GT(error.size(), std::string("Reading audio bytes failed: ").size());
  // The body has to arrive in full before the first file is written, or a broken transfer would
  // leave part of a bundle.
  EXPECT_FALSE(fs::exists(home.app_dir() / "offline"));
}

TEST_P(DownloadTest, AnAbsurdContentLengthIsNoReasonToFail) {
  // The announced size gets no error of its own: the reply is the same read error as for a
  // connection dropped in the middle of the body.
  const std::string error = error_of(download("/huge-length"));
  EXPECT_EQ(error.rfind("Reading audio bytes failed: ", 0), 0U) << error;
  EXPECT_FALSE(fs::exists(home.app_dir() / "offline"));
}

TEST_P(DownloadTest, SendsBasicAuthorizationFromTheUrlsUserInfo) {
  const std::string scheme = GetParam() == AudioServer::Scheme::https ? "https" : "http";
  // Built by hand because the user info has to stand between the scheme and the host.
  const std::string url =
      scheme + "://reader:s3cret@127.0.0.1:" + std::to_string(server.port()) + "/auth";
  const Json meta = json_of(call(dispatcher, "download_surah_offline", payload_for(url)));
  EXPECT_TRUE(meta.is_object()) << meta;
  // The counter-check: the same path without user info gets 401, so the success above did depend
  // on the credentials in the URL.
  EXPECT_EQ(error_of(download("/auth")), "Audio download returned HTTP 401 Unauthorized");
}

TEST_P(DownloadTest, RunsTwoDownloadsAtOnce) {
  // launch::async forces a thread for each call. With the default policy a call could be put off
  // until get(), and the two downloads would run one after the other. The chapters differ, so each
  // download has its own folder, 7_1 and 7_2.
  auto first = std::async(std::launch::async, [&] {
    return call(dispatcher, "download_surah_offline", payload_for(server.url("/pair"), 7, 1));
  });
  auto second = std::async(std::launch::async, [&] {
    return call(dispatcher, "download_surah_offline", payload_for(server.url("/pair"), 7, 2));
  });
  EXPECT_TRUE(json_of(first.get()).is_object());
  EXPECT_TRUE(json_of(second.get()).is_object());
  EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")).size(), 2U);
}

TEST_P(DownloadTest, AHeadThatNeverComesTimesOut) {
  // Only the head limit is short; the body limit keeps its 30 seconds. This dispatcher is used in
  // place of the fixture's, with the same server and data folder.
  bridge::Dispatcher impatient(settings(std::chrono::milliseconds(300)));
  EXPECT_EQ(
      error_of(call(impatient, "download_surah_offline", payload_for(server.url("/no-head")))),
      "Audio request failed: no response head within 300 ms");
  EXPECT_FALSE(fs::exists(home.app_dir() / "offline"));
}

TEST_P(DownloadTest, ABodyThatStallsTimesOut) {
  // The head limit is spelled out because only trailing default arguments can be left out.
  bridge::Dispatcher impatient(settings(std::chrono::seconds(30), std::chrono::milliseconds(300)));
  EXPECT_EQ(
      error_of(call(impatient, "download_surah_offline", payload_for(server.url("/stall-body")))),
      "Reading audio bytes failed: the body did not arrive within 300 ms");
}

TEST_P(DownloadTest, ClosingTheAppAnswersADownloadInFlight) {
  // Declared outside the block because the callback refers to it and may run while the dispatcher
  // is being destroyed. A second answer would make set_value throw, so the callback may run just
  // once.
  std::promise<bridge::Reply> replied;
  {
    bridge::Dispatcher closing(settings());
    ASSERT_TRUE(closing.dispatch("download_surah_offline", payload_for(server.url("/no-head")),
                                 [&](bridge::Reply r) { replied.set_value(std::move(r)); }));
    while (server.requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  auto reply = replied.get_future();
  // A wait of zero seconds accepts no late answer: the reply must have been given by the time the
  // dispatcher's destructor returned.
  ASSERT_EQ(reply.wait_for(std::chrono::seconds(0)), std::future_status::ready);
  EXPECT_EQ(error_of(reply.get()),
            "Task join error: the download was stopped because the app is closing");
}

// The last argument turns the parameter into the end of the test name, http or https, where
// GoogleTest would otherwise put an index.
INSTANTIATE_TEST_SUITE_P(Schemes, DownloadTest,
                         ::testing::Values(AudioServer::Scheme::http, AudioServer::Scheme::https),
                         [](const auto& info) {
                           return info.param == AudioServer::Scheme::https ? "https" : "http";
                         });

// Cases that need no server of their own or a different client.
class DownloadRefusalTest : public ::testing::Test {
 protected:
  test::DataHome home;
  bridge::Dispatcher dispatcher;  // the system's trust store only
};

TEST_F(DownloadRefusalTest, AMissingAudioUrlIsRefusedBeforeAnyRequest) {
  AudioServer server(AudioServer::Scheme::http);
  Json args = payload_for(server.url("/audio.mp3"));
  args["payload"].erase("audioUrl");
  EXPECT_EQ(error_of(call(dispatcher, "download_surah_offline", args)),
            "Command download_surah_offline: argument payload.audioUrl is missing");
  EXPECT_TRUE(server.requests().empty());
  // Stricter than the checks for the offline folder elsewhere: the arguments are checked before
  // even the data folder is created.
  EXPECT_FALSE(fs::exists(home.app_dir()));
}

TEST_F(DownloadRefusalTest, OnlyHttpAndHttpsAreFetched) {
  test::write_text(home.base() / "secret.txt", "local file");
  // The literals are wrapped in std::string because a braced list in a range-for needs elements of
  // one type.
  for (const std::string& url :
       {"file://" + (home.base() / "secret.txt").string(), std::string("ftp://127.0.0.1:9/a.mp3"),
        std::string("not a url")}) {
    const std::string error =
        error_of(call(dispatcher, "download_surah_offline", payload_for(url)));
    EXPECT_EQ(error.rfind("Audio request failed: ", 0), 0U) << url << ": " << error;
  }
  EXPECT_FALSE(fs::exists(home.app_dir() / "offline"));
}

TEST_F(DownloadRefusalTest, AnUntrustedCertificateOrARefusedConnectionFailsTheRequest) {
  // The dispatcher has not been given the test certificate, so the TLS handshake fails and the
  // server records no request.
  AudioServer server(AudioServer::Scheme::https);
  const std::string untrusted =
      error_of(call(dispatcher, "download_surah_offline", payload_for(server.url("/audio.mp3"))));
  EXPECT_EQ(untrusted.rfind("Audio request failed: ", 0), 0U) << untrusted;
  EXPECT_TRUE(server.requests().empty());
  // Relies on nothing listening on loopback port 9.
  const std::string refused = error_of(
      call(dispatcher, "download_surah_offline", payload_for("http://127.0.0.1:9/audio.mp3")));
  EXPECT_EQ(refused.rfind("Audio request failed: ", 0), 0U) << refused;
}

}  // namespace
}  // namespace miraq
