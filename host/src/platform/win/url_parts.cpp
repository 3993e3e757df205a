/*
 * Takes http and https URLs apart for WinHTTP requests and builds the text that goes with them.
 * parse_url lets WinHTTP find the pieces and copies them into a UrlParts, decoding any user info
 * on the way. resolve_url then combines such a parsed URL with a redirect target, and its result
 * is again a plain string that parse_url can take. Nothing is kept between calls.
 */
#include "platform/win/url_parts.hpp"

#include <windows.h>
#include <winhttp.h>

#include <cstdint>

#include "platform/win/win_text.hpp"

namespace miraq::platform {

namespace {

// Returns -1 for anything but a hex digit, which percent_decoded uses to tell an escape from a
// plain percent sign.
int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Works on UTF-8 bytes, so the escapes of one character join up again: "%C3%A9" becomes the two
// bytes of "é".
std::string percent_decoded(std::wstring_view text) {
  const std::string raw = utf16_to_utf8(text);
  std::string out;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // An escape needs two more characters, both hex: "%41" gives 4 * 16 + 1 = 65, "A", while "%4"
    // at the end or "%zz" is copied as it stands.
    if (raw[i] == '%' && i + 2 < raw.size() && hex_digit(raw[i + 1]) >= 0 &&
        hex_digit(raw[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_digit(raw[i + 1]) * 16 + hex_digit(raw[i + 2])));
      i += 2;
    } else {
      out.push_back(raw[i]);
    }
  }
  return out;
}

}  // namespace

// The port is always written out, also when it is the scheme's default.
std::wstring UrlParts::origin() const {
  return std::wstring(secure ? L"https://" : L"http://") + host + L":" + std::to_wstring(port);
}

Result<UrlParts> parse_url(const std::wstring& url) {
  URL_COMPONENTS parts{};
  parts.dwStructSize = sizeof(parts);
  // Non-zero lengths ask for pointers into `url` instead of copies.
  parts.dwSchemeLength = 1;
  parts.dwHostNameLength = 1;
  parts.dwUserNameLength = 1;
  parts.dwPasswordLength = 1;
  parts.dwUrlPathLength = 1;
  parts.dwExtraInfoLength = 1;
  if (url.find(L"://") == std::wstring::npos ||
      !WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &parts)) {
    return Error{"the URL is not an http or https URL"};
  }
  if (parts.nScheme != INTERNET_SCHEME_HTTP && parts.nScheme != INTERNET_SCHEME_HTTPS) {
    return Error{"only http and https URLs are fetched"};
  }
  UrlParts t;
  t.secure = parts.nScheme == INTERNET_SCHEME_HTTPS;
  // The pointers lead into the middle of `url` with no terminator after each piece, so the lengths
  // must go with them.
  t.host.assign(parts.lpszHostName, parts.dwHostNameLength);
  if (t.host.empty()) return Error{"the URL names no host"};
  t.port = parts.nPort;
  t.path.assign(parts.lpszUrlPath, parts.dwUrlPathLength);
  t.path.append(parts.lpszExtraInfo, parts.dwExtraInfoLength);
  if (t.path.empty() || t.path.front() != L'/') t.path.insert(0, L"/");
  if (parts.dwUserNameLength > 0 || parts.dwPasswordLength > 0) {
    t.credentials = percent_decoded({parts.lpszUserName, parts.dwUserNameLength}) + ":" +
                    percent_decoded({parts.lpszPassword, parts.dwPasswordLength});
  }
  return t;
}

std::wstring resolve_url(const UrlParts& from, const std::wstring& location) {
  const auto scheme_end = location.find(L"://");
  if (scheme_end != std::wstring::npos && location.find(L'/') > scheme_end) return location;
  if (location.rfind(L"//", 0) == 0) return (from.secure ? L"https:" : L"http:") + location;
  if (location.front() == L'/') return from.origin() + location;
  // The query goes first because it may hold slashes: "/a/b?x=/c" is cut to "/a/b", then to "/a/",
  // and a location of "d" gives "/a/d".
  const std::wstring plain_path = from.path.substr(0, from.path.find(L'?'));
  return from.origin() + plain_path.substr(0, plain_path.rfind(L'/') + 1) + location;
}

std::string base64(std::string_view bytes) {
  static constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  // Three bytes fill 24 bits, read as four 6-bit digits; missing bytes count as zero and their
  // digits become "=". A lone "M" (0x4D) gives the digits 19 and 16, so "TQ==".
  for (std::size_t i = 0; i < bytes.size(); i += 3) {
    std::uint32_t group = static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i])) << 16U;
    if (i + 1 < bytes.size())
      group |= static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[i + 1])) << 8U;
    if (i + 2 < bytes.size()) group |= static_cast<std::uint8_t>(bytes[i + 2]);
    out.push_back(digits[(group >> 18U) & 63U]);
    out.push_back(digits[(group >> 12U) & 63U]);
    out.push_back(i + 1 < bytes.size() ? digits[(group >> 6U) & 63U] : '=');
    out.push_back(i + 2 < bytes.size() ? digits[group & 63U] : '=');
  }
  return out;
}

}  // namespace miraq::platform
