/*
 * Answers the engine's requests for the app's own pages from the embedded assets, taking a missing
 * path as "/".
 */
#include <memory>
#include <string>

#include "assets/asset_server.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/scheme_response_gtk.hpp"
#include "platform/gtk/shell_state_gtk.hpp"

namespace miraq::gtk {

void on_asset_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* state = static_cast<const ShellState*>(data);
  const char* path = webkit_uri_scheme_request_get_path(request);
  auto response = std::make_unique<assets::AssetResponse>(assets::serve_asset(
      *state->context->assets, path != nullptr ? path : "/", state->content_security_policy));
  // The bytes stay in the response object until the engine has read them.
  auto* raw = response.release();
  // The last reference to go deletes the whole response, bytes included. This one lasts until the
  // function returns, so raw stays valid below.
  const GBytesPtr body(g_bytes_new_with_free_func(
      raw->body.data(), raw->body.size(),
      [](gpointer p) { delete static_cast<assets::AssetResponse*>(p); }, raw));
  // Without a policy the header is left out, not sent empty.
  if (raw->content_security_policy.empty()) {
    finish_request(request, raw->status, raw->media_type, body.get(), {});
  } else {
    finish_request(request, raw->status, raw->media_type, body.get(),
                   {{"Content-Security-Policy", raw->content_security_policy}});
  }
}

}  // namespace miraq::gtk
