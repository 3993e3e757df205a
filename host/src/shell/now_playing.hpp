#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/result.hpp"

namespace miraq::shell {

// The bridge path on which the page tells the host what plays, for the desktop's media controls.
// It is no command: the host answers it itself, after the same checks as any bridge request.
inline constexpr std::string_view now_playing_path = "media_controls";

// What the page reports after every change of track, verse or playing state.
struct NowPlaying {
  std::string title;   // the chapter's name with the verse that plays
  std::string artist;  // the reciter
  std::string album;
  std::uint32_t chapter = 0;  // 1..114
  std::uint32_t verse = 0;    // the verse's number in the chapter; 0 before the first verse
  bool playing = false;
};

// Reads the page's report: {title, artist, album, chapter, verseKey ("2:255" or null), playing}.
// Anything else (a missing or mistyped member, a verse key of another chapter) is an error.
Result<NowPlaying> parse_now_playing(std::string_view json);

}  // namespace miraq::shell
