/*
 * Turns the page's JSON report into a checked NowPlaying, or into an error that names the member
 * at fault. The members are checked one after another and the first problem ends the parse, so a
 * caller gets a complete value or none. The verse key is compared with the chapter already stored,
 * so the chapter has to be read before it.
 */
#include "shell/now_playing.hpp"

#include <charconv>
#include <optional>
#include <utility>

#include "core/json.hpp"

namespace miraq::shell {

namespace {

constexpr std::uint32_t last_chapter = 114;
// One bound for the verse numbers of all chapters, not the length of the chapter at hand.
constexpr std::uint32_t longest_chapter = 286;

// The number a verse key's part writes in plain decimal digits; 0 for anything else.
std::uint32_t number_of(std::string_view digits) {
  std::uint32_t value = 0;
  const auto* end = digits.data() + digits.size();
  const auto [at, error] = std::from_chars(digits.data(), end, value);
  // from_chars stops at the first character that is no digit without reporting an error, so the
  // test against end is what refuses "25x". Refusing a leading zero also refuses "0" itself, which
  // leaves 0 free to mean "no number".
  if (error != std::errc{} || at != end || digits.empty() || digits.front() == '0') return 0;
  return value;
}

Result<std::string> text_member(const Json& object, const char* name) {
  const auto found = object.find(name);
  if (found == object.end() || !found->is_string()) {
    return Error{std::string("media_controls: ") + name + " must be a string"};
  }
  auto text = found->get<std::string>();
  if (!is_valid_utf8(text)) return Error{std::string("media_controls: ") + name + " is not UTF-8"};
  return text;
}

}  // namespace

Result<NowPlaying> parse_now_playing(std::string_view json) {
  auto parsed = parse_json(json);
  if (!parsed) return Error{"media_controls: " + parsed.error().message};
  const Json& object = *parsed;
  if (!object.is_object()) return Error{"media_controls: the report must be an object"};

  NowPlaying now;
  for (auto [name, field] : {std::pair{"title", &now.title}, std::pair{"artist", &now.artist},
                             std::pair{"album", &now.album}}) {
    auto text = text_member(object, name);
    if (!text) return text.error();
    *field = std::move(*text);
  }
  const auto chapter = object.find("chapter");
  // A missing member and an unusable value both end up as nullopt, so one message covers them;
  // zero needs its own test because only the upper bound is passed on.
  const auto chapter_number =
      chapter == object.end() ? std::nullopt : as_unsigned(*chapter, last_chapter);
  if (!chapter_number || *chapter_number == 0) {
    return Error{"media_controls: chapter must be a number from 1 to 114"};
  }
  now.chapter = static_cast<std::uint32_t>(*chapter_number);

  const auto verse_key = object.find("verseKey");
  if (verse_key == object.end() || !(verse_key->is_null() || verse_key->is_string())) {
    return Error{"media_controls: verseKey must be a verse key or null"};
  }
  // A null key skips this block and leaves verse at 0, while a missing member was already refused
  // above.
  if (verse_key->is_string()) {
    const auto key = verse_key->get<std::string>();
    const auto colon = key.find(':');
    // Without a colon substr keeps the whole key, and the verse below becomes 0, which refuses it.
    // "2:255" gives 2 and 255; in "2:255:1" the second part is "255:1", which is no number.
    const std::uint32_t of_chapter = number_of(std::string_view(key).substr(0, colon));
    const std::uint32_t verse =
        colon == std::string::npos ? 0 : number_of(std::string_view(key).substr(colon + 1));
    if (of_chapter != now.chapter || verse == 0 || verse > longest_chapter) {
      return Error{"media_controls: verseKey " + key + " is not a verse of chapter " +
                   std::to_string(now.chapter)};
    }
    now.verse = verse;
  }

  const auto playing = object.find("playing");
  if (playing == object.end() || !playing->is_boolean()) {
    return Error{"media_controls: playing must be true or false"};
  }
  now.playing = playing->get<bool>();
  return now;
}

}  // namespace miraq::shell
