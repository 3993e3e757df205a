#pragma once

#include <span>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq::app {

// Origins of the outside services, fixed when the host is built (config/origins.json).
struct Origins {
  std::string_view quran_api_base;      // content service base URL
  std::string_view word_audio_base;     // word-audio clips base URL
  std::string_view mushaf_font_base;    // per-page Mushaf fonts base URL
  std::string_view audio_cdn_domain;    // recitation audio: every subdomain of it
  std::string_view content_cdn_domain;  // Quran content CDN: every subdomain of it
  std::string_view web_font_css_host;   // web-font style sheets
  std::string_view web_font_file_host;  // web-font files
};

// The origins this host was built with.
Origins build_origins();

// "scheme://host[:port]" of an absolute http(s) URL; an error for anything else.
Result<std::string> source_of(std::string_view url);

// The main window's policy: every directive ends with ";"; script-src allows compiling
// WebAssembly. Fails when an origin setting is not a usable URL or host.
Result<std::string> content_security_policy(const Origins& origins);

// The policy with the page's inline-script hashes added to script-src, or to default-src
// when there is no script-src: where the page's scripts are judged.
std::string complete_policy(std::string_view policy, std::span<const std::string_view> hashes);

// The policy with `origin` (one exact "http://127.0.0.1:<port>") added to media-src and
// connect-src: the run's saved-audio listener, which the page probes and then plays from.
std::string with_saved_audio_source(std::string_view policy, std::string_view origin);

}  // namespace miraq::app
