// Downloads that fail part way, from real loopback servers: each names its failure, leaves the
// vault without a half-written bundle, and a later good download of the same chapter works.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sys/mount.h>
#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "bridge/dispatch.hpp"
#include "support/http_server.hpp"
#include "support/test_env.hpp"

namespace miraq {
namespace {

namespace fs = std::filesystem;
using test::AudioServer;
using test::call;
using test::error_of;
using test::json_of;
using namespace std::chrono_literals;

constexpr std::size_t big_size = std::size_t{1} << 20U;
constexpr std::size_t trickle_size = std::size_t{64} * 1024;

// Routes the shared audio server lacks: a body larger than a small disk, and one that keeps
// arriving but too slowly to finish within the limit.
class FaultServer {
 public:
  FaultServer() {
    server_.Get("/big.mp3", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(big_size, 'b'), "audio/mpeg");
    });
    server_.Get("/trickle.mp3", [this](const httplib::Request&, httplib::Response& res) {
      res.set_content_provider(trickle_size, "audio/mpeg",
                               [this](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                                 if (closing_) return false;
                                 std::this_thread::sleep_for(50ms);
                                 const std::string chunk(
                                     std::min<std::size_t>(512, trickle_size - offset), 't');
                                 return sink.write(chunk.data(), chunk.size());
                               });
    });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(1ms);
  }
  ~FaultServer() {
    closing_ = true;
    server_.stop();
    thread_.join();
  }
  FaultServer(const FaultServer&) = delete;
  FaultServer& operator=(const FaultServer&) = delete;
  [[nodiscard]] std::string url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> closing_ = false;
};

Json payload_for(const std::string& url) {
  return {{"payload",
           {{"reciterId", 7},
            {"reciterName", "Reciter"},
            {"chapterId", 2},
            {"surahName", "Al-Baqarah"},
            {"surahArabic", test::arabic_chapter_name(2)},
            {"versesCount", 286},
            {"versesJson", R"([{"verse_key":"2:1"}])"},
            {"audioDataJson", R"({"audio_url":"x","timestamps":[]})"},
            {"audioUrl", url}}}};
}

class DownloadFaultTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::clear_proxy_environment(); }
  bridge::Reply download(bridge::Dispatcher& d, const std::string& url) {
    return call(d, "download_surah_offline", payload_for(url));
  }
  // Nothing listed, nothing to read: a failed download left no bundle that looks complete.
  void expect_no_bundle() {
    EXPECT_EQ(json_of(call(dispatcher, "list_offline_surahs")), Json::array());
    EXPECT_EQ(json_of(call(dispatcher, "get_offline_surah", ids())), nullptr);
    EXPECT_EQ(error_of(call(dispatcher, "read_offline_audio", ids())), "Offline audio not found");
  }
  // The same chapter downloaded again, from a server that behaves.
  void expect_good_download_works() {
    const auto reply = download(dispatcher, good.url("/audio.mp3"));
    ASSERT_EQ(error_of(reply), "<not an error>");
    const Json listed = json_of(call(dispatcher, "list_offline_surahs"));
    ASSERT_EQ(listed.size(), 1U) << listed;
    EXPECT_EQ(listed[0]["audioSizeBytes"], AudioServer::audio_bytes().size());
    const auto audio = call(dispatcher, "read_offline_audio", ids());
    const auto* raw = std::get_if<bridge::RawBytes>(&audio);
    ASSERT_NE(raw, nullptr) << error_of(audio);
    EXPECT_EQ(raw->bytes.text(), AudioServer::audio_bytes());
    EXPECT_EQ(json_of(call(dispatcher, "get_offline_surah", ids()))["verses"][0]["verse_key"],
              "2:1");
    for (const auto& entry : fs::recursive_directory_iterator(home.app_dir())) {
      EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
      // What came from the network is data: nothing written is executable.
      if (entry.is_regular_file()) {
        const auto exec = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
        EXPECT_EQ(entry.status().permissions() & exec, fs::perms::none) << entry.path();
      }
    }
  }
  static Json ids() { return {{"reciterId", 7}, {"chapterId", 2}}; }

  test::DataHome home;
  AudioServer good{AudioServer::Scheme::http};
  FaultServer faults;
  bridge::Dispatcher dispatcher{bridge::DownloadSettings{30s, 500ms, {}}};
};

TEST_F(DownloadFaultTest, NetworkFaultsNameTheirStepAndLeaveNoBundle) {
  struct Case {
    const char* what;
    std::string url;
    std::string prefix;
    std::string detail;
  };
  // A plain HTTP server asked for TLS answers bytes that are no handshake.
  std::string tls_url = good.url("/audio.mp3");
  tls_url.replace(0, 4, "https");
  const std::vector<Case> cases{
      {"connection dropped mid-body", good.url("/drop-mid-body"),
       "Reading audio bytes failed: ", ""},
      {"body slower than the limit", faults.url("/trickle.mp3"),
       "Reading audio bytes failed: ", "within 500 ms"},
      {"eleven redirects", good.url("/redirect/11"), "Audio request failed: ", "edirect"},
      {"TLS handshake failure", tls_url, "Audio request failed: ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string error = error_of(download(dispatcher, c.url));
    EXPECT_TRUE(error.starts_with(c.prefix)) << error;
    EXPECT_GT(error.size(), c.prefix.size()) << "a description follows the prefix";
    EXPECT_NE(error.find(c.detail), std::string::npos) << error;
    expect_no_bundle();
  }
  expect_good_download_works();
}

// Mounts a small tmpfs over the data home, where the user is allowed to (root, as in CI);
// otherwise a file size limit gives writes the same kind of failure.
class SmallDisk {
 public:
  explicit SmallDisk(const fs::path& at) : at_(at) {
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") == 0) {
      mounted_ = true;
      return;
    }
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit small = old_;
    small.rlim_cur = rlim_t{128} * 1024;
    previous_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    limited_ = ::setrlimit(RLIMIT_FSIZE, &small) == 0;
  }
  ~SmallDisk() {
    free_space();
    if (mounted_) ::umount2(at_.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  [[nodiscard]] bool usable() const { return mounted_ || limited_; }
  [[nodiscard]] bool mounted() const { return mounted_; }
  // The user makes room again.
  void free_space() {
    if (limited_) {
      ::setrlimit(RLIMIT_FSIZE, &old_);
      std::signal(SIGXFSZ, previous_handler_);
      limited_ = false;
    }
    if (mounted_) {
      std::error_code ec;
      fs::remove(at_ / "ballast", ec);
    }
  }

 private:
  fs::path at_;
  bool mounted_ = false;
  bool limited_ = false;
  rlimit old_{};
  void (*previous_handler_)(int) = SIG_DFL;
};

TEST_F(DownloadFaultTest, AFullDiskFailsTheWriteAndAGoodDownloadWorksOnceThereIsRoom) {
  SmallDisk disk(home.base());
  if (!disk.usable()) GTEST_SKIP() << "neither a tmpfs mount nor a file size limit is allowed here";
  if (disk.mounted()) {
    // Nearly full: the folders and the small files fit, the audio does not.
    std::ofstream(home.base() / "ballast") << std::string(std::size_t{160} * 1024, 'x');
  }
  const std::string error = error_of(download(dispatcher, faults.url("/big.mp3")));
  EXPECT_TRUE(error == "Write temp file failed: No space left on device" ||
              error == "Write temp file failed: File too large")
      << error;
  expect_no_bundle();
  disk.free_space();
  expect_good_download_works();
}

}  // namespace
}  // namespace miraq
