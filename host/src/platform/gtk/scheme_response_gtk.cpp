/*
 * Builds one complete answer to a custom-scheme request from a status, a media type, a byte block
 * and extra headers, then hands it to WebKit. The body is served from memory, with its exact
 * length announced.
 */
#include "platform/gtk/scheme_response_gtk.hpp"

#include <libsoup/soup.h>

#include <string>

#include "platform/gtk/gobject_ptr.hpp"

namespace miraq::gtk {

void finish_request(WebKitURISchemeRequest* request, int status, std::string_view media_type,
                    GBytes* body, std::initializer_list<Header> headers) {
  const GObjectPtr<GInputStream> stream(g_memory_input_stream_new_from_bytes(body));
  const GObjectPtr<WebKitURISchemeResponse> response(
      webkit_uri_scheme_response_new(stream.get(), static_cast<gint64>(g_bytes_get_size(body))));
  webkit_uri_scheme_response_set_status(response.get(), static_cast<guint>(status), nullptr);
  // The C calls need terminated text, which a string_view does not promise, hence the copies here
  // and below.
  const std::string type(media_type);
  webkit_uri_scheme_response_set_content_type(response.get(), type.c_str());
  SoupMessageHeaders* soup_headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  soup_message_headers_replace(soup_headers, "Content-Type", type.c_str());
  soup_message_headers_replace(soup_headers, "X-Content-Type-Options", "nosniff");
  // These come last and replace, so a header given here under one of the two names above wins.
  for (const auto& [name, value] : headers) {
    soup_message_headers_replace(soup_headers, std::string(name).c_str(),
                                 std::string(value).c_str());
  }
  // The response takes ownership of the headers.
  webkit_uri_scheme_response_set_http_headers(response.get(), soup_headers);
  webkit_uri_scheme_request_finish_with_response(request, response.get());
}

}  // namespace miraq::gtk
