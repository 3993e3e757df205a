#pragma once

#include <httplib.h>

#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

namespace miraq::test {

// A self-signed certificate for 127.0.0.1, made with the openssl command line in a temporary
// folder; the certificate file doubles as the test's only trusted CA.
struct TestCertificate {
  std::filesystem::path dir;
  std::filesystem::path cert;
  std::filesystem::path key;
  static const TestCertificate& get();  // made once per test process
};

// One recorded request.
struct SeenRequest {
  std::string path;
  httplib::Headers headers;
};

// An HTTP or HTTPS server on 127.0.0.1 with the routes the download tests need.
class AudioServer {
 public:
  enum class Scheme { http, https };
  friend void PrintTo(Scheme scheme, std::ostream* out) {
    *out << (scheme == Scheme::https ? "https" : "http");
  }
  explicit AudioServer(Scheme scheme);
  ~AudioServer();
  AudioServer(const AudioServer&) = delete;
  AudioServer& operator=(const AudioServer&) = delete;

  [[nodiscard]] std::string url(const std::string& path) const;
  [[nodiscard]] int port() const { return port_; }
  [[nodiscard]] std::vector<SeenRequest> requests() const;
  // The body the audio routes send.
  static const std::string& audio_bytes();

 private:
  void routes();
  void record(const httplib::Request& request);
  // Waits until the server is torn down or `limit` passes; for routes that must hang.
  void hang(std::chrono::milliseconds limit);

  Scheme scheme_;
  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  bool closing_ = false;
  int pair_arrivals_ = 0;
  std::vector<SeenRequest> requests_;
};

}  // namespace miraq::test
