// Audio downloads through WinHTTP: the system's TLS stack and certificate store. The behaviour and
// texts match the libcurl client of the other platforms; redirects are followed here, not by
// WinHTTP, so the limit and the credentials rule are the same.
#include <windows.h>
// After windows.h, which they need.
#include <wincrypt.h>
#include <winhttp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cwchar>
#include <fstream>
#include <new>
#include <optional>
#include <sstream>
#include <string_view>

#include "net/audio_fetch.hpp"
#include "net/http_status.hpp"
#include "platform/win/url_parts.hpp"
#include "platform/win/win_text.hpp"

namespace miraq::net {

namespace {

using Clock = std::chrono::steady_clock;

// Ten redirects mean up to eleven requests: run() counts from 0 and fails when the answer at count
// 10 redirects again. The error text there spells the number out, so change both together.
constexpr int max_redirects = 10;
// The size of the stack buffer in read_body() and so the most that one read asks for.
constexpr std::size_t read_chunk = std::size_t{64} * 1024;
// A server's Content-Length is only a hint: never reserve more than this up front.
constexpr std::uint64_t max_reserve = 64ULL * 1024 * 1024;

// Owns the session or a connection. Request does not use it, because a request must also wait for
// its last report after closing.
struct InternetHandle {
  HINTERNET h = nullptr;
  InternetHandle() = default;
  explicit InternetHandle(HINTERNET value) : h(value) {}
  InternetHandle(const InternetHandle&) = delete;
  InternetHandle& operator=(const InternetHandle&) = delete;
  ~InternetHandle() {
    if (h != nullptr) WinHttpCloseHandle(h);
  }
};

// What the WinHTTP worker threads report for one request. It lives until WinHTTP says the request
// handle is closing, so a late report never touches freed memory.
struct Progress {
  // Auto-reset: a successful wait clears it, so the next step starts unsignalled. One step is
  // pending at a time, which is why a single event and plain fields are enough.
  HANDLE signal = CreateEventW(nullptr, FALSE, FALSE, nullptr);
  // Manual-reset, set once by the closing report and waited for in ~Request.
  HANDLE closed = CreateEventW(nullptr, TRUE, FALSE, nullptr);
  DWORD available = 0;
  DWORD read = 0;
  DWORD error = 0;
  Progress() = default;
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;
  ~Progress() {
    CloseHandle(signal);
    CloseHandle(closed);
  }
};

// Called by WinHTTP on its own threads. Results are stored before the event is set, so the waiting
// thread finds them in place when it wakes.
void CALLBACK on_status(HINTERNET /*handle*/, DWORD_PTR context, DWORD status, LPVOID info,
                        DWORD length) {
  auto* p = reinterpret_cast<Progress*>(context);  // NOLINT: WinHTTP hands our pointer back
  if (p == nullptr) return;
  switch (status) {
    case WINHTTP_CALLBACK_STATUS_SENDREQUEST_COMPLETE:
    case WINHTTP_CALLBACK_STATUS_HEADERS_AVAILABLE:
      SetEvent(p->signal);
      break;
    case WINHTTP_CALLBACK_STATUS_DATA_AVAILABLE:
      p->available = *static_cast<DWORD*>(info);
      SetEvent(p->signal);
      break;
    case WINHTTP_CALLBACK_STATUS_READ_COMPLETE:
      // For this report `length` is the number of bytes read; zero means the body has ended.
      p->read = length;
      SetEvent(p->signal);
      break;
    case WINHTTP_CALLBACK_STATUS_REQUEST_ERROR:
      p->error = static_cast<WINHTTP_ASYNC_RESULT*>(info)->dwError;
      // step() takes zero for success, so a failure without a code gets a general one.
      if (p->error == 0) p->error = ERROR_WINHTTP_INTERNAL_ERROR;
      SetEvent(p->signal);
      break;
    case WINHTTP_CALLBACK_STATUS_HANDLE_CLOSING:
      SetEvent(p->closed);
      break;
    default:
      break;
  }
}

enum class Waited { done, stopped, timed_out };

// Waits for the next report, looking at `stop` and the deadline every few milliseconds.
Waited wait_for(Progress& p, Clock::time_point deadline, const std::atomic<bool>& stop) {
  while (true) {
    // Looked at before the deadline, so a stop wins when both have come.
    if (stop.load()) return Waited::stopped;
    const auto now = Clock::now();
    if (now >= deadline) return Waited::timed_out;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    // At least 1 ms, so that a remainder rounded down to 0 does not become a busy loop; at most 50
    // ms, so that `stop` is noticed soon. With 120 ms left the waits are about 50, 50 and 20 ms.
    const auto slice = static_cast<DWORD>(std::clamp<std::int64_t>(left.count(), 1, 50));
    if (WaitForSingleObject(p.signal, slice) == WAIT_OBJECT_0) return Waited::done;
  }
}

// Whole seconds are shortened: 30000 ms gives "30 s", while 1500 ms stays "1500 ms".
std::string seconds_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

// The DER bytes of the first certificate in a PEM file.
std::optional<std::string> pinned_certificate(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream pem;
  pem << in.rdbuf();
  const std::string text = pem.str();
  DWORD size = 0;
  // Called twice: without a buffer to learn the size, then to decode into a string of that size.
  if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()),
                            CRYPT_STRING_BASE64HEADER, nullptr, &size, nullptr, nullptr)) {
    return std::nullopt;
  }
  std::string der(size, '\0');
  if (!CryptStringToBinaryA(text.c_str(), static_cast<DWORD>(text.size()),
                            CRYPT_STRING_BASE64HEADER,
                            reinterpret_cast<BYTE*>(der.data()),  // NOLINT: raw bytes
                            &size, nullptr, nullptr)) {
    return std::nullopt;
  }
  der.resize(size);
  return der;
}

// Compares the certificate the server presented with `der` byte for byte. A failed query counts as
// a mismatch, so the caller refuses the connection.
bool server_certificate_is(HINTERNET request, const std::string& der) {
  PCCERT_CONTEXT cert = nullptr;
  DWORD size = sizeof(cert);  // NOLINT(bugprone-sizeof-expression): the option is a pointer
  if (!WinHttpQueryOption(request, WINHTTP_OPTION_SERVER_CERT_CONTEXT, &cert, &size) ||
      cert == nullptr) {
    return false;
  }
  const auto* encoded = reinterpret_cast<const char*>(cert->pbCertEncoded);  // NOLINT: bytes
  const bool same =
      cert->cbCertEncoded == der.size() && std::equal(der.begin(), der.end(), encoded);
  // The query hands over a certificate context of our own, which has to be freed on this path
  // whatever the comparison gave.
  CertFreeCertificateContext(cert);
  return same;
}

// Reads one response header as text, or nothing when the answer does not have it.
std::optional<std::wstring> header(HINTERNET request, DWORD which) {
  DWORD size = 0;
  WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, nullptr, &size,
                      WINHTTP_NO_HEADER_INDEX);
  // The call without a buffer is meant to fail with this code and report the size needed; another
  // code, such as the one for an absent header, ends the search.
  if (GetLastError() != ERROR_INSUFFICIENT_BUFFER) return std::nullopt;
  std::wstring value(size / sizeof(wchar_t), L'\0');
  if (!WinHttpQueryHeaders(request, which, WINHTTP_HEADER_NAME_BY_INDEX, value.data(), &size,
                           WINHTTP_NO_HEADER_INDEX)) {
    return std::nullopt;
  }
  // Sizes are in bytes, and the first one includes the terminator while the second does not. A
  // three-letter value asks for 8 bytes, giving 4 characters, and then reports 6, which trims it
  // to 3.
  value.resize(size / sizeof(wchar_t));
  return value;
}

// Reads the thread's last error, so it has to be called straight after the call that failed.
Error client_error() { return Error{"HTTP client error: " + platform::last_error_text()}; }
Error request_failed(const std::string& why) { return Error{"Audio request failed: " + why}; }
Error read_failed(const std::string& why) { return Error{"Reading audio bytes failed: " + why}; }

// One request of the chain. Its steps run asynchronously and report through wait().
class Request {
 public:
  Request() : progress_(new Progress) {}
  Request(const Request&) = delete;
  Request& operator=(const Request&) = delete;
  ~Request() {
    // Without a handle no report can come, so there is nothing to wait for.
    if (handle_ == nullptr) {
      delete progress_;
      return;
    }
    // Closing cancels what is pending; the reports end once WinHTTP says the handle is closing.
    WinHttpCloseHandle(handle_);
    if (WaitForSingleObject(progress_->closed, 10'000) == WAIT_OBJECT_0) delete progress_;
    // else a report may still come, so its memory is left to it.
  }

  // Creates and configures the request without sending anything. The settings have to be in place
  // before send(), and a failure part way leaves the handle to the destructor.
  Status open(HINTERNET connection, const platform::UrlParts& url, const std::string& authorization,
              bool pin) {
    const wchar_t* accept[] = {L"*/*", nullptr};
    // The path is sent as the URL gave it; WinHTTP must not escape it a second time.
    const DWORD flags = (url.secure ? WINHTTP_FLAG_SECURE : 0) | WINHTTP_FLAG_ESCAPE_DISABLE;
    handle_ = WinHttpOpenRequest(connection, L"GET", url.path.c_str(), nullptr, WINHTTP_NO_REFERER,
                                 accept, flags);
    if (handle_ == nullptr) return client_error();
    auto context = reinterpret_cast<DWORD_PTR>(progress_);  // NOLINT: handed back to on_status
    // A redirect then arrives as an ordinary 3xx answer, which run() follows itself.
    DWORD policy = WINHTTP_OPTION_REDIRECT_POLICY_NEVER;
    // With authentication off, a 401 comes back as a plain status, and the header added below is
    // the one way credentials are sent.
    DWORD features = WINHTTP_DISABLE_COOKIES | WINHTTP_DISABLE_AUTHENTICATION;
    if (!WinHttpSetOption(handle_, WINHTTP_OPTION_CONTEXT_VALUE, &context, sizeof(context)) ||
        !WinHttpSetOption(handle_, WINHTTP_OPTION_REDIRECT_POLICY, &policy, sizeof(policy)) ||
        !WinHttpSetOption(handle_, WINHTTP_OPTION_DISABLE_FEATURE, &features, sizeof(features))) {
      return client_error();
    }
    if (pin && url.secure) {
      // The given certificate is trusted by its bytes alone, checked once the head has come.
      DWORD security = SECURITY_FLAG_IGNORE_UNKNOWN_CA | SECURITY_FLAG_IGNORE_CERT_CN_INVALID;
      // Just the unknown issuer and the host name are excused; other faults, such as an expired
      // certificate, still fail the request.
      if (!WinHttpSetOption(handle_, WINHTTP_OPTION_SECURITY_FLAGS, &security, sizeof(security))) {
        return client_error();
      }
    }
    if (!authorization.empty()) {
      const std::wstring line = platform::utf8_to_utf16("Authorization: " + authorization);
      if (!WinHttpAddRequestHeaders(handle_, line.c_str(), static_cast<DWORD>(line.size()),
                                    WINHTTP_ADDREQ_FLAG_ADD)) {
        return client_error();
      }
    }
    // The handle notifications are needed as well as the completions: they bring the closing
    // report that ~Request waits for.
    if (WinHttpSetStatusCallback(
            handle_, &on_status,
            WINHTTP_CALLBACK_FLAG_ALL_COMPLETIONS | WINHTTP_CALLBACK_FLAG_HANDLES,
            0) == WINHTTP_INVALID_STATUS_CALLBACK) {
      return client_error();
    }
    return ok_status();
  }

  // This and the next three start a step. True means it was started, not that it worked; call
  // wait() and then look at error() before starting another.
  bool send() {
    return WinHttpSendRequest(handle_, WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0,
                              0, reinterpret_cast<DWORD_PTR>(progress_)) != FALSE;  // NOLINT
  }
  bool receive() { return WinHttpReceiveResponse(handle_, nullptr) != FALSE; }
  bool query_data() { return WinHttpQueryDataAvailable(handle_, nullptr) != FALSE; }
  bool read(char* into, DWORD size) {
    // The count pointer is null because in asynchronous mode the count comes with the report,
    // through bytes_read().
    return WinHttpReadData(handle_, into, size, nullptr) != FALSE;
  }
  Waited wait(Clock::time_point deadline, const std::atomic<bool>& stop) {
    return wait_for(*progress_, deadline, stop);
  }
  // These values belong to the latest report, so they mean something after wait() has returned
  // done.
  [[nodiscard]] DWORD error() const { return progress_->error; }
  [[nodiscard]] DWORD available() const { return progress_->available; }
  [[nodiscard]] DWORD bytes_read() const { return progress_->read; }
  [[nodiscard]] HINTERNET handle() const { return handle_; }

 private:
  HINTERNET handle_ = nullptr;
  Progress* progress_;
};

// One download from first request to last byte. run() opens a request for each hop, read_head()
// and read_body() drive its steps, and step() turns every wait into success or an error text. The
// head deadline is fixed at construction, so all redirects share it, and an object serves for one
// run.
class Fetch {
 public:
  Fetch(const DownloadSettings& settings, const std::atomic<bool>& stop)
      : settings_(settings), stop_(stop), head_deadline_(Clock::now() + settings.head_timeout) {}

  Result<std::string> run(const std::string& url) {
    // No user agent name: WinHTTP then sends no User-Agent header.
    session_.h = WinHttpOpen(nullptr, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                             WINHTTP_NO_PROXY_BYPASS, WINHTTP_FLAG_ASYNC);
    if (session_.h == nullptr) return client_error();
    WinHttpSetTimeouts(session_.h, 0, 0, 0, 0);  // the deadlines here are the only limits
    if (!settings_.ca_file.empty()) {
      pinned_ = pinned_certificate(settings_.ca_file);
      // A certificate file that was asked for but cannot be used ends the download; falling back
      // to the system's store would drop the pin unnoticed.
      if (!pinned_) return Error{"HTTP client error: the trusted certificate file is unreadable"};
    }

    auto first = platform::parse_url(platform::utf8_to_utf16(url));
    if (!first) return request_failed(first.error().message);
    // Origin and credentials are taken before `first` is moved from, and stay those of the
    // original URL while `target` changes with each redirect.
    const std::wstring auth_origin = first->origin();
    const std::string authorization = first->credentials.empty()
                                          ? std::string()
                                          : "Basic " + platform::base64(first->credentials);
    platform::UrlParts target = std::move(*first);
    for (int redirects = 0;; ++redirects) {
      // Declared before `request` so that it is destroyed after it: in each turn the request
      // closes and gives its last report before its connection goes.
      InternetHandle connection(WinHttpConnect(session_.h, target.host.c_str(), target.port, 0));
      if (connection.h == nullptr) return request_failed(platform::last_error_text());
      Request request;
      // Credentials from the URL go to its own origin only, never to another host redirected to.
      if (auto opened = request.open(connection.h, target,
                                     target.origin() == auth_origin ? authorization : "",
                                     pinned_.has_value());
          !opened) {
        return opened.error();
      }
      if (auto head = read_head(request); !head) return head.error();
      // Comes before the status, the redirect target or the body is used, and again on each https
      // hop, so an answer with the wrong certificate has no effect.
      if (pinned_ && target.secure && !server_certificate_is(request.handle(), *pinned_)) {
        return request_failed("the server's certificate is not the trusted one");
      }
      DWORD status = 0;
      DWORD size = sizeof(status);
      if (!WinHttpQueryHeaders(
              request.handle(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
              WINHTTP_HEADER_NAME_BY_INDEX, &status, &size, WINHTTP_NO_HEADER_INDEX)) {
        return request_failed(platform::last_error_text());
      }
      const auto location = header(request.handle(), WINHTTP_QUERY_LOCATION);
      // A 3xx without a usable Location falls through to the status check below and is reported as
      // an HTTP error.
      if (status >= 300 && status < 400 && location && !location->empty()) {
        if (redirects == max_redirects) return request_failed("Maximum (10) redirects followed");
        // Location may be relative, so it is resolved against the hop that sent it, not against
        // the first URL.
        auto next = platform::parse_url(platform::resolve_url(target, *location));
        if (!next) return request_failed(next.error().message);
        target = std::move(*next);
        continue;
      }
      if (status < 200 || status > 299) {
        return Error{"Audio download returned HTTP " + status_line_text(static_cast<long>(status))};
      }
      return read_body(request);
    }
  }

 private:
  // Sending and receiving are separate steps, each with its own report, and both count against the
  // one head deadline.
  Status read_head(Request& request) {
    if (!request.send()) return request_failed(platform::last_error_text());
    if (auto sent = step(request, head_deadline_, false); !sent) return sent.error();
    if (!request.receive()) return request_failed(platform::last_error_text());
    return step(request, head_deadline_, false);
  }

  Result<std::string> read_body(Request& request) {
    // Starts once the final head is in and covers the whole body, so a server that trickles bytes
    // cannot prolong the download by staying active.
    const auto body_deadline = Clock::now() + settings_.body_timeout;
    std::optional<std::uint64_t> length;
    if (const auto value = header(request.handle(), WINHTTP_QUERY_CONTENT_LENGTH)) {
      length = std::wcstoull(value->c_str(), nullptr, 10);
    }
    std::string body;
    try {
      // An announced 200 MiB reserves 64 MiB, and append() grows the rest as bytes really arrive.
      if (length) body.reserve(static_cast<std::size_t>(std::min(*length, max_reserve)));
      std::array<char, read_chunk> chunk{};
      while (true) {
        if (!request.query_data()) return read_failed(platform::last_error_text());
        if (auto got = step(request, body_deadline, true); !got) return got.error();
        // Zero bytes available is how WinHTTP marks the end of the body.
        if (request.available() == 0) break;
        // With 100000 bytes available this reads up to 65536, and the next turn asks again for
        // what remains.
        const DWORD want = std::min<DWORD>(request.available(), read_chunk);
        if (!request.read(chunk.data(), want)) return read_failed(platform::last_error_text());
        if (auto got = step(request, body_deadline, true); !got) return got.error();
        if (request.bytes_read() == 0) break;
        body.append(chunk.data(), request.bytes_read());
      }
    } catch (const std::bad_alloc&) {
      return read_failed("not enough memory for the audio file");
    }
    // WinHTTP reports a connection closed early as a clean end; the announced length tells.
    if (length && body.size() < *length) {
      return read_failed("the connection closed before the whole body arrived");
    }
    return body;
  }

  // Waits for the step just started and turns its outcome into the texts of its phase.
  Status step(Request& request, Clock::time_point deadline, bool in_body) {
    switch (request.wait(deadline, stop_)) {
      case Waited::stopped:
        // A stop gives this same text in both phases, also while the body is being read.
        return request_failed("stopped");
      case Waited::timed_out:
        if (in_body) {
          return read_failed("the body did not arrive within " +
                             seconds_text(settings_.body_timeout));
        }
        return request_failed("no response head within " + seconds_text(settings_.head_timeout));
      case Waited::done:
        break;
    }
    // The wait also ends as done when WinHTTP reports a failure, so the error code has to be
    // checked before the result is used.
    if (request.error() != 0) {
      const std::string why = platform::windows_error_text(request.error());
      return in_body ? read_failed(why) : request_failed(why);
    }
    return ok_status();
  }

  // Both references are borrowed from the caller and must outlive this object.
  const DownloadSettings& settings_;
  const std::atomic<bool>& stop_;
  Clock::time_point head_deadline_;
  std::optional<std::string> pinned_;
  // A member, so it outlives the connections and requests, which are local to run().
  InternetHandle session_;
};

}  // namespace

HttpClientGlobal::HttpClientGlobal() = default;
// WinHTTP has no process-wide state to give back.
HttpClientGlobal::~HttpClientGlobal() {}

// Blocks the calling thread until the download ends. Another thread may set `stop`, which the
// current wait notices within about 50 ms.
Result<std::string> fetch_audio(const std::string& url, const DownloadSettings& settings,
                                const std::atomic<bool>& stop) {
  return Fetch(settings, stop).run(url);
}

}  // namespace miraq::net
