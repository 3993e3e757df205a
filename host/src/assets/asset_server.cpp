/*
 * Answers requests for the embedded front end: a URL path is resolved to a packed file, the file
 * is decompressed in memory, and HTML also gets a policy completed with its own script hashes.
 * Paths that match no file fall back to the entry document, so the page can handle its own routes.
 * Nothing is cached, so each request that finds a file decompresses it again.
 */
#include "assets/asset_server.hpp"

#include <brotli/decode.h>

#include <cstdint>

#include "app/csp.hpp"

namespace miraq::assets {

namespace {

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  // -1 lets the caller tell a non-digit from the digit 0.
  return -1;
}

// Stored paths are plain; a request may escape characters of a file name (%20).
std::string percent_decoded(std::string_view path) {
  std::string out;
  out.reserve(path.size());
  for (std::size_t i = 0; i < path.size(); ++i) {
    // Both digits must be present and valid; otherwise the percent sign is copied as it stands.
    // "%20" gives 2 * 16 + 0 = 32, a space.
    if (path[i] == '%' && i + 2 < path.size()) {
      const int hi = hex_value(path[i + 1]);
      const int lo = hex_value(path[i + 2]);
      if (hi >= 0 && lo >= 0) {
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
        continue;
      }
    }
    out += path[i];
  }
  return out;
}

}  // namespace

const EmbeddedAsset* resolve_path(const AssetSet& set, std::string_view url_path) {
  // Cut before decoding, so an escaped "%3F" stays part of the file name instead of starting a
  // query.
  url_path = url_path.substr(0, url_path.find_first_of("?#"));
  std::string path = percent_decoded(url_path);
  // "/" becomes empty and gets the entry document, while "/a/" is looked up as "/a", then
  // "/a.html", then "/a/index.html".
  if (path.ends_with('/')) path.pop_back();
  if (path.empty()) return find_asset(set, "/index.html");
  if (!path.starts_with('/')) path.insert(path.begin(), '/');
  if (const EmbeddedAsset* f = find_asset(set, path)) return f;
  if (const EmbeddedAsset* f = find_asset(set, path + ".html")) return f;
  if (const EmbeddedAsset* f = find_asset(set, path + "/index.html")) return f;
  return find_asset(set, "/index.html");
}

AssetResponse serve_asset(const AssetSet& set, std::string_view url_path, std::string_view policy) {
  const EmbeddedAsset* file = resolve_path(set, url_path);
  if (file == nullptr) return {404, "text/plain; charset=utf-8", "Not found", {}};
  auto body = brotli_decompress(file->brotli, file->size);
  // The table is built and checked with the executable; a file that does not decode is a
  // broken build, not a request error.
  if (!body) return {500, "text/plain; charset=utf-8", body.error().message, {}};
  AssetResponse response{200, std::string(file->media_type), std::move(*body), {}};
  if (response.media_type.starts_with("text/html")) {
    response.content_security_policy = app::complete_policy(policy, file->script_hashes);
  }
  return response;
}

Result<std::string> brotli_decompress(std::string_view compressed, std::size_t size) {
  std::string out(size, '\0');
  // Capacity on the way in, bytes written on the way out; a file that decodes to fewer bytes than
  // recorded is therefore refused as well.
  std::size_t out_size = size;
  const BrotliDecoderResult r = BrotliDecoderDecompress(
      compressed.size(), reinterpret_cast<const std::uint8_t*>(compressed.data()), &out_size,
      reinterpret_cast<std::uint8_t*>(out.data()));
  if (r != BROTLI_DECODER_RESULT_SUCCESS || out_size != size) {
    return Error{"Embedded asset is corrupt"};
  }
  return out;
}

}  // namespace miraq::assets
