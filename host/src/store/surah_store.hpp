#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/byte_buffer.hpp"
#include "core/json.hpp"
#include "core/result.hpp"

namespace miraq::store {

// Description of one saved surah bundle, written to and read from its "meta.json".
struct OfflineSurahMeta {
  std::string key;
  std::uint32_t reciter_id = 0;
  std::string reciter_name;
  std::uint32_t chapter_id = 0;
  std::string surah_name;
  std::string surah_arabic;
  std::uint32_t verses_count = 0;
  std::uint64_t audio_size_bytes = 0;
  std::string downloaded_at;  // whole seconds since 1970 in decimal
};

// A new bundle's meta with its ids and its key ("7_1" for reciter 7, chapter 1), which also
// names its folder; the caller fills in the rest.
OfflineSurahMeta bundle_meta(std::uint32_t reciter_id, std::uint32_t chapter_id);

// The nine members in their fixed order.
Json meta_to_json(const OfflineSurahMeta& meta);
// "meta.json" as written: two-space indent, Arabic unescaped, no final newline.
std::string meta_file_text(const OfflineSurahMeta& meta);
// All nine members with their types; others ignored, a repeated member refused.
Result<OfflineSurahMeta> parse_meta_text(std::string_view text);

// The bundle answer {meta, verses, audioData} as JSON text, or nullopt when the bundle has no
// "meta.json". The stored files go into it as they are when they are plain JSON.
Result<std::optional<ByteBuffer>> get_offline_surah(const std::filesystem::path& data_dir,
                                                    std::uint32_t reciter_id,
                                                    std::uint32_t chapter_id);

// Where a saved recitation's audio file is (whether or not it exists).
std::filesystem::path offline_audio_path(const std::filesystem::path& data_dir,
                                         std::uint32_t reciter_id, std::uint32_t chapter_id);

// The bytes of "audio.mp3"; "Offline audio not found" or "Read audio failed: ".
Result<ByteBuffer> read_offline_audio(const std::filesystem::path& data_dir,
                                      std::uint32_t reciter_id, std::uint32_t chapter_id);

// Every bundle with a valid "meta.json", by chapter ascending, listing order kept within one.
Result<std::vector<OfflineSurahMeta>> list_offline_surahs(const std::filesystem::path& data_dir);

Status delete_offline_surah(const std::filesystem::path& data_dir, std::uint32_t reciter_id,
                            std::uint32_t chapter_id);

// The four files of a downloaded bundle, "meta.json" last so that a bundle is only listed once
// the rest of it is on disk.
struct BundleFiles {
  const OfflineSurahMeta& meta;
  std::string_view verses_json;
  std::string_view audio_data_json;
  std::span<const std::byte> audio;
};
Status write_offline_surah(const std::filesystem::path& data_dir, const BundleFiles& files);

}  // namespace miraq::store
