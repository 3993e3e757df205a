#pragma once

#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq::platform {

// An http or https URL taken apart for WinHTTP.
struct UrlParts {
  bool secure = false;
  std::wstring host;
  unsigned short port = 0;
  std::wstring path;        // path and query, at least "/"
  std::string credentials;  // "user:password" percent-decoded; empty without user info
  [[nodiscard]] std::wstring origin() const;
};

// Fails with a description (no prefix) for what is not an http or https URL with a host.
Result<UrlParts> parse_url(const std::wstring& url);

// A Location value made absolute against the URL it came from.
std::wstring resolve_url(const UrlParts& from, const std::wstring& location);

std::string base64(std::string_view bytes);

}  // namespace miraq::platform
