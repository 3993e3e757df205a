#pragma once

#include <webkit2/webkit2.h>

#include <initializer_list>
#include <string_view>
#include <utility>

namespace miraq::gtk {

using Header = std::pair<std::string_view, std::string_view>;

// Answers a custom-scheme request. The engine rejects scripts and style sheets without a
// Content-Type when nosniff is set, so every answer carries both.
void finish_request(WebKitURISchemeRequest* request, int status, std::string_view media_type,
                    GBytes* body, std::initializer_list<Header> headers);

}  // namespace miraq::gtk
