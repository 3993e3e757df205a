#include "store/text_pack.hpp"

#include <algorithm>
#include <string>
#include <system_error>
#include <type_traits>

#include "store/atomic_file.hpp"
#include "store/files.hpp"

namespace miraq::store {

namespace fs = std::filesystem;

namespace {

fs::path text_pack_dir(const fs::path& data_dir) { return data_dir / "offline_text"; }

fs::path chapter_path(const fs::path& data_dir, std::uint32_t chapter_id) {
  return text_pack_dir(data_dir) / (std::to_string(chapter_id) + ".json");
}

// The file stem when it is all ASCII, else "" (no number): narrowing a wide Windows name that is
// not could throw, and a number has only ASCII characters anyway.
std::string ascii_stem(const fs::path& entry) {
  const fs::path name_stem = entry.filename().stem();
  std::string stem;
  for (const fs::path::value_type c : name_stem.native()) {
    const auto code = static_cast<std::make_unsigned_t<fs::path::value_type>>(c);
    if (code > 0x7F) return {};
    stem.push_back(static_cast<char>(code));
  }
  return stem;
}

}  // namespace

std::optional<std::uint32_t> parse_chapter_stem(std::string_view stem) {
  if (!stem.empty() && stem.front() == '+') stem.remove_prefix(1);
  if (stem.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : stem) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(c - '0');
    if (value > UINT32_MAX) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

Status save_text_chapter(const fs::path& data_dir, std::uint32_t chapter_id,
                         std::string_view verses_json) {
  if (chapter_id < first_chapter_id || chapter_id > last_chapter_id) {
    return Error{"Invalid chapter id"};
  }
  if (is_link(text_pack_dir(data_dir))) return Error{"Create dir failed: Is a symbolic link"};
  return write_file_atomic(chapter_path(data_dir, chapter_id), verses_json);
}

Result<std::optional<Json>> get_text_chapter(const fs::path& data_dir, std::uint32_t chapter_id) {
  const auto path = chapter_path(data_dir, chapter_id);
  if (!has_attributes(path)) return std::optional<Json>();
  // Read as UTF-8 text first, so a file that is not text is reported as such, not as bad JSON.
  auto text = read_utf8_file(path);
  if (!text) return text.error();
  auto value = parse_json(*text);
  if (!value) return value.error();
  return std::optional<Json>(std::move(*value));
}

Result<std::vector<std::uint32_t>> list_text_chapters(const fs::path& data_dir) {
  const auto dir = text_pack_dir(data_dir);
  std::vector<std::uint32_t> chapters;
  if (!has_attributes(dir)) return chapters;
  std::error_code ec;
  fs::directory_iterator it(dir, ec);
  if (ec) return Error{ec.message()};
  // An entry that cannot be read ends the walk; what was read so far still counts.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    if (auto chapter = parse_chapter_stem(ascii_stem(it->path()))) chapters.push_back(*chapter);
  }
  std::sort(chapters.begin(), chapters.end());
  return chapters;
}

Status delete_text_pack(const fs::path& data_dir) {
  const auto dir = text_pack_dir(data_dir);
  if (!has_attributes(dir)) return ok_status();
  std::error_code ec;
  fs::remove_all(dir, ec);
  if (ec) return fail("Delete offline text pack failed: ", ec);
  return ok_status();
}

}  // namespace miraq::store
