/*
 * Decides whether a posted web message may run a command, and writes the JSON answer that goes
 * back to the page. read_bridge_message starts from `ignore`, moves to `refuse` once the source
 * and id hold, and reaches `run` after the key and both text fields pass, so an early return
 * carries the verdict earned so far. bridge_answer_json pairs a reply with the message's id and
 * sends octet-stream bodies through base64_encode, since a JSON string cannot hold raw bytes.
 */
#include "platform/win/bridge_message.hpp"

#include <nlohmann/json.hpp>

#include "platform/win/app_origin.hpp"
#include "shell/bridge_guard.hpp"

namespace miraq::win {

namespace {

using Json = nlohmann::json;

// Ids the page's script hands out: positive integers that survive a JavaScript number.
constexpr std::int64_t max_safe_id = (std::int64_t{1} << 53) - 1;

}  // namespace

BridgeMessage read_bridge_message(std::string_view source, std::string_view message_json,
                                  std::string_view key) {
  BridgeMessage out;
  if (!is_app_uri(source)) return out;
  // The last argument turns exceptions off: malformed text gives a discarded value, which is not
  // an object and so ends as `ignore`.
  const Json message = Json::parse(message_json, nullptr, false);
  if (!message.is_object()) return out;
  const auto id = message.find("id");
  if (id == message.end() || !id->is_number_integer()) return out;
  const auto value = id->get<std::int64_t>();
  // An unsigned number above the int64 range has turned negative in the conversion, so the lower
  // bound catches it.
  if (value < 1 || value > max_safe_id) return out;
  out.id = value;
  out.verdict = Verdict::refuse;
  const auto given_key = message.find("key");
  const auto command = message.find("command");
  const auto args = message.find("args");
  // An empty host key matches nothing, not even an empty key in the message. The string check must
  // come before get_ref, which requires that type.
  if (key.empty() || given_key == message.end() || !given_key->is_string() ||
      !shell::constant_time_equal(given_key->get_ref<const std::string&>(), key)) {
    return out;
  }
  if (command == message.end() || !command->is_string() || args == message.end() ||
      !args->is_string()) {
    return out;
  }
  out.command = command->get<std::string>();
  out.args_json = args->get<std::string>();
  out.verdict = Verdict::run;
  return out;
}

std::string bridge_answer_json(std::int64_t id, const shell::HttpReply& reply) {
  const std::string_view body(reinterpret_cast<const char*>(reply.body.data()),  // NOLINT: bytes
                              reply.body.size());
  const bool binary = reply.media_type.starts_with("application/octet-stream");
  const Json answer = {
      {"id", id},
      {"status", reply.status},
      {"type", reply.media_type},
      {"body", binary ? base64_encode(body) : std::string(body)},
  };
  // Text that is not valid UTF-8 (a path, a stored file) is replaced, not thrown on.
  return answer.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string base64_encode(std::string_view bytes) {
  static constexpr std::string_view digits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  out.reserve((bytes.size() + 2) / 3 * 4);
  std::size_t i = 0;
  for (; i + 3 <= bytes.size(); i += 3) {
    const auto n = (static_cast<unsigned char>(bytes[i]) << 16U) |
                   (static_cast<unsigned char>(bytes[i + 1]) << 8U) |
                   static_cast<unsigned char>(bytes[i + 2]);
    out += digits[(n >> 18U) & 63U];
    out += digits[(n >> 12U) & 63U];
    out += digits[(n >> 6U) & 63U];
    out += digits[n & 63U];
  }
  const std::size_t left = bytes.size() - i;
  if (left > 0) {
    // The missing bytes count as zero bits and `=` fills the group to four characters: "M" gives
    // "TQ==" and "Ma" gives "TWE=".
    unsigned n = static_cast<unsigned char>(bytes[i]) << 16U;
    if (left == 2) n |= static_cast<unsigned char>(bytes[i + 1]) << 8U;
    out += digits[(n >> 18U) & 63U];
    out += digits[(n >> 12U) & 63U];
    out += left == 2 ? digits[(n >> 6U) & 63U] : '=';
    out += '=';
  }
  return out;
}

}  // namespace miraq::win
