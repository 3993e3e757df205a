#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "shell/bridge_reply.hpp"

namespace miraq::win {

// The bridge over web messages. The page script posts {id, key, command, args} (args as JSON
// text); the host answers with {id, status, type, body}, the same answer the Linux bridge gives
// over HTTP (binary bodies in base64).
enum class Verdict {
  run,     // from our page with this run's key: run the command
  refuse,  // from our page but not allowed: answer `forbidden`
  ignore,  // not from our page, or nothing to answer to
};

struct BridgeMessage {
  Verdict verdict = Verdict::ignore;
  std::int64_t id = 0;
  std::string command;
  std::string args_json;
};

// Checks one message: `source` is the URI of the document that posted it (the engine tells it;
// only the top document's messages reach the view), `message_json` the posted value as JSON.
BridgeMessage read_bridge_message(std::string_view source, std::string_view message_json,
                                  std::string_view key);

// The answer to message `id`, as JSON text for the page.
std::string bridge_answer_json(std::int64_t id, const shell::HttpReply& reply);

std::string base64_encode(std::string_view bytes);

}  // namespace miraq::win
