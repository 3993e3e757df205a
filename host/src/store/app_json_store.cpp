/*
 * Keeps one text per key in a file named after the key, directly in the data folder. Loading
 * checks that the text is UTF-8 but not that it is JSON, and saving writes it as given. Neither
 * checks the key, so is_valid_app_json_key has to come first.
 */
#include "store/app_json_store.hpp"

#include <algorithm>

#include "store/atomic_file.hpp"
#include "store/files.hpp"

namespace miraq::store {

namespace {

std::filesystem::path app_json_path(const std::filesystem::path& data_dir, std::string_view key) {
  std::string name(key);
  name += ".json";
  return data_dir / name;
}

}  // namespace

bool is_valid_app_json_key(std::string_view key) {
  // With dots and slashes refused, a key cannot name another folder.
  return !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_';
  });
}

Result<std::optional<std::string>> load_app_json(const std::filesystem::path& data_dir,
                                                 std::string_view key) {
  const auto path = app_json_path(data_dir, key);
  // An absent file is a successful empty answer; one that exists but cannot be read is an error.
  if (!has_attributes(path)) return std::optional<std::string>();
  auto text = read_utf8_file(path);
  if (!text) return fail("Read failed: ", text.error().message);
  return std::optional<std::string>(std::move(*text));
}

Status save_app_json(const std::filesystem::path& data_dir, std::string_view key,
                     std::string_view content) {
  return write_file_atomic(app_json_path(data_dir, key), content);
}

}  // namespace miraq::store
