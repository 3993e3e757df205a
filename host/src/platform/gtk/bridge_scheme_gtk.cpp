#include <libsoup/soup.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/identity.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/media_controls_gtk.hpp"
#include "platform/gtk/scheme_response_gtk.hpp"
#include "platform/gtk/shell_state_gtk.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/bridge_reply.hpp"
#include "shell/now_playing.hpp"
#include "shell/post_to_ui.hpp"

namespace miraq::gtk {

namespace {

std::optional<std::string_view> header_of(SoupMessageHeaders* headers, const char* name) {
  const char* value = headers != nullptr ? soup_message_headers_get_one(headers, name) : nullptr;
  if (value == nullptr) return std::nullopt;
  return std::string_view(value);
}

void send(WebKitURISchemeRequest* request, shell::HttpReply reply) {
  // The engine reads the body after this returns; the block is handed over, not copied.
  const std::size_t size = reply.body.size();
  std::byte* block = reply.body.release().release();
  const GBytesPtr bytes(g_bytes_new_with_free_func(
      block, size, [](gpointer p) { delete[] static_cast<std::byte*>(p); }, block));
  // Without it the page may not read the answer of a cross-scheme fetch.
  finish_request(request, reply.status, reply.media_type, bytes.get(),
                 {{"Access-Control-Allow-Origin", app::app_origin}, {"Cache-Control", "no-store"}});
}

// The request body, read whole. The engine hands it over in memory, so this does not block.
std::string read_body(WebKitURISchemeRequest* request) {
  std::string body;
  GInputStream* stream = webkit_uri_scheme_request_get_http_body(request);  // transfer full
  if (stream == nullptr) return body;
  const GObjectPtr<GInputStream> owned(stream);
  std::array<char, 16384> chunk{};
  for (;;) {
    const gssize n = g_input_stream_read(stream, chunk.data(), chunk.size(), nullptr, nullptr);
    if (n <= 0) break;
    body.append(chunk.data(), static_cast<std::size_t>(n));
  }
  return body;
}

// Only the UI thread reads or clears it.
bool replies_open = true;

// A request still owed its answer. Only the UI thread touches the request object.
struct Pending {
  GObjectPtr<WebKitURISchemeRequest> request;
};

}  // namespace

void on_bridge_request(WebKitURISchemeRequest* request, gpointer data) {
  const auto* state = static_cast<const ShellState*>(data);
  SoupMessageHeaders* headers = webkit_uri_scheme_request_get_http_headers(request);
  const char* method = webkit_uri_scheme_request_get_http_method(request);
  const shell::BridgeRequestFacts facts{
      .method = method != nullptr ? method : "",
      .origin = header_of(headers, "Origin"),
      .key = header_of(headers, std::string(shell::bridge_key_header).c_str()),
      .is_main_view = webkit_uri_scheme_request_get_web_view(request) == state->main_view,
  };
  if (!shell::is_bridge_request_allowed(facts, app::app_origin, state->key)) {
    send(request, shell::forbidden());
    return;
  }
  const char* path = webkit_uri_scheme_request_get_path(request);
  const std::string name(shell::command_name_of(path != nullptr ? path : ""));
  const std::string body = read_body(request);
  if (name == shell::now_playing_path) {
    auto updated = update_media_controls(body);
    send(request, shell::encode_reply(updated ? bridge::Reply(Json(nullptr))
                                              : bridge::Reply(updated.error())));
    return;
  }
  auto pending =
      std::make_shared<Pending>(Pending{GObjectPtr<WebKitURISchemeRequest>::ref(request)});
  const std::thread::id ui_thread = state->ui_thread;
  const bool handled =
      !name.empty() && (*state->handler)(name, body, [pending, ui_thread](bridge::Reply reply) {
        // Boxed, because a posted task must be copyable and a reply may hold move-only bytes.
        auto boxed = std::make_shared<bridge::Reply>(std::move(reply));
        auto finish = [pending, boxed] {
          if (!pending->request) return;
          if (!replies_open) {
            // The engine is gone; giving the reference back could touch freed state.
            static_cast<void>(pending->request.release());
            return;
          }
          send(pending->request.get(), shell::encode_reply(std::move(*boxed)));
          pending->request.reset();
        };
        if (std::this_thread::get_id() == ui_thread) {
          finish();
        } else {
          shell::post_to_ui(std::move(finish));
        }
      });
  if (!handled) send(request, shell::unknown_command(name.empty() ? (path ? path : "") : name));
}

void stop_bridge_replies() { replies_open = false; }

}  // namespace miraq::gtk
