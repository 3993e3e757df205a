#include "platform/win/app_origin.hpp"

namespace miraq::win {

namespace {

// What follows the origin in `uri`, or nothing when the origin is another one.
std::optional<std::string_view> after_origin(std::string_view uri) {
  if (!uri.starts_with(app_origin)) return std::nullopt;
  std::string_view rest = uri.substr(app_origin.size());
  // A longer host, a port or user info ("https://miraq.localhost@elsewhere/") is not ours.
  if (!rest.empty() && rest.front() != '/' && rest.front() != '?' && rest.front() != '#') {
    return std::nullopt;
  }
  return rest;
}

}  // namespace

bool is_app_uri(std::string_view uri) { return after_origin(uri).has_value(); }

std::optional<std::string> asset_path_of(std::string_view uri) {
  auto rest = after_origin(uri);
  if (!rest) return std::nullopt;
  std::string_view path = rest->substr(0, rest->find_first_of("?#"));
  if (path.empty()) return std::string("/");
  return std::string(path);
}

std::string asset_response_headers(const assets::AssetResponse& response) {
  std::string headers = "Content-Type: " + response.media_type;
  headers += "\r\nX-Content-Type-Options: nosniff";
  if (!response.content_security_policy.empty()) {
    headers += "\r\nContent-Security-Policy: " + response.content_security_policy;
  }
  return headers;
}

std::string_view reason_phrase(int status) {
  switch (status) {
    case 200:
      return "OK";
    case 403:
      return "Forbidden";
    case 404:
      return "Not Found";
    default:
      return status >= 200 && status < 300 ? "OK" : "Error";
  }
}

}  // namespace miraq::win
