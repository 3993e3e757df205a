/*
 * Builds, once per process, the fixed audio body of 200,000 bytes that the test server's routes
 * send.
 */
#include "support/http_server.hpp"

namespace miraq::test {

const std::string& AudioServer::audio_bytes() {
  static const std::string bytes = [] {
    std::string b = "ID3";
    // 131 is odd, so the pattern goes through all 256 byte values before it repeats.
    for (int i = 0; b.size() < 200'000; ++i) b.push_back(static_cast<char>((i * 131 + 7) % 256));
    return b;
  }();
  return bytes;
}

}  // namespace miraq::test
