#include "commands/commands.hpp"
#include "platform/paths.hpp"
#include "store/app_json_store.hpp"
#include "store/data_dir.hpp"

namespace miraq::commands {

bridge::Reply get_data_dir(const Json& /*args*/) {
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  // A path the file system allows need not be valid text; the page gets U+FFFD for what is not.
  return Json(platform::path_to_utf8(*dir));
}

bridge::Reply load_app_json(const Json& args) {
  auto key = bridge::Args("load_app_json", args).text("key");
  if (!key) return key.error();
  // The key names a file: refuse it before anything on disk is touched.
  if (!store::is_valid_app_json_key(*key)) return Error{"Invalid storage key"};
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto text = store::load_app_json(*dir, *key);
  if (!text) return text.error();
  if (!*text) return Json(nullptr);
  return Json(std::move(**text));
}

bridge::Reply save_app_json(const Json& args) {
  const bridge::Args decoded("save_app_json", args);
  auto key = decoded.text("key");
  if (!key) return key.error();
  auto content = decoded.text("content");
  if (!content) return content.error();
  if (!store::is_valid_app_json_key(*key)) return Error{"Invalid storage key"};
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  // Saves run one at a time on the UI thread, and write_file_atomic locks the key's temporary
  // file, so a later save of a key always replaces an earlier one whole.
  if (auto saved = store::save_app_json(*dir, *key, *content); !saved) return saved.error();
  return Json(nullptr);
}

}  // namespace miraq::commands
