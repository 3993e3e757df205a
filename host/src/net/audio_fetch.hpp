#pragma once

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>

#include "core/result.hpp"

namespace miraq::net {

// Network settings of the audio download. Only tests change them; the app uses the defaults.
struct DownloadSettings {
  std::chrono::milliseconds head_timeout{30'000};  // until the final response head has arrived
  std::chrono::milliseconds body_timeout{30'000};  // from the start of body reading
  std::filesystem::path ca_file;                   // empty: the system's trust store
};

// GET of an http or https URL with a client of its own: "Accept: */*", no user agent, up to 10
// redirects, Basic authorization from the URL's user info. Answers the whole body of a 2xx
// response, or the error text of the failed step ("HTTP client error: ", "Audio request
// failed: ", "Audio download returned HTTP ", "Reading audio bytes failed: "). Raising `stop`
// aborts the transfer; the caller then reports its own text.
Result<std::string> fetch_audio(const std::string& url, const DownloadSettings& settings,
                                const std::atomic<bool>& stop);

// The HTTP client's process-wide set-up (libcurl's global state; nothing for WinHTTP), held for
// as long as downloads may run.
class HttpClientGlobal {
 public:
  HttpClientGlobal();
  ~HttpClientGlobal();
  HttpClientGlobal(const HttpClientGlobal&) = delete;
  HttpClientGlobal& operator=(const HttpClientGlobal&) = delete;
};

}  // namespace miraq::net
