/*
 * Turns the configured service origins into the window's Content-Security-Policy text and later
 * extends that text. Each setting is first reduced to a CSP source, by a rule that depends on
 * whether it is a URL, a host or a domain; the first one refused fails the whole build. The two
 * extending functions work on the finished string: they look up a directive by name and insert
 * before its closing semicolon. They therefore rely on directives being separated by "; ", as the
 * builder writes them.
 */
#include "app/csp.hpp"

#include <array>
#include <optional>
#include <utility>

#include "app/identity.hpp"

namespace miraq::app {

namespace {

// Tests ASCII ranges directly, so the locale has no effect. Spaces, semicolons and quotes are left
// out, so a host can't end its directive or add another source.
bool is_host_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.';
}

// A full origin ("http://127.0.0.1:8787") stands for itself, for a build against a local
// service; it may carry no path, so the setting cannot widen into a URL prefix.
std::optional<Result<std::string>> origin_as_is(std::string_view name, std::string_view value,
                                                std::string_view kind) {
  // nullopt means the value has no scheme and the caller should apply its own rule for bare names;
  // a contained error means it has one but was refused.
  if (value.find("://") == std::string_view::npos) return std::nullopt;
  auto source = source_of(value);
  if (!source || (*source != value && *source + "/" != value)) {
    return Result<std::string>{
        Error{std::string(name) + " is not " + std::string(kind) + ": " + std::string(value)}};
  }
  return source;
}

// A bare domain such as "quranicaudio.com", which becomes "https://*.<domain>".
Result<std::string> wildcard_of(std::string_view name, std::string_view domain) {
  if (auto origin = origin_as_is(name, domain, "a domain name")) return std::move(*origin);
  bool ok = !domain.empty() && domain.front() != '.' && domain.back() != '.';
  for (const char c : domain) ok = ok && is_host_char(c);
  if (!ok) return Error{std::string(name) + " is not a domain name: " + std::string(domain)};
  return "https://*." + std::string(domain);
}

Result<std::string> host_source(std::string_view name, std::string_view host) {
  if (auto origin = origin_as_is(name, host, "a host name")) return std::move(*origin);
  auto source = source_of("https://" + std::string(host));
  if (!source || host.find('/') != std::string_view::npos) {
    return Error{std::string(name) + " is not a host name: " + std::string(host)};
  }
  return source;
}

Result<std::string> url_source(std::string_view name, std::string_view url) {
  auto source = source_of(url);
  if (!source) return Error{std::string(name) + ": " + source.error().message};
  return source;
}

}  // namespace

Result<std::string> source_of(std::string_view url) {
  std::string_view scheme;
  if (url.starts_with("https://")) {
    scheme = "https";
  } else if (url.starts_with("http://")) {
    scheme = "http";
  } else {
    return Error{"not an http(s) URL: " + std::string(url)};
  }
  std::string_view rest = url.substr(scheme.size() + 3);
  rest = rest.substr(0, rest.find_first_of("/?#"));
  std::size_t colon = rest.find(':');
  // Without a colon this is npos, and substr then takes the whole rest as the host.
  const std::string_view host = rest.substr(0, colon);
  bool ok = !host.empty();
  for (const char c : host) ok = ok && is_host_char(c);
  if (colon != std::string_view::npos) {
    const std::string_view port = rest.substr(colon + 1);
    ok = ok && !port.empty() && port.size() <= 5;
    // Digits only, so a second colon fails here, just as user info with "@" fails the host test.
    for (const char c : port) ok = ok && c >= '0' && c <= '9';
  }
  if (!ok) return Error{"not an http(s) URL: " + std::string(url)};
  return std::string(scheme) + "://" + std::string(rest);
}

Result<std::string> content_security_policy(const Origins& o) {
  // The order is tied to the indexes read below, and also decides which error is reported when
  // several settings are bad.
  const std::array<Result<std::string>, 7> s{
      url_source("quranApiBase", o.quran_api_base),
      url_source("mushafFontBase", o.mushaf_font_base),
      wildcard_of("audioCdnDomain", o.audio_cdn_domain),
      wildcard_of("contentCdnDomain", o.content_cdn_domain),
      host_source("webFontCssHost", o.web_font_css_host),
      host_source("webFontFileHost", o.web_font_file_host),
      url_source("wordAudioBase", o.word_audio_base),
  };
  for (const auto& r : s) {
    if (!r) return r.error();
  }
  const std::string& api = *s[0];
  const std::string& fonts = *s[1];
  const std::string& audio_cdn = *s[2];
  const std::string& content_cdn = *s[3];
  const std::string& css_host = *s[4];
  const std::string& font_host = *s[5];
  const std::string bridge = std::string(bridge_scheme) + ": " + std::string(bridge_origin);
  // The bridge is reached with fetch(), which connect-src governs once it is given; without
  // the bridge there, every command would be refused.
  std::string p;
  p += "default-src 'self' " + bridge + ";";
  // The verse text is shaped by a WebAssembly module in the window; compiling it needs this
  // source and nothing broader (eval stays refused).
  p += " script-src 'self' 'wasm-unsafe-eval';";
  p += " img-src 'self' data: blob:;";
  p += " connect-src 'self' " + bridge + " " + api + " " + audio_cdn + " " + content_cdn + " " +
       fonts + " " + css_host + " " + font_host + ";";
  p += " media-src 'self' blob: " + audio_cdn + " " + content_cdn + ";";
  p += " style-src 'self' 'unsafe-inline' " + css_host + ";";
  p += " font-src 'self' " + fonts + " " + content_cdn + " " + font_host + ";";
  return p;
}

namespace {

// Where the directive `name` starts in `policy`, or npos.
std::size_t find_directive(std::string_view policy, std::string_view name) {
  // Callers pass the name with its trailing space, so "script-src " doesn't match a longer name
  // such as "script-src-elem".
  if (policy.starts_with(name)) return 0;
  const std::size_t at = policy.find("; " + std::string(name));
  return at == std::string_view::npos ? at : at + 2;
}

}  // namespace

std::string complete_policy(std::string_view policy, std::span<const std::string_view> hashes) {
  if (hashes.empty()) return std::string(policy);
  std::string joined;
  for (const std::string_view h : hashes) {
    joined += ' ';
    joined += h;
  }
  std::string out(policy);
  // Scripts are judged by script-src when there is one, by default-src otherwise.
  std::size_t directive = find_directive(out, "script-src ");
  if (directive == std::string::npos) directive = find_directive(out, "default-src ");
  if (directive == std::string::npos) return out + " script-src 'self'" + joined + ";";
  // Inserting before the semicolon keeps the hashes inside the directive: "script-src 'self';"
  // becomes "script-src 'self' 'sha256-…';".
  const std::size_t end = out.find(';', directive);
  out.insert(end == std::string::npos ? out.size() : end, joined);
  return out;
}

std::string with_saved_audio_source(std::string_view policy, std::string_view origin) {
  std::string out(policy);
  for (const std::string_view name : {"media-src ", "connect-src "}) {
    // Searched in the growing copy, because the first insertion can shift the second directive. A
    // directive that is absent is not created.
    const std::size_t directive = find_directive(out, name);
    if (directive == std::string::npos) continue;
    const std::size_t end = out.find(';', directive);
    out.insert(end == std::string::npos ? out.size() : end, " " + std::string(origin));
  }
  return out;
}

}  // namespace miraq::app
