/*
 * Answers simple questions about paths and reads whole files as text, as a parsed value or as JSON
 * bytes ready to send. Failures come back as values, and the messages carry no prefix, so callers
 * can add their own.
 */
#include "store/files.hpp"

#include <cstring>
#include <system_error>

#include "core/json.hpp"
#include "platform/file_io.hpp"

namespace miraq::store {

bool has_attributes(const std::filesystem::path& path) {
  std::error_code ec;
  // status follows links, so a link whose target is gone counts as absent.
  const auto status = std::filesystem::status(path, ec);
  return !ec && std::filesystem::exists(status);
}

bool is_link(const std::filesystem::path& path) {
  std::error_code ec;
  // symlink_status looks at the link itself, not its target; when it fails, the type it returns is
  // no link, so the answer is false.
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

Result<std::string> read_utf8_file(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path);
  if (!bytes) return bytes.error();
  if (!is_valid_utf8(bytes->text())) return Error{"stream did not contain valid UTF-8"};
  return std::string(bytes->text());
}

Result<Json> read_json_file(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path);
  if (!bytes) return bytes.error();
  return parse_json(bytes->text());
}

Result<ByteBuffer> read_answerable_json(const std::filesystem::path& path) {
  auto bytes = platform::read_file(path);
  if (!bytes) return bytes.error();
  // The common gain: plain JSON is handed on without building a value.
  if (is_plain_json(bytes->text())) return std::move(*bytes);
  auto parsed = parse_json(bytes->text());
  if (!parsed) return parsed.error();
  // The replace handler puts a substitute character for bad UTF-8, where the default one would
  // throw.
  const std::string text = parsed->dump(-1, ' ', false, Json::error_handler_t::replace);
  ByteBuffer out = ByteBuffer::uninitialized(text.size());
  if (!text.empty()) std::memcpy(out.data(), text.data(), text.size());
  return out;
}

}  // namespace miraq::store
