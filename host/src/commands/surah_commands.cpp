/*
 * Answers the page's requests to read, list and delete stored surah bundles. Apart from the
 * listing, which takes no arguments, each handler decodes the reciter and chapter ids first, so a
 * bad argument is refused before the data dir is resolved. A store's error goes back to the page
 * unchanged.
 */
#include "commands/commands.hpp"
#include "store/data_dir.hpp"
#include "store/surah_store.hpp"

namespace miraq::commands {

namespace {

struct BundleId {
  std::uint32_t reciter_id;
  std::uint32_t chapter_id;
};

// Stops at the first bad id: when both are wrong, the error is about reciterId. The command name
// is passed on to the argument decoder.
Result<BundleId> decode_bundle_id(const char* command, const Json& args) {
  const bridge::Args decoded(command, args);
  auto reciter_id = decoded.u32("reciterId");
  if (!reciter_id) return reciter_id.error();
  auto chapter_id = decoded.u32("chapterId");
  if (!chapter_id) return chapter_id.error();
  return BundleId{*reciter_id, *chapter_id};
}

}  // namespace

bridge::Reply get_offline_surah(const Json& args) {
  auto id = decode_bundle_id("get_offline_surah", args);
  if (!id) return id.error();
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto bundle = store::get_offline_surah(*dir, id->reciter_id, id->chapter_id);
  if (!bundle) return bundle.error();
  // A bundle that is absent without an error is answered with null, so the page can tell it from a
  // failure.
  if (!*bundle) return Json(nullptr);
  return bridge::JsonText{std::move(**bundle)};
}

bridge::Reply read_offline_audio(const Json& args) {
  auto id = decode_bundle_id("read_offline_audio", args);
  if (!id) return id.error();
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto audio = store::read_offline_audio(*dir, id->reciter_id, id->chapter_id);
  if (!audio) return audio.error();
  // There is no null answer here, unlike get_offline_surah: the page gets bytes or an error.
  return bridge::RawBytes{std::move(*audio)};
}

bridge::Reply list_offline_surahs(const Json& /*args*/) {
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  auto metas = store::list_offline_surahs(*dir);
  if (!metas) return metas.error();
  // Starts as an explicit array so that no bundles gives [], where a default Json would give null.
  Json list = Json::array();
  for (const auto& meta : *metas) list.push_back(store::meta_to_json(meta));
  return list;
}

bridge::Reply delete_offline_surah(const Json& args) {
  auto id = decode_bundle_id("delete_offline_surah", args);
  if (!id) return id.error();
  auto dir = store::resolve_app_data_dir();
  if (!dir) return dir.error();
  if (auto deleted = store::delete_offline_surah(*dir, id->reciter_id, id->chapter_id); !deleted) {
    return deleted.error();
  }
  return Json(nullptr);
}

}  // namespace miraq::commands
