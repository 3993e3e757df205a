/*
 * Saves, reads, lists and deletes chapters of the offline text pack. Handlers with arguments
 * decode them before resolving the data dir, and each one returns at the first error, passing its
 * text on as it is. Commands with nothing to report answer null.
 */
#include "commands/commands.hpp"
#include "store/data_dir.hpp"
#include "store/text_pack.hpp"

namespace miraq::commands {

bridge::Reply save_offline_text_chapter(const Json& args) {
  const bridge::Args decoded("save_offline_text_chapter", args);
  auto chapter_id = decoded.u32("chapterId");
  if (!chapter_id) return chapter_id.error();
  auto verses_json = decoded.text("versesJson");
  if (!verses_json) return verses_json.error();
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  // The verses go to the store as the text the page sent; this handler does not parse them.
  if (auto saved = store::save_text_chapter(*dir, *chapter_id, *verses_json); !saved) {
    return saved.error();
  }
  return Json(nullptr);
}

bridge::Reply get_offline_text_chapter(const Json& args) {
  auto chapter_id = bridge::Args("get_offline_text_chapter", args).u32("chapterId");
  if (!chapter_id) return chapter_id.error();
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto chapter = store::get_text_chapter(*dir, *chapter_id);
  if (!chapter) return chapter.error();
  // Two layers: the outer result holds an error, the inner one is empty when there is no such
  // chapter, which is answered with null.
  if (!*chapter) return Json(nullptr);
  return std::move(**chapter);
}

bridge::Reply list_offline_text_chapters(const Json& /*args*/) {
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto chapters = store::list_text_chapters(*dir);
  if (!chapters) return chapters.error();
  // An empty pack is listed as [], not null.
  Json list = Json::array();
  for (const std::uint32_t chapter : *chapters) list.push_back(chapter);
  return list;
}

bridge::Reply delete_offline_text_pack(const Json& /*args*/) {
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  // Takes no chapter id: the call is for the pack as a whole.
  if (auto deleted = store::delete_text_pack(*dir); !deleted) return deleted.error();
  return Json(nullptr);
}

}  // namespace miraq::commands
