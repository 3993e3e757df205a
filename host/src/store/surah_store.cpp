/*
 * Keeps each saved chapter of a reciter as a bundle, a folder under "offline" holding the
 * metadata, the verses, the audio data and the sound file. Writing goes through atomic file
 * replacement, one file at a time, and meta.json is what makes a bundle visible to lookup and
 * listing. The metadata is parsed strictly into a struct, while the verses and audio data pass
 * through as JSON text. No state is held between calls; the data folder is passed in each time.
 */
#include "store/surah_store.hpp"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "platform/file_io.hpp"
#include "store/atomic_file.hpp"
#include "store/files.hpp"

namespace miraq::store {

namespace fs = std::filesystem;

namespace {

// Reciter 7 and chapter 2 give "7_2", which is both the bundle's folder name and the "key" in its
// metadata.
std::string storage_key(std::uint32_t reciter_id, std::uint32_t chapter_id) {
  return std::to_string(reciter_id) + "_" + std::to_string(chapter_id);
}

fs::path surah_dir(const fs::path& data_dir, std::string_view key) {
  return data_dir / "offline" / key;
}

fs::path surah_dir(const fs::path& data_dir, std::uint32_t reciter_id, std::uint32_t chapter_id) {
  return surah_dir(data_dir, storage_key(reciter_id, chapter_id));
}

std::string missing(std::string_view name) {
  return "meta.json: missing member `" + std::string(name) + "`";
}

std::string wrong_type(std::string_view name, std::string_view expected) {
  return "meta.json: member `" + std::string(name) + "` must be " + std::string(expected);
}

Result<std::string> text_member(const Json& object, const char* name) {
  const auto it = object.find(name);
  if (it == object.end()) return Error{missing(name)};
  // The type is tested first because get would throw on a value that is not a string.
  if (!it->is_string()) return Error{wrong_type(name, "a string")};
  return it->get<std::string>();
}

// `max` is the largest value the target field can hold, and `expected` words the same limit for
// the message, so the two have to agree.
Result<std::uint64_t> unsigned_member(const Json& object, const char* name, std::uint64_t max,
                                      std::string_view expected) {
  const auto it = object.find(name);
  if (it == object.end()) return Error{missing(name)};
  const auto value = as_unsigned(*it, max);
  if (!value) return Error{wrong_type(name, expected)};
  return *value;
}

Result<std::uint32_t> u32_member(const Json& object, const char* name) {
  auto value = unsigned_member(object, name, UINT32_MAX, "an integer from 0 to 4294967295");
  if (!value) return value.error();
  // Nothing is lost in the cast, since the value was bounded by UINT32_MAX above.
  return static_cast<std::uint32_t>(*value);
}

}  // namespace

// Fills only what follows from the two ids; names, counts, size and date are left for the caller.
OfflineSurahMeta bundle_meta(std::uint32_t reciter_id, std::uint32_t chapter_id) {
  OfflineSurahMeta meta;
  meta.key = storage_key(reciter_id, chapter_id);
  meta.reciter_id = reciter_id;
  meta.chapter_id = chapter_id;
  return meta;
}

Json meta_to_json(const OfflineSurahMeta& meta) {
  Json out = Json::object();
  // Matches the nine members below. It only reserves room, so a wrong count would not change the
  // result.
  out.get_ref<Json::object_t&>().reserve(9);
  // These names are the ones parse_meta_text requires; a renamed or dropped member here would make
  // newly written bundles unreadable.
  out["key"] = meta.key;
  out["reciterId"] = meta.reciter_id;
  out["reciterName"] = meta.reciter_name;
  out["chapterId"] = meta.chapter_id;
  out["surahName"] = meta.surah_name;
  out["surahArabic"] = meta.surah_arabic;
  out["versesCount"] = meta.verses_count;
  out["audioSizeBytes"] = meta.audio_size_bytes;
  out["downloadedAt"] = meta.downloaded_at;
  return out;
}

std::string meta_file_text(const OfflineSurahMeta& meta) {
  // Indented by two spaces, with other scripts written as they are. Bad UTF-8 in a name is
  // replaced instead of throwing, so it cannot stop a save.
  return meta_to_json(meta).dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace);
}

Result<OfflineSurahMeta> parse_meta_text(std::string_view text) {
  // Repeated members are refused, so it never has to be settled which of two "chapterId" values
  // counts.
  auto parsed = parse_json(text, RepeatedMembers::refused);
  if (!parsed) return parsed.error();
  const Json& object = *parsed;
  // From here on every member is required, while unknown extra ones are ignored.
  if (!object.is_object()) return Error{"meta.json: expected an object"};
  OfflineSurahMeta meta;
  // Members are checked in their documented order, so the first problem is the one reported.
  auto key = text_member(object, "key");
  if (!key) return key.error();
  meta.key = std::move(*key);
  auto reciter_id = u32_member(object, "reciterId");
  if (!reciter_id) return reciter_id.error();
  meta.reciter_id = *reciter_id;
  auto reciter_name = text_member(object, "reciterName");
  if (!reciter_name) return reciter_name.error();
  meta.reciter_name = std::move(*reciter_name);
  auto chapter_id = u32_member(object, "chapterId");
  if (!chapter_id) return chapter_id.error();
  meta.chapter_id = *chapter_id;
  auto surah_name = text_member(object, "surahName");
  if (!surah_name) return surah_name.error();
  meta.surah_name = std::move(*surah_name);
  auto surah_arabic = text_member(object, "surahArabic");
  if (!surah_arabic) return surah_arabic.error();
  meta.surah_arabic = std::move(*surah_arabic);
  auto verses_count = u32_member(object, "versesCount");
  if (!verses_count) return verses_count.error();
  meta.verses_count = *verses_count;
  auto audio_size = unsigned_member(object, "audioSizeBytes", UINT64_MAX,
                                    "an integer from 0 to 18446744073709551615");
  if (!audio_size) return audio_size.error();
  meta.audio_size_bytes = *audio_size;
  auto downloaded_at = text_member(object, "downloadedAt");
  if (!downloaded_at) return downloaded_at.error();
  meta.downloaded_at = std::move(*downloaded_at);
  return meta;
}

Result<std::optional<ByteBuffer>> get_offline_surah(const fs::path& data_dir,
                                                    std::uint32_t reciter_id,
                                                    std::uint32_t chapter_id) {
  const auto dir = surah_dir(data_dir, reciter_id, chapter_id);
  const auto meta_path = dir / "meta.json";
  // Only a missing meta.json means "not saved"; once it is there, a missing or broken file beside
  // it is an error.
  if (!has_attributes(meta_path)) return std::optional<ByteBuffer>();
  auto meta_text = read_utf8_file(meta_path);
  if (!meta_text) return meta_text.error();
  auto meta = parse_meta_text(*meta_text);
  if (!meta) return meta.error();
  // Comes back as valid JSON text, which is what lets it be joined below without being parsed into
  // the answer.
  auto verses = read_answerable_json(dir / "verses.json");
  if (!verses) return verses.error();
  auto audio_data = read_answerable_json(dir / "audio_data.json");
  if (!audio_data) return audio_data.error();
  // The metadata goes through the struct and is written anew, so extra members in the file do not
  // reach the page.
  const std::string head =
      R"({"meta":)" + meta_to_json(*meta).dump(-1, ' ', false, Json::error_handler_t::replace) +
      R"(,"verses":)";
  constexpr std::string_view middle = R"(,"audioData":)";
  constexpr std::string_view tail = "}";
  // The buffer starts uninitialized, so its size must be exactly the sum of the parts copied
  // below; a part added to the loop has to be added here too.
  ByteBuffer answer = ByteBuffer::uninitialized(head.size() + verses->size() + middle.size() +
                                                audio_data->size() + tail.size());
  std::byte* out = answer.data();
  for (const std::string_view part :
       {std::string_view(head), verses->text(), middle, audio_data->text(), tail}) {
    // An empty part may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!part.empty()) std::memcpy(out, part.data(), part.size());
    out += part.size();
  }
  return std::optional<ByteBuffer>(std::move(answer));
}

fs::path offline_audio_path(const fs::path& data_dir, std::uint32_t reciter_id,
                            std::uint32_t chapter_id) {
  return surah_dir(data_dir, reciter_id, chapter_id) / "audio.mp3";
}

Result<ByteBuffer> read_offline_audio(const fs::path& data_dir, std::uint32_t reciter_id,
                                      std::uint32_t chapter_id) {
  const auto path = offline_audio_path(data_dir, reciter_id, chapter_id);
  // Absent audio is an error here, unlike in get_offline_surah, where an absent bundle is an empty
  // answer.
  if (!has_attributes(path)) return Error{"Offline audio not found"};
  auto bytes = platform::read_file(path);
  if (!bytes) return fail("Read audio failed: ", bytes.error().message);
  return std::move(*bytes);
}

Result<std::vector<OfflineSurahMeta>> list_offline_surahs(const fs::path& data_dir) {
  const auto offline = data_dir / "offline";
  std::vector<OfflineSurahMeta> metas;
  // Before the first save there is no folder, which gives an empty list and no error.
  if (!has_attributes(offline)) return metas;
  std::error_code ec;
  fs::directory_iterator it(offline, ec);
  // Only a failure to open the folder is reported. If a later step fails, the loop ends and the
  // bundles read so far are returned.
  if (ec) return Error{ec.message()};
  // A broken bundle never breaks the listing; only the direct reads report it.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const auto meta_path = it->path() / "meta.json";
    // Also passes over stray files and bundles whose metadata has not been written.
    if (!has_attributes(meta_path)) continue;
    auto text = read_utf8_file(meta_path);
    if (!text) continue;
    auto meta = parse_meta_text(*text);
    if (!meta) continue;
    metas.push_back(std::move(*meta));
  }
  // Bundles of the same chapter by different reciters keep the order in which the directory gave
  // them, which the file system decides.
  std::stable_sort(metas.begin(), metas.end(),
                   [](const auto& a, const auto& b) { return a.chapter_id < b.chapter_id; });
  return metas;
}

Status delete_offline_surah(const fs::path& data_dir, std::uint32_t reciter_id,
                            std::uint32_t chapter_id) {
  const auto dir = surah_dir(data_dir, reciter_id, chapter_id);
  // Deleting a bundle that is not there succeeds, so a repeated delete does no harm.
  if (!has_attributes(dir)) return ok_status();
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) return fail("Delete offline dir failed: ", ec);
  return ok_status();
}

Status write_offline_surah(const fs::path& data_dir, const BundleFiles& files) {
  // The folder comes from the key in the metadata, while reads and deletes derive it from the ids.
  // They meet only when the key has the form that bundle_meta gives it.
  const auto dir = surah_dir(data_dir, files.meta.key);
  // Checks both "offline" and the bundle's own folder, and has to run before create_directories,
  // which accepts a link to a folder as an existing one.
  if (is_link(dir.parent_path()) || is_link(dir)) {
    return Error{"Create offline dir failed: Is a symbolic link"};
  }
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return fail("Create offline dir failed: ", ec);
  // The order matters: meta.json goes last, so a first save that stops halfway leaves a folder
  // that lookup and listing treat as not saved. Each file is replaced whole, but the four together
  // are not one step.
  if (auto s = write_file_atomic(dir / "verses.json", files.verses_json); !s) return s;
  if (auto s = write_file_atomic(dir / "audio_data.json", files.audio_data_json); !s) return s;
  if (auto s = write_file_atomic(dir / "audio.mp3", files.audio); !s) return s;
  return write_file_atomic(dir / "meta.json", meta_file_text(files.meta));
}

}  // namespace miraq::store
