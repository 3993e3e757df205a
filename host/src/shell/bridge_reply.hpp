#pragma once

#include <string_view>

#include "bridge/reply.hpp"
#include "core/byte_buffer.hpp"

namespace miraq::shell {

// One HTTP answer of the bridge scheme. The page's wrapper resolves a 2xx answer (JSON, or an
// ArrayBuffer for octet-stream) and rejects any other with the body text, exactly.
struct HttpReply {
  int status = 200;
  std::string_view media_type;
  ByteBuffer body;
};

HttpReply encode_reply(bridge::Reply reply);

// The bridge's own refusals; none of them runs a command.
HttpReply forbidden();
HttpReply unknown_command(std::string_view name);

}  // namespace miraq::shell
