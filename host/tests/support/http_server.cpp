/*
 * Runs a local HTTP or HTTPS server on a thread of its own, with routes that answer well,
 * redirect, refuse, stall or cut the body short. Each route first records its request, and
 * `requests()` hands out a copy of that log. Handlers run on the library's threads, so the log,
 * the counters and the closing flag share one mutex; the condition variable wakes waiting routes
 * when the server is reset or torn down. HTTPS servers share one certificate, made by the openssl
 * command on first use.
 */
#include "support/http_server.hpp"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace miraq::test {

namespace fs = std::filesystem;

const TestCertificate& TestCertificate::get() {
  // Made once per process, even when threads ask together. If a step throws, the static stays
  // unset and the next call tries again.
  static const TestCertificate made = [] {
    TestCertificate c;
    // mkdtemp writes the real folder name over the X's, so it needs a writable string, and
    // `pattern` holds the final path afterwards.
    std::string pattern = (fs::temp_directory_path() / "miraq-cert-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    c.dir = pattern;
    c.cert = c.dir / "cert.pem";
    c.key = c.dir / "key.pem";
    // -nodes leaves the key without a passphrase, so nothing prompts for one. The subjectAltName
    // names the IP address because clients match the address in the URL against it. Error output
    // is dropped, so a failure shows only in the exit status.
    const std::string command =
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
        " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
        c.key.string() + "' -out '" + c.cert.string() + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl req failed");
    return c;
  }();
  return made;
}

// Orders strings without regard to letter case, so "Range" and "range" count as the same key.
bool NoCaseLess::operator()(const std::string& a, const std::string& b) const {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // The casts matter: tolower is undefined for a negative char other than EOF.
    return std::tolower(static_cast<unsigned char>(x)) <
           std::tolower(static_cast<unsigned char>(y));
  });
}

struct AudioServer::Impl {
  void routes();
  void record(const httplib::Request& request);
  // Waits until the server is torn down or reset, or `limit` passes; for routes that must hang.
  void hang(std::chrono::milliseconds limit);

  std::unique_ptr<httplib::Server> server_;
  std::thread thread_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  // Set under the lock by the destructor, so waiting routes end before their limit.
  bool closing_ = false;
  // Raised by each reset. A hanging route compares it with the value it saw on entry, so a reset
  // ends the wait without a flag that someone would have to clear again.
  unsigned generation_ = 0;
  // Counts requests to /pair since the start or the last reset. It does not go down when one is
  // answered, so after a pair a single request is served at once until `reset()`.
  int pair_arrivals_ = 0;
  std::vector<SeenRequest> requests_;
};

AudioServer::AudioServer(Scheme scheme) : scheme_(scheme), impl_(std::make_unique<Impl>()) {
  auto& server = impl_->server_;
  if (scheme == Scheme::https) {
    const auto& cert = TestCertificate::get();
    server = std::make_unique<httplib::SSLServer>(cert.cert.c_str(), cert.key.c_str());
  } else {
    server = std::make_unique<httplib::Server>();
  }
  // The routes are in place before the port is bound and the thread starts, so no request can meet
  // a server without them.
  impl_->routes();
  // The system picks a free port, so several servers can run side by side; `url()` builds on the
  // number kept here.
  port_ = server->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("could not bind a test port");
  // The constructor returns only once the server reports that it runs, so a quick destructor
  // cannot call stop() before the loop has begun.
  impl_->thread_ = std::thread([this] { impl_->server_->listen_after_bind(); });
  while (!server->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// The order matters: the flag is set and the waiters are woken before stop(), since a route still
// in `hang()` could hold up the join for as long as 20 seconds. The join comes last, so the thread
// no longer uses `impl_` when it is freed.
AudioServer::~AudioServer() {
  {
    const std::lock_guard lock(impl_->mutex_);
    impl_->closing_ = true;
  }
  impl_->changed_.notify_all();
  impl_->server_->stop();
  impl_->thread_.join();
}

std::string AudioServer::url(const std::string& path) const {
  return std::string(scheme_ == Scheme::https ? "https" : "http") +
         "://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<SeenRequest> AudioServer::requests() const {
  const std::lock_guard lock(impl_->mutex_);
  return impl_->requests_;
}

// Clears the log and the pair count and releases hanging routes, while the port and the thread
// stay, so URLs given out earlier still work.
void AudioServer::reset() {
  {
    const std::lock_guard lock(impl_->mutex_);
    impl_->requests_.clear();
    impl_->pair_arrivals_ = 0;
    ++impl_->generation_;
  }
  impl_->changed_.notify_all();
}

// Takes the mutex itself, so a handler must not hold it when calling this. Path and headers are
// copied because the request does not outlive the handler.
void AudioServer::Impl::record(const httplib::Request& request) {
  const std::lock_guard lock(mutex_);
  requests_.push_back({request.path, SeenHeaders(request.headers.begin(), request.headers.end())});
}

// Notes the generation on entry, so only a later reset ends the wait. wait_for releases the mutex
// meanwhile, and other handlers can go on recording.
void AudioServer::Impl::hang(std::chrono::milliseconds limit) {
  std::unique_lock lock(mutex_);
  const unsigned started = generation_;
  changed_.wait_for(lock, limit, [this, started] { return closing_ || generation_ != started; });
}

void AudioServer::Impl::routes() {
  auto& s = *server_;
  s.Get("/audio.mp3", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content(audio_bytes(), "audio/mpeg");
  });
  s.Get("/empty", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.status = 200;
    res.set_content("", "audio/mpeg");
  });
  s.Get(R"(/status/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.status = std::stoi(req.matches[1]);
    res.set_content("error page", "text/plain");
  });
  // /redirect/N answers N redirects in a row before the audio.
  s.Get(R"(/redirect/(\d+))", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    const int left = std::stoi(req.matches[1]);
    // /redirect/3 leads to /redirect/2, then /redirect/1, then /audio.mp3, which makes three
    // redirects. 0 behaves like 1.
    res.set_redirect(left <= 1 ? "/audio.mp3" : "/redirect/" + std::to_string(left - 1), 302);
  });
  s.Get("/redirect-nowhere", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.status = 302;
    res.set_header("Location", "");
    res.set_content("no target", "text/plain");
  });
  s.Get("/auth", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // "reader:s3cret" in Basic form.
    if (req.get_header_value("Authorization") == "Basic cmVhZGVyOnMzY3JldA==") {
      res.set_content(audio_bytes(), "audio/mpeg");
    } else {
      res.status = 401;
    }
  });
  s.Get("/drop-mid-body", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // Announces 1000 bytes and sends 400. The provider is then called again at offset 400 and
    // returns false, so the client is left 600 bytes short.
    res.set_content_provider(1000, "audio/mpeg",
                             [](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
                               if (offset > 0) return false;  // closes the connection
                               sink.write(audio_bytes().data(), 400);
                               return true;
                             });
  });
  // Claims a petabyte, sends a few bytes and closes: the claim must not be trusted for memory.
  s.Get("/huge-length", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content_provider(std::size_t{1} << 50U, "audio/mpeg",
                             [](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
                               if (offset > 0) return false;
                               sink.write(audio_bytes().data(), 400);
                               return true;
                             });
  });
  s.Get("/no-head", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // The library sends the status line and headers only after the handler returns, so the client
    // gets nothing at all during this wait.
    hang(std::chrono::seconds(20));
    res.set_content("too late", "text/plain");
  });
  s.Get("/stall-body", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    res.set_content_provider(1000, "audio/mpeg",
                             [this](size_t offset, size_t /*length*/, httplib::DataSink& sink) {
                               // The first call, at offset 0, sends 100 of the 1000 bytes; the
                               // next one, at offset 100, hangs. The client thus sees good headers
                               // and the start of a body, then silence.
                               if (offset > 0) {
                                 hang(std::chrono::seconds(20));
                                 return false;
                               }
                               sink.write(audio_bytes().data(), 100);
                               return true;
                             });
  });
  // Answers only once two requests are in flight together, so two sequential downloads fail.
  s.Get("/pair", [this](const httplib::Request& req, httplib::Response& res) {
    record(req);
    // Locked only after `record()` has returned, as that takes the same non-recursive mutex.
    std::unique_lock lock(mutex_);
    ++pair_arrivals_;
    changed_.notify_all();
    // Waiting releases the mutex, so the second request can raise the count and wake the first. A
    // request that stays alone for ten seconds gets 503.
    const bool together = changed_.wait_for(lock, std::chrono::seconds(10),
                                            [this] { return pair_arrivals_ >= 2 || closing_; });
    // The wait also ends with true on teardown, so `closing_` is checked again to keep that from
    // counting as a pair.
    const bool served = together && !closing_;
    lock.unlock();
    if (served) {
      res.set_content(audio_bytes(), "audio/mpeg");
    } else {
      res.status = 503;
    }
  });
}

}  // namespace miraq::test
