#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace miraq::shell {

// A saved recitation plays from the loopback listener at "/saved-audio/<token>/<reciterId>/
// <chapterId>". A media element can send no header, so the run's media token rides in the path.
// It is not the command key (page scripts see it in the element's source) and opens nothing but
// saved chapters, read-only.
inline constexpr std::string_view saved_audio_prefix = "/saved-audio/";
// The same chapter's bundle answer {meta, verses, audioData}, as get_offline_surah gives it: over
// the listener the page gets it in one piece instead of the bridge's small ones.
inline constexpr std::string_view saved_surah_prefix = "/saved-surah/";

struct SavedAudioId {
  std::uint32_t reciter_id = 0;
  std::uint32_t chapter_id = 0;
};

// The chapter a path of the route `prefix` names when it carries this run's token (compared in
// constant time); nullopt for any other route, path, token or number form.
std::optional<SavedAudioId> saved_file_of(std::string_view url_path, std::string_view prefix,
                                          std::string_view token);
inline std::optional<SavedAudioId> saved_audio_of(std::string_view url_path,
                                                  std::string_view token) {
  return saved_file_of(url_path, saved_audio_prefix, token);
}
inline std::optional<SavedAudioId> saved_surah_of(std::string_view url_path,
                                                  std::string_view token) {
  return saved_file_of(url_path, saved_surah_prefix, token);
}

// The path of a chapter on the route `prefix` for `token` (the page builds the same).
std::string saved_file_path(std::string_view prefix, std::string_view token,
                            const SavedAudioId& id);

// What to answer for the Range header of a request for a file of `size` bytes.
struct ByteRangeAnswer {
  int status = 200;           // 200 whole file, 206 a part, 416 nothing satisfiable
  std::uint64_t first = 0;    // first byte sent
  std::uint64_t length = 0;   // bytes sent
  std::string content_range;  // the Content-Range header; empty for 200
};

// Only one range of bytes is honoured; anything else (no header, several ranges, another unit,
// a malformed value) answers the whole file, as a server without range support would.
ByteRangeAnswer answer_range(std::optional<std::string_view> range, std::uint64_t size);

}  // namespace miraq::shell
