#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <ostream>
#include <string>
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

// Header names compare without case, as in HTTP.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};
using SeenHeaders = std::multimap<std::string, std::string, NoCaseLess>;

// One recorded request.
struct SeenRequest {
  std::string path;
  SeenHeaders headers;
};

// An HTTP or HTTPS server on 127.0.0.1 with the routes the download tests need. On Linux it runs
// in the test process; the Windows tests under Wine use the one a native helper process runs
// (audio_test_server), reset for each test.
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
  // Forgets the requests seen and ends the hanging routes, as a new server would.
  void reset();
  // The body the audio routes send.
  static const std::string& audio_bytes();

  struct Impl;

 private:
  Scheme scheme_;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};

}  // namespace miraq::test
