// The meta.json reader: any text is either refused with a description or read as a meta that
// writes back to a text reading the same. Also the UTF-8 check and repair it relies on.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "core/json.hpp"
#include "store/surah_store.hpp"

namespace {

bool same(const miraq::store::OfflineSurahMeta& a, const miraq::store::OfflineSurahMeta& b) {
  return a.key == b.key && a.reciter_id == b.reciter_id && a.reciter_name == b.reciter_name &&
         a.chapter_id == b.chapter_id && a.surah_name == b.surah_name &&
         a.surah_arabic == b.surah_arabic && a.verses_count == b.verses_count &&
         a.audio_size_bytes == b.audio_size_bytes && a.downloaded_at == b.downloaded_at;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!miraq::is_valid_utf8(miraq::to_valid_utf8(text))) std::abort();
  if (miraq::is_valid_utf8(text) && miraq::to_valid_utf8(text) != text) std::abort();

  auto meta = miraq::store::parse_meta_text(text);
  if (!meta) {
    if (meta.error().message.empty()) std::abort();
    return 0;
  }
  // Only texts that are UTF-8 reach the reader from disk; the writer keeps those exact.
  if (!miraq::is_valid_utf8(text)) return 0;
  auto again = miraq::store::parse_meta_text(miraq::store::meta_file_text(*meta));
  if (!again || !same(*meta, *again)) {
    std::fprintf(stderr, "meta.json did not read back the same\n");
    std::abort();
  }
  return 0;
}
