/*
 * Turns a command's result, or a refusal, into a status, a media type and body bytes. The media
 * type tells the page how to read the body.
 */
#include "shell/bridge_reply.hpp"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace miraq::shell {

namespace {

constexpr std::string_view text_type = "text/plain; charset=utf-8";

ByteBuffer bytes_of(std::string_view text) {
  ByteBuffer out = ByteBuffer::uninitialized(text.size());
  // An empty view may hold a null pointer, which memcpy must not be given even for zero bytes.
  if (!text.empty()) std::memcpy(out.data(), text.data(), text.size());
  return out;
}

}  // namespace

HttpReply encode_reply(bridge::Reply reply) {
  return std::visit(
      [](auto&& value) -> HttpReply {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, Json>) {
          // Replace, not throw, on text that is not valid UTF-8 (a path, a stored file).
          const std::string text = value.dump(-1, ' ', false, Json::error_handler_t::replace);
          return {200, "application/json", bytes_of(text)};
        } else if constexpr (std::is_same_v<T, bridge::JsonText>) {
          // Already JSON text, so it is moved on as it is, without parsing or copying.
          return {200, "application/json", std::move(value.text)};
        } else if constexpr (std::is_same_v<T, bridge::RawBytes>) {
          return {200, "application/octet-stream", std::move(value.bytes)};
        } else {
          // Takes whatever alternative is left as a failure, so a new kind of reply needs its own
          // branch above.
          return {500, text_type, bytes_of(value.message)};
        }
      },
      std::move(reply));
}

HttpReply forbidden() { return {403, text_type, bytes_of("Forbidden")}; }

HttpReply unknown_command(std::string_view name) {
  return {404, text_type, bytes_of("Unknown command: " + std::string(name))};
}

}  // namespace miraq::shell
