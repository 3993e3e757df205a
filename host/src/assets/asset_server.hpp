#pragma once

#include <string>
#include <string_view>

#include "assets/asset_table.hpp"
#include "core/result.hpp"

namespace miraq::assets {

// What the asset origin answers for one request.
struct AssetResponse {
  int status = 200;
  std::string media_type;
  std::string body;
  std::string content_security_policy;  // empty: send no policy header
};

// The file a request path is answered with: the root and every path that names no file get
// the entry document; nullptr only when the set has no entry document either.
const EmbeddedAsset* resolve_path(const AssetSet& set, std::string_view url_path);

// The decompressed file, its media type and, for HTML, `policy` completed with its script
// hashes; 404 when nothing matches.
AssetResponse serve_asset(const AssetSet& set, std::string_view url_path, std::string_view policy);

Result<std::string> brotli_decompress(std::string_view compressed, std::size_t size);

}  // namespace miraq::assets
