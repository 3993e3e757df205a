// The download tests' HTTP and HTTPS servers in a process of their own, for the Windows tests
// under Wine. A third, plain server lets those tests read and reset what each one saw:
//   GET /seen/http, /seen/https    the requests as JSON: [{"path", "headers": [[name, value]]}]
//   POST /reset/http, /reset/https  a fresh start, as a new server would be
// Prints "<control port> <http port> <https port> <certificate file>" once all three listen, and
// runs until it is killed.
#include <httplib.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "support/http_server.hpp"

int main() {
  using miraq::test::AudioServer;
  AudioServer http(AudioServer::Scheme::http);
  AudioServer https(AudioServer::Scheme::https);
  const auto pick = [&](const std::string& name) -> AudioServer& {
    return name == "https" ? https : http;
  };
  httplib::Server control;
  control.Get(R"(/seen/(https?))", [&](const httplib::Request& req, httplib::Response& res) {
    nlohmann::json seen = nlohmann::json::array();
    for (const auto& request : pick(req.matches[1]).requests()) {
      nlohmann::json headers = nlohmann::json::array();
      for (const auto& [name, value] : request.headers) headers.push_back({name, value});
      seen.push_back({{"path", request.path}, {"headers", headers}});
    }
    res.set_content(seen.dump(), "application/json");
  });
  control.Post(R"(/reset/(https?))", [&](const httplib::Request& req, httplib::Response& res) {
    pick(req.matches[1]).reset();
    res.set_content("reset", "text/plain");
  });
  const int port = control.bind_to_any_port("127.0.0.1");
  if (port <= 0) return 1;
  std::printf("%d %d %d %s\n", port, http.port(), https.port(),
              miraq::test::TestCertificate::get().cert.c_str());
  std::fflush(stdout);
  control.listen_after_bind();
  return 0;
}
