/*
 * Downloads one URL into memory with a blocking libcurl transfer. The callbacks and fetch_audio
 * share one Transfer: the header callback finds the final response head, the body callback
 * collects bytes, and the progress callback checks the stop flag and the time limits. A callback
 * that ends the transfer first notes its reason in the Transfer, because libcurl's own result code
 * would not tell these cases apart. After the transfer, fetch_audio turns that reason, or
 * libcurl's error, into the message.
 */
#include "net/audio_fetch.hpp"

#include <curl/curl.h>

#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <string_view>

#include "net/http_status.hpp"

namespace miraq::net {

namespace {

using Clock = std::chrono::steady_clock;
using CurlEasy = std::unique_ptr<CURL, decltype(&curl_easy_cleanup)>;
using CurlHeaders = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// Why one of our callbacks ended the transfer; none means that libcurl ended it itself.
enum class Abort { none, head_timeout, body_timeout, stopped, bad_status, out_of_memory };

// State of a single transfer. The callbacks run inside curl_easy_perform on the calling thread, so
// only the stop flag, which other threads may raise, has to be atomic.
struct Transfer {
  CURL* curl = nullptr;
  const DownloadSettings* settings = nullptr;
  const std::atomic<bool>* stop = nullptr;
  // Set once and not reset by a redirect, so the whole chain shares the head limit: with 30 s, a
  // redirect that takes 20 s leaves 10 s for the rest.
  Clock::time_point started = Clock::now();
  Clock::time_point body_started;
  bool in_body = false;
  bool has_location = false;
  long status = 0;
  Abort abort = Abort::none;
  std::string body;
};

// Header names are case-insensitive, so "Location:" and "location:" must both match. Only ASCII
// letters are folded, whatever the locale.
bool starts_with_nocase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    const auto lower = [](char c) {
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c;
    };
    if (lower(text[i]) != lower(prefix[i])) return false;
  }
  return true;
}

// Tells the end of the final response head from the heads of interim and redirect responses, so
// that the body's time limit starts there and a failing status stops the transfer before its body.
size_t on_header(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  const std::string_view line(data, size * count);
  if (starts_with_nocase(line, "HTTP/")) {
    // A status line opens a new head; without this reset, the Location of an earlier redirect
    // would still count for the final response.
    t.has_location = false;
  } else if (starts_with_nocase(line, "location:")) {
    t.has_location = true;
  } else if (line == "\r\n" || line == "\n") {
    long code = 0;
    curl_easy_getinfo(t.curl, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 100 && code < 200) return size * count;  // interim, another head follows
    if (code >= 300 && code < 400 && t.has_location) return size * count;  // followed
    // A 302 with a Location has returned above, while a 302 without one gets here and is treated
    // as a failing status.
    t.status = code;
    if (code < 200 || code > 299) {
      t.abort = Abort::bad_status;
      // A count other than the one handed in makes libcurl end the transfer.
      return 0;
    }
    t.in_body = true;
    t.body_started = Clock::now();
    curl_off_t length = -1;
    if (curl_easy_getinfo(t.curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK &&
        length > 0) {
      // Only a hint from the server: a length too large to reserve is no reason to fail, and
      // nothing may throw through libcurl.
      try {
        t.body.reserve(static_cast<std::size_t>(length));
      } catch (const std::exception&) {  // NOLINT(bugprone-empty-catch): the body grows instead
      }
    }
  }
  return size * count;
}

// Appends each chunk as it comes. An exception must not pass through libcurl's C code, so running
// out of memory becomes a noted reason and a short count.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto& t = *static_cast<Transfer*>(user);
  try {
    t.body.append(data, size * count);
  } catch (const std::exception&) {
    t.abort = Abort::out_of_memory;
    return 0;
  }
  return size * count;
}

// libcurl calls this at least about once a second, also while no bytes arrive.
int on_progress(void* user, curl_off_t /*dltotal*/, curl_off_t /*dlnow*/, curl_off_t /*ultotal*/,
                curl_off_t /*ulnow*/) {
  auto& t = *static_cast<Transfer*>(user);
  const auto now = Clock::now();
  // The stop flag is looked at first, so it wins over a limit that has run out as well. Both
  // limits cover the whole phase, not the gap between two chunks, so a slow but steady body can
  // still time out.
  if (t.stop->load()) {
    t.abort = Abort::stopped;
  } else if (!t.in_body && now - t.started > t.settings->head_timeout) {
    t.abort = Abort::head_timeout;
  } else if (t.in_body && now - t.body_started > t.settings->body_timeout) {
    t.abort = Abort::body_timeout;
  }
  return t.abort == Abort::none ? 0 : 1;
}

// Whole seconds read as such and anything else stays in milliseconds: 30000 gives "30 s", 1500
// gives "1500 ms".
std::string seconds_text(std::chrono::milliseconds limit) {
  if (limit.count() % 1000 == 0) return std::to_string(limit.count() / 1000) + " s";
  return std::to_string(limit.count()) + " ms";
}

Error client_error(CURLcode rc) {
  return Error{std::string("HTTP client error: ") + curl_easy_strerror(rc)};
}

}  // namespace

// Set-up and clean-up are tied to the object's lifetime, so it has to be created before the first
// fetch_audio call and outlive the last one on any thread.
HttpClientGlobal::HttpClientGlobal() { curl_global_init(CURL_GLOBAL_DEFAULT); }
HttpClientGlobal::~HttpClientGlobal() { curl_global_cleanup(); }

Result<std::string> fetch_audio(const std::string& url, const DownloadSettings& settings,
                                const std::atomic<bool>& stop) {
  CurlEasy curl(curl_easy_init(), &curl_easy_cleanup);
  if (!curl) return Error{"HTTP client error: could not create a transfer"};
  CurlHeaders headers(curl_slist_append(nullptr, "Accept: */*"), &curl_slist_free_all);
  if (!headers) return Error{"HTTP client error: out of memory"};

  Transfer t;
  t.curl = curl.get();
  t.settings = &settings;
  t.stop = &stop;
  // Zeroed, so an empty text afterwards means that libcurl wrote no details.
  std::array<char, CURL_ERROR_SIZE> message{};

  CURL* c = curl.get();
  const auto set = [&](CURLoption option, auto value) {
    return curl_easy_setopt(c, option, value);
  };
  // The list makes every call before the loop looks at the first result. Leaving out the CONNECT
  // headers keeps a proxy's own 200 from passing for the final head in on_header. NOSIGNAL matters
  // because transfers may run on several threads, and NOPROGRESS has to be 0 or on_progress, and
  // with it the limits and the stop flag, would not work.
  for (const CURLcode rc : {
           set(CURLOPT_URL, url.c_str()),
           set(CURLOPT_PROTOCOLS_STR, "http,https"),
           set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https"),
           set(CURLOPT_FOLLOWLOCATION, 1L),
           set(CURLOPT_MAXREDIRS, 10L),
           set(CURLOPT_HTTPHEADER, headers.get()),
           set(CURLOPT_NOSIGNAL, 1L),
           set(CURLOPT_SUPPRESS_CONNECT_HEADERS, 1L),
           set(CURLOPT_ERRORBUFFER, message.data()),
           set(CURLOPT_HEADERFUNCTION, &on_header),
           set(CURLOPT_HEADERDATA, &t),
           set(CURLOPT_WRITEFUNCTION, &on_body),
           set(CURLOPT_WRITEDATA, &t),
           set(CURLOPT_XFERINFOFUNCTION, &on_progress),
           set(CURLOPT_XFERINFODATA, &t),
           set(CURLOPT_NOPROGRESS, 0L),
       }) {
    if (rc != CURLE_OK) return client_error(rc);
  }
  if (!settings.ca_file.empty()) {
    if (const CURLcode rc = set(CURLOPT_CAINFO, settings.ca_file.c_str()); rc != CURLE_OK) {
      return client_error(rc);
    }
  }

  const CURLcode rc = curl_easy_perform(c);
  if (rc == CURLE_OK) {
    // A redirect that was not followed (no usable Location) ends here with its own status.
    long code = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &code);
    if (code < 200 || code > 299)
      return Error{"Audio download returned HTTP " + status_line_text(code)};
    // The move is needed because a member, unlike a local variable, would be copied here.
    return std::move(t.body);
  }
  switch (t.abort) {
    case Abort::bad_status:
      return Error{"Audio download returned HTTP " + status_line_text(t.status)};
    case Abort::head_timeout:
      return Error{"Audio request failed: no response head within " +
                   seconds_text(settings.head_timeout)};
    case Abort::body_timeout:
      return Error{"Reading audio bytes failed: the body did not arrive within " +
                   seconds_text(settings.body_timeout)};
    case Abort::stopped:
      return Error{"Audio request failed: stopped"};
    case Abort::out_of_memory:
      return Error{"Reading audio bytes failed: not enough memory for the audio file"};
    case Abort::none:
      break;
  }
  // Prefers the text for this very transfer over the general one for the code. Whether the final
  // head had arrived then decides which step is named as failed.
  std::string description =
      message[0] != '\0' ? std::string(message.data()) : curl_easy_strerror(rc);
  return Error{(t.in_body ? "Reading audio bytes failed: " : "Audio request failed: ") +
               description};
}

}  // namespace miraq::net
