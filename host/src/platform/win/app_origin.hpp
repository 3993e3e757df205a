#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "assets/asset_server.hpp"

namespace miraq::win {

// The engine loads custom schemes only when they are registered with it, so the page's origin
// here is a host name of our own under https, which no request ever leaves the engine for: every
// request to it is answered from the embedded assets.
inline constexpr std::string_view app_origin = "https://miraq.localhost";
inline constexpr std::string_view entry_url = "https://miraq.localhost/index.html";
inline constexpr const wchar_t* app_request_filter = L"https://miraq.localhost/*";

// Whether `uri` belongs to the app's origin exactly: same scheme, host and (default) port, no
// user info; the engine's URIs have a lower-case scheme and host.
bool is_app_uri(std::string_view uri);

// The path of an app-origin request ("/", "/assets/x.js"), without query or fragment;
// nothing when the request is not for the app's origin.
std::optional<std::string> asset_path_of(std::string_view uri);

// The response headers of an asset answer, as one text of CR LF separated lines.
std::string asset_response_headers(const assets::AssetResponse& response);

// The reason phrase the engine shows with a status.
std::string_view reason_phrase(int status);

}  // namespace miraq::win
