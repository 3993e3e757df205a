/*
 * Reads and builds the listener's paths for saved chapters, and works out which bytes answer a
 * Range header. A path is taken apart from left to right, prefix, token, reciter and chapter, and
 * the first part that does not fit ends the reading. The range part knows only the file's size and
 * touches no file, so the caller sends the bytes that the answer describes.
 */
#include "shell/saved_audio.hpp"

#include <charconv>
#include <limits>

#include "shell/bridge_guard.hpp"

namespace miraq::shell {

namespace {

// Decimal digits only, the whole text, no overflow.
template <typename Number>
std::optional<Number> decimal(std::string_view text) {
  if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
  Number value = 0;
  const char* end = text.data() + text.size();
  const auto [at, ec] = std::from_chars(text.data(), end, value);
  // from_chars reads "12a" as 12 without an error; comparing the stop position with the end
  // refuses it.
  if (ec != std::errc() || at != end) return std::nullopt;
  return value;
}

// As in a storage key: no leading zeros, so one recitation has one path.
std::optional<std::uint32_t> id_number(std::string_view text) {
  // "0" passes, "07" does not.
  if (text.size() > 1 && text.front() == '0') return std::nullopt;
  return decimal<std::uint32_t>(text);
}

ByteRangeAnswer unsatisfiable(std::uint64_t size) {
  return {416, 0, 0, "bytes */" + std::to_string(size)};
}

}  // namespace

std::optional<SavedAudioId> saved_file_of(std::string_view url_path, std::string_view prefix,
                                          std::string_view token) {
  // An empty token matches nothing, not even a path whose token segment is empty.
  if (token.empty() || prefix.empty() || !url_path.starts_with(prefix)) return std::nullopt;
  std::string_view rest = url_path.substr(prefix.size());
  const auto slash = rest.find('/');
  if (slash == std::string_view::npos || !constant_time_equal(rest.substr(0, slash), token)) {
    return std::nullopt;
  }
  rest = rest.substr(slash + 1);
  const auto second = rest.find('/');
  if (second == std::string_view::npos) return std::nullopt;
  const auto reciter = id_number(rest.substr(0, second));
  // Any further slash stays in this text and makes it fail as a number, so longer paths are
  // refused.
  const auto chapter = id_number(rest.substr(second + 1));
  if (!reciter || !chapter) return std::nullopt;
  return SavedAudioId{*reciter, *chapter};
}

std::string saved_file_path(std::string_view prefix, std::string_view token,
                            const SavedAudioId& id) {
  return std::string(prefix) + std::string(token) + "/" + std::to_string(id.reciter_id) + "/" +
         std::to_string(id.chapter_id);
}

ByteRangeAnswer answer_range(std::optional<std::string_view> range, std::uint64_t size) {
  const auto whole = [size] { return ByteRangeAnswer{200, 0, size, {}}; };
  constexpr std::string_view unit = "bytes=";
  if (!range || !range->starts_with(unit)) return whole();
  const std::string_view spec = range->substr(unit.size());
  const auto dash = spec.find('-');
  if (dash == std::string_view::npos || spec.find(',') != std::string_view::npos) return whole();
  const std::string_view from = spec.substr(0, dash);
  const std::string_view to = spec.substr(dash + 1);
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  if (from.empty()) {  // the last N bytes
    const auto suffix = decimal<std::uint64_t>(to);
    if (!suffix) return whole();
    // Must come before size - 1 below, which would wrap around for an empty file.
    if (*suffix == 0 || size == 0) return unsatisfiable(size);
    // For 1000 bytes, "bytes=-200" gives 800 to 999, and "bytes=-5000" starts at 0 and covers the
    // whole file, still as a 206.
    first = *suffix >= size ? 0 : size - *suffix;
    last = size - 1;
  } else {
    const auto start = decimal<std::uint64_t>(from);
    // An open end becomes the largest number and is cut to the last byte below: "bytes=500-" of
    // 1000 bytes gives 500 to 999, length 500.
    const auto end = to.empty()
                         ? std::optional<std::uint64_t>(std::numeric_limits<std::uint64_t>::max())
                         : decimal<std::uint64_t>(to);
    // Form is judged before size, so "bytes=9-5" gets the whole file even when the file has only 3
    // bytes.
    if (!start || !end || *end < *start) return whole();
    // Also catches an empty file, since no start is below 0, so size - 1 below cannot wrap.
    if (*start >= size) return unsatisfiable(size);
    first = *start;
    last = *end >= size ? size - 1 : *end;
  }
  return {
      206, first, last - first + 1,
      "bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" + std::to_string(size)};
}

}  // namespace miraq::shell
