// The Windows side of the download tests' servers: they run natively in audio_test_server (started
// by tools/run-win-tests.sh, which names its ports in MIRAQ_TEST_AUDIO_SERVERS), and each
// AudioServer here resets its server and reads back what it saw over the helper's control port.
#include <winsock2.h>
#include <ws2tcpip.h>

#include <cstdlib>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "support/http_server.hpp"

namespace miraq::test {

namespace {

// Where the native helper listens and where its certificate lies, as seen from this process.
struct Helper {
  int control = 0;
  int http = 0;
  int https = 0;
  std::filesystem::path cert;
};

// The variable holds four fields parted by blanks: the control, HTTP and HTTPS ports, then the
// certificate's path. For example, "9000 9001 9002 /tmp/t/cert.pem" gives those three ports and
// Z:\tmp\t\cert.pem. The first successful call fixes the result and starts Winsock for the
// process; a call that throws leaves nothing stored, so the next one tries again.
const Helper& helper() {
  static const Helper found = [] {
    const char* ports = std::getenv("MIRAQ_TEST_AUDIO_SERVERS");
    if (ports == nullptr) {
      throw std::runtime_error("MIRAQ_TEST_AUDIO_SERVERS is not set: run tools/run-win-tests.sh");
    }
    Helper h;
    std::string unix_cert;
    std::istringstream(ports) >> h.control >> h.http >> h.https >> unix_cert;
    // Wine shows the build machine's root as drive Z:.
    std::string cert = "Z:" + unix_cert;
    for (char& c : cert) c = c == '/' ? '\\' : c;
    h.cert = cert;
    WSADATA data{};
    WSAStartup(MAKEWORD(2, 2), &data);
    return h;
  }();
  return found;
}

// One HTTP/1.0 exchange with the helper's control server; answers the body.
std::string control(const std::string& method, const std::string& path) {
  // Winsock must be running by now. The AudioServer constructor sees to that by asking helper()
  // for a port before it calls reset().
  const SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  if (s == INVALID_SOCKET) throw std::runtime_error("socket failed");
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(static_cast<u_short>(helper().control));
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(s, reinterpret_cast<const sockaddr*>(&to), sizeof(to)) != 0) {  // NOLINT: sockets
    closesocket(s);
    throw std::runtime_error("the audio test server does not answer");
  }
  const std::string request =
      method + " " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\n\r\n";
  send(s, request.data(), static_cast<int>(request.size()), 0);
  std::string answer;
  char buffer[4096];
  // No length is read from the answer: under HTTP/1.0 the server closing the connection marks the
  // end, which recv reports as 0.
  for (int n = 0; (n = recv(s, buffer, sizeof(buffer), 0)) > 0;) answer.append(buffer, n);
  closesocket(s);
  const auto body = answer.find("\r\n\r\n");
  if (answer.rfind("HTTP/1.", 0) != 0 || body == std::string::npos) {
    throw std::runtime_error("the audio test server's answer is garbled");
  }
  return answer.substr(body + 4);
}

const char* name_of(AudioServer::Scheme scheme) {
  return scheme == AudioServer::Scheme::https ? "https" : "http";
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  // Names that differ only in case compare as equal keys, so looking up "range" in SeenHeaders
  // also finds "Range".
  return _stricmp(a.c_str(), b.c_str()) < 0;
}

// Empty, but it has to be a complete type before the destructor below, where unique_ptr needs to
// delete it. impl_ stays null here.
struct AudioServer::Impl {};

const TestCertificate& TestCertificate::get() {
  static const TestCertificate made = [] {
    // The key path stays empty, as no server runs in this process.
    TestCertificate c;
    c.cert = helper().cert;
    c.dir = c.cert.parent_path();
    return c;
  }();
  return made;
}

// Objects of the same scheme share one helper server, so making a second one clears the requests
// the first could have read.
AudioServer::AudioServer(Scheme scheme) : scheme_(scheme) {
  port_ = scheme == Scheme::https ? helper().https : helper().http;
  reset();
}

AudioServer::~AudioServer() = default;

std::string AudioServer::url(const std::string& path) const {
  return std::string(name_of(scheme_)) + "://127.0.0.1:" + std::to_string(port_) + path;
}

// The helper answers with a JSON array of requests, each holding a path and a list of name and
// value pairs. Going into a multimap, a header sent twice is kept twice. A missing field makes
// at() throw, which fails the test.
std::vector<SeenRequest> AudioServer::requests() const {
  std::vector<SeenRequest> seen;
  for (const auto& request :
       nlohmann::json::parse(control("GET", std::string("/seen/") + name_of(scheme_)))) {
    SeenRequest r{request.at("path").get<std::string>(), {}};
    for (const auto& header : request.at("headers")) {
      r.headers.emplace(header.at(0).get<std::string>(), header.at(1).get<std::string>());
    }
    seen.push_back(std::move(r));
  }
  return seen;
}

void AudioServer::reset() { control("POST", std::string("/reset/") + name_of(scheme_)); }

}  // namespace miraq::test
