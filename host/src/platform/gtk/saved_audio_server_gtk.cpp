#include "platform/gtk/saved_audio_server_gtk.hpp"

#include <gio/gio.h>

#include <optional>
#include <string_view>

#include "app/identity.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/saved_audio.hpp"
#include "store/data_dir.hpp"
#include "store/surah_store.hpp"

namespace miraq::gtk {

namespace {

struct MappedFileUnref {
  void operator()(GMappedFile* f) const { g_mapped_file_unref(f); }
};

void answer_text(SoupServerMessage* msg, guint status, std::string_view text) {
  soup_server_message_set_status(msg, status, nullptr);
  soup_server_message_set_response(msg, "text/plain; charset=utf-8", SOUP_MEMORY_COPY, text.data(),
                                   text.size());
}

// A saved chapter's bundle, the same bytes get_offline_surah answers. Only 200 is an answer
// the page takes; for anything else it asks the command, which says what is wrong.
void answer_surah(SoupServerMessage* msg, const shell::SavedAudioId& id) {
  auto dir = store::resolve_app_data_dir();
  if (!dir) {
    answer_text(msg, SOUP_STATUS_NOT_FOUND, "Offline surah not found");
    return;
  }
  auto bundle = store::get_offline_surah(*dir, id.reciter_id, id.chapter_id);
  if (!bundle) {
    answer_text(msg, SOUP_STATUS_INTERNAL_SERVER_ERROR, bundle.error().message);
    return;
  }
  if (!*bundle) {
    answer_text(msg, SOUP_STATUS_NOT_FOUND, "Offline surah not found");
    return;
  }
  // Handed over, not copied. Not labelled JSON: the engine then spends ~10 ms more on a
  // cross-origin JSON answer before the page sees it; the page decodes it as JSON itself.
  const std::size_t size = (*bundle)->size();
  std::byte* block = (*bundle)->release().release();
  const GBytesPtr body(g_bytes_new_with_free_func(
      block, size, [](gpointer p) { delete[] static_cast<std::byte*>(p); }, block));
  soup_server_message_set_status(msg, SOUP_STATUS_OK, nullptr);
  soup_message_headers_set_content_type(soup_server_message_get_response_headers(msg),
                                        "application/octet-stream", nullptr);
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), body.get());
}

void answer_audio(SoupServerMessage* msg, const shell::SavedAudioId& id) {
  SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
  auto dir = store::resolve_app_data_dir();
  if (!dir) {
    answer_text(msg, SOUP_STATUS_NOT_FOUND, "Offline audio not found");
    return;
  }
  const auto file = store::offline_audio_path(*dir, id.reciter_id, id.chapter_id);
  // Mapped, not read: the engine asks for parts as it plays and only those pages are touched.
  const std::unique_ptr<GMappedFile, MappedFileUnref> mapped(
      g_mapped_file_new(file.c_str(), FALSE, nullptr));
  const std::uint64_t size = mapped ? g_mapped_file_get_length(mapped.get()) : 0;
  if (size == 0) {
    // An empty file counts as none, as the command read does.
    answer_text(msg, SOUP_STATUS_NOT_FOUND, "Offline audio not found");
    return;
  }
  SoupMessageHeaders* in = soup_server_message_get_request_headers(msg);
  const char* range = soup_message_headers_get_one(in, "Range");
  const shell::ByteRangeAnswer part = shell::answer_range(
      range != nullptr ? std::optional<std::string_view>(range) : std::nullopt, size);
  soup_message_headers_replace(out, "Accept-Ranges", "bytes");
  if (!part.content_range.empty()) {
    soup_message_headers_replace(out, "Content-Range", part.content_range.c_str());
  }
  if (part.status == SOUP_STATUS_REQUESTED_RANGE_NOT_SATISFIABLE) {
    answer_text(msg, SOUP_STATUS_REQUESTED_RANGE_NOT_SATISFIABLE, "Range not satisfiable");
    return;
  }
  const GBytesPtr whole(g_mapped_file_get_bytes(mapped.get()));
  const GBytesPtr body(g_bytes_new_from_bytes(whole.get(), part.first, part.length));
  soup_server_message_set_status(msg, static_cast<guint>(part.status), nullptr);
  soup_message_headers_set_content_type(out, "audio/mpeg", nullptr);
  soup_message_body_append_bytes(soup_server_message_get_response_body(msg), body.get());
}

void on_request(SoupServer* /*server*/, SoupServerMessage* msg, const char* path,
                GHashTable* /*query*/, gpointer data) {
  const auto* token = static_cast<const std::string*>(data);
  SoupMessageHeaders* out = soup_server_message_get_response_headers(msg);
  soup_message_headers_replace(out, "Cache-Control", "no-store");
  soup_message_headers_replace(out, "X-Content-Type-Options", "nosniff");
  // The page's reads are cross-origin fetches; no other page is told it may read the answer.
  soup_message_headers_replace(out, "Access-Control-Allow-Origin",
                               std::string(app::app_origin).c_str());
  // Every request proves it comes from this run's page; whatever fails says the same.
  const std::string_view url_path = path != nullptr ? path : "";
  const auto audio = shell::saved_audio_of(url_path, *token);
  const auto surah = audio ? std::nullopt : shell::saved_surah_of(url_path, *token);
  if (!audio && !surah) {
    answer_text(msg, SOUP_STATUS_FORBIDDEN, "Forbidden");
    return;
  }
  const std::string_view method = soup_server_message_get_method(msg);
  if (method != "GET" && method != "HEAD") {
    soup_message_headers_replace(out, "Allow", "GET, HEAD");
    answer_text(msg, SOUP_STATUS_METHOD_NOT_ALLOWED, "Method not allowed");
    return;
  }
  if (audio) {
    answer_audio(msg, *audio);
  } else {
    answer_surah(msg, *surah);
  }
}

}  // namespace

SavedAudioServer::~SavedAudioServer() {
  if (thread_.joinable()) {
    // Asked of the loop itself: a quit before it had started running would be lost.
    g_main_context_invoke(
        context_,
        [](gpointer loop) {
          g_main_loop_quit(static_cast<GMainLoop*>(loop));
          return G_SOURCE_REMOVE;
        },
        loop_);
    thread_.join();
  }
  if (context_ != nullptr) {
    // The server's sources belong to its context; they go with it, from no other loop.
    g_main_context_push_thread_default(context_);
    server_.reset();
    g_main_context_pop_thread_default(context_);
  }
  if (loop_ != nullptr) g_main_loop_unref(loop_);
  if (context_ != nullptr) g_main_context_unref(context_);
}

Result<std::unique_ptr<SavedAudioServer>> start_saved_audio_server() {
  auto token = shell::new_bridge_key();
  if (!token) return token.error();
  auto s = std::make_unique<SavedAudioServer>();
  s->token = std::move(*token);
  s->context_ = g_main_context_new();
  s->loop_ = g_main_loop_new(s->context_, FALSE);
  // Listening while the context is the thread's default ties the server to it.
  g_main_context_push_thread_default(s->context_);
  s->server_.reset(SOUP_SERVER(g_object_new(SOUP_TYPE_SERVER, nullptr)));
  soup_server_add_handler(s->server_.get(), nullptr, on_request, &s->token, nullptr);
  const GObjectPtr<GInetAddress> loopback(g_inet_address_new_loopback(G_SOCKET_FAMILY_IPV4));
  const GObjectPtr<GSocketAddress> address(g_inet_socket_address_new(loopback.get(), 0));
  GError* error = nullptr;
  const bool listening =
      soup_server_listen(s->server_.get(), address.get(), static_cast<SoupServerListenOptions>(0),
                         &error) != FALSE;
  g_main_context_pop_thread_default(s->context_);
  if (!listening) {
    Error failure{std::string("saved audio listener: ") +
                  (error != nullptr ? error->message : "cannot listen")};
    g_clear_error(&error);
    return failure;
  }
  GSList* uris = soup_server_get_uris(s->server_.get());
  const int port = uris != nullptr ? g_uri_get_port(static_cast<GUri*>(uris->data)) : -1;
  g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  if (port <= 0) return Error{"saved audio listener: no port"};
  s->origin = "http://127.0.0.1:" + std::to_string(port);
  s->base = s->origin + std::string(shell::saved_audio_prefix) + s->token + "/";
  s->surah_base = s->origin + std::string(shell::saved_surah_prefix) + s->token + "/";
  s->thread_ = std::thread([context = s->context_, loop = s->loop_] {
    g_main_context_push_thread_default(context);
    g_main_loop_run(loop);
    g_main_context_pop_thread_default(context);
  });
  return s;
}

}  // namespace miraq::gtk
