#include "core/json.hpp"

#include <array>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace miraq {

namespace {

// nlohmann prefixes every message with "[json.exception.<kind>.<id>] "; the page needs only the
// rest.
std::string describe(const nlohmann::detail::exception& ex) {
  std::string_view text = ex.what();
  if (!text.empty() && text.front() == '[') {
    const auto end = text.find("] ");
    if (end != std::string_view::npos) text.remove_prefix(end + 2);
  }
  return std::string(text);
}

// Only collects the first syntax error; used once the fast parse has already failed.
struct ErrorCollector {
  std::string description;
  bool null() { return true; }
  bool boolean(bool /*unused*/) { return true; }
  bool number_integer(Json::number_integer_t /*unused*/) { return true; }
  bool number_unsigned(Json::number_unsigned_t /*unused*/) { return true; }
  bool number_float(Json::number_float_t /*unused*/, const std::string& /*unused*/) { return true; }
  bool string(std::string& /*unused*/) { return true; }
  bool binary(Json::binary_t& /*unused*/) { return true; }
  bool start_object(std::size_t /*unused*/) { return true; }
  bool key(std::string& /*unused*/) { return true; }
  bool end_object() { return true; }
  bool start_array(std::size_t /*unused*/) { return true; }
  bool end_array() { return true; }
  bool parse_error(std::size_t /*unused*/, const std::string& /*unused*/,
                   const nlohmann::detail::exception& ex) {
    description = describe(ex);
    return false;
  }
};

std::string syntax_error(std::string_view text) {
  ErrorCollector collector;
  Json::sax_parse(text, &collector);
  return collector.description.empty() ? std::string("invalid JSON") : collector.description;
}

// Answers are serialised recursively, so a stored file nested a hundred thousand levels deep would
// overflow the UI thread's stack; no document of ours comes near this depth.
constexpr std::size_t max_nesting = 512;

// Where the nesting first passes max_nesting, counting brackets outside strings; nullopt when it
// never does (also for text that is no JSON at all: the parser reports that).
std::optional<std::size_t> too_deep_at(std::string_view text) {
  std::size_t depth = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      // Most of a document is string contents: jump from quote to quote. A quote ends the string
      // unless an odd number of backslashes precedes it.
      const std::size_t open = i;
      std::size_t close = open;
      do {
        close = text.find('"', close + 1);
        if (close == std::string_view::npos) return std::nullopt;
        std::size_t backslashes = 0;
        while (close - backslashes > open + 1 && text[close - backslashes - 1] == '\\') {
          ++backslashes;
        }
        if (backslashes % 2 == 0) break;
      } while (true);
      i = close + 1;
      continue;
    }
    if (c == '[' || c == '{') {
      if (++depth > max_nesting) return i;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
    ++i;
  }
  return std::nullopt;
}

}  // namespace

Result<Json> parse_json(std::string_view text, RepeatedMembers repeated) {
  if (const auto at = too_deep_at(text)) {
    return Error{"parse error at byte " + std::to_string(*at + 1) + ": nested deeper than " +
                 std::to_string(max_nesting) + " levels"};
  }
  if (repeated == RepeatedMembers::allowed) {
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (value.is_discarded()) return Error{syntax_error(text)};
    return value;
  }
  // One set of member names per open object; the first repeat is remembered and reported.
  std::vector<std::set<std::string>> open_objects;
  std::optional<std::string> repeated_name;
  const auto watch = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start:
        open_objects.emplace_back();
        break;
      case Json::parse_event_t::object_end:
        if (!open_objects.empty()) open_objects.pop_back();
        break;
      case Json::parse_event_t::key:
        if (!open_objects.empty() &&
            !open_objects.back().insert(parsed.get<std::string>()).second && !repeated_name) {
          repeated_name = parsed.get<std::string>();
        }
        break;
      default:
        break;
    }
    return true;
  };
  Json value = Json::parse(text, watch, /*allow_exceptions=*/false);
  if (value.is_discarded()) return Error{syntax_error(text)};
  if (repeated_name) return Error{"repeated member `" + *repeated_name + "`"};
  return value;
}

std::optional<std::uint64_t> as_unsigned(const Json& value, std::uint64_t max) {
  std::uint64_t number = 0;
  if (value.is_number_unsigned()) {
    number = value.get<std::uint64_t>();
  } else if (value.is_number_integer() && value.get<std::int64_t>() >= 0) {
    number = static_cast<std::uint64_t>(value.get<std::int64_t>());
  } else {
    return std::nullopt;
  }
  if (number > max) return std::nullopt;
  return number;
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `s`, or 0 when it is ill-formed.
std::size_t utf8_sequence_length(std::string_view s) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
  } else {
    return 0;
  }
  if (s.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    // Most text is ASCII: skip it without decoding.
    if (static_cast<unsigned char>(bytes.front()) < 0x80) {
      bytes.remove_prefix(1);
      continue;
    }
    const std::size_t n = utf8_sequence_length(bytes);
    if (n == 0) return false;
    bytes.remove_prefix(n);
  }
  return true;
}

std::string to_valid_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t n = utf8_sequence_length(bytes);
    if (n == 0) {
      out += "\xEF\xBF\xBD";
      bytes.remove_prefix(1);
    } else {
      out.append(bytes.substr(0, n));
      bytes.remove_prefix(n);
    }
  }
  return out;
}

namespace {

// A strict one-pass check of the JSON grammar that builds nothing; several times quicker than the
// library's own check, which tokenises every string into a buffer.
class PlainJsonScanner {
 public:
  explicit PlainJsonScanner(std::string_view text) : text_(text) {}

  bool scan() {
    for (;;) {
      skip_space();
      if (!value()) return false;
      if (!after_value()) return false;
      if (done_) return true;
    }
  }

 private:
  [[nodiscard]] bool more() const { return i_ < text_.size(); }
  [[nodiscard]] char peek() const { return text_[i_]; }
  static bool is_digit(char c) { return c >= '0' && c <= '9'; }

  void skip_space() {
    while (more() && (peek() == ' ' || peek() == '\n' || peek() == '\r' || peek() == '\t')) ++i_;
  }

  // One value; an opened container leaves its first member or element to the next round.
  bool value() {
    if (!more()) return false;
    const char c = peek();
    if (c == '{' || c == '[') {
      if (open_.size() == max_nesting) return false;
      open_.push_back(c);
      ++i_;
      skip_space();
      if (more() && peek() == (c == '{' ? '}' : ']')) {
        open_.pop_back();
        ++i_;
        return true;
      }
      if (c == '{') return member_name() && (skip_space(), value());
      return value();
    }
    if (c == '"') return string();
    if (c == 't') return literal("true");
    if (c == 'f') return literal("false");
    if (c == 'n') return literal("null");
    return number();
  }

  // Closes what ends here and moves past one separator; sets done_ at the end of the text.
  bool after_value() {
    for (;;) {
      skip_space();
      if (open_.empty()) {
        done_ = true;
        return !more();
      }
      if (!more()) return false;
      if (peek() == ',') {
        ++i_;
        if (open_.back() == '{') {
          skip_space();
          return member_name();
        }
        return true;
      }
      if (peek() != (open_.back() == '{' ? '}' : ']')) return false;
      open_.pop_back();
      ++i_;
    }
  }

  bool member_name() {
    if (!more() || peek() != '"' || !string()) return false;
    skip_space();
    if (!more() || peek() != ':') return false;
    ++i_;
    skip_space();
    return true;
  }

  bool literal(std::string_view word) {
    if (text_.substr(i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }

  // Bytes a string may hold as they are: printable ASCII but the quote and the backslash.
  static constexpr std::array<bool, 256> plain_in_string = [] {
    std::array<bool, 256> table{};
    for (int b = 0x20; b < 0x80; ++b) table[static_cast<std::size_t>(b)] = b != '"' && b != '\\';
    return table;
  }();

  bool string() {
    ++i_;
    while (more()) {
      // A saved chapter is mostly such runs and two-byte letters (Arabic); they are taken here
      // without a call per character, which keeps the check a fraction of the page's parse.
      const auto* at = reinterpret_cast<const unsigned char*>(text_.data()) + i_;
      const auto* end = reinterpret_cast<const unsigned char*>(text_.data()) + text_.size();
      while (at != end) {
        if (plain_in_string[*at]) {
          ++at;
        } else if (*at >= 0xC2 && *at <= 0xDF && end - at >= 2 && (at[1] & 0xC0) == 0x80) {
          at += 2;
        } else {
          break;
        }
      }
      i_ = static_cast<std::size_t>(at - reinterpret_cast<const unsigned char*>(text_.data()));
      if (!more()) return false;
      const auto b = static_cast<unsigned char>(peek());
      if (b == '"') {
        ++i_;
        return true;
      }
      if (b == '\\') {
        if (!escape()) return false;
      } else if (b < 0x80) {
        return false;  // a control character
      } else {
        const std::size_t n = utf8_sequence_length(text_.substr(i_));
        if (n == 0) return false;
        i_ += n;
      }
    }
    return false;
  }

  std::optional<unsigned> hex4(std::size_t at) const {
    if (at + 4 > text_.size()) return std::nullopt;
    unsigned value = 0;
    for (std::size_t k = at; k < at + 4; ++k) {
      const char c = text_[k];
      unsigned digit = 0;
      if (c >= '0' && c <= '9') {
        digit = static_cast<unsigned>(c - '0');
      } else if (c >= 'a' && c <= 'f') {
        digit = static_cast<unsigned>(c - 'a' + 10);
      } else if (c >= 'A' && c <= 'F') {
        digit = static_cast<unsigned>(c - 'A' + 10);
      } else {
        return std::nullopt;
      }
      value = value * 16 + digit;
    }
    return value;
  }

  // The parser refuses unpaired surrogates, which the page's JSON.parse would take.
  bool escape() {
    if (i_ + 1 >= text_.size()) return false;
    const char c = text_[i_ + 1];
    if (std::string_view("\"\\/bfnrt").find(c) != std::string_view::npos) {
      i_ += 2;
      return true;
    }
    if (c != 'u') return false;
    const auto unit = hex4(i_ + 2);
    if (!unit || (*unit >= 0xDC00 && *unit <= 0xDFFF)) return false;
    i_ += 6;
    if (*unit < 0xD800 || *unit > 0xDBFF) return true;
    if (text_.substr(i_, 2) != "\\u") return false;
    const auto low = hex4(i_ + 2);
    if (!low || *low < 0xDC00 || *low > 0xDFFF) return false;
    i_ += 6;
    return true;
  }

  bool number() {
    const bool negative = peek() == '-';
    if (negative) ++i_;
    if (!more() || !is_digit(peek())) return false;
    long magnitude = 0;  // digits before the point, then plus the exponent
    if (peek() == '0') {
      ++i_;
    } else {
      while (more() && is_digit(peek())) {
        ++i_;
        ++magnitude;
      }
    }
    bool integer = true;
    if (more() && peek() == '.') {
      integer = false;
      ++i_;
      if (!more() || !is_digit(peek())) return false;
      while (more() && is_digit(peek())) ++i_;
    }
    if (more() && (peek() == 'e' || peek() == 'E')) {
      integer = false;
      ++i_;
      bool minus = false;
      if (more() && (peek() == '+' || peek() == '-')) minus = text_[i_++] == '-';
      if (!more() || !is_digit(peek())) return false;
      long exponent = 0;
      while (more() && is_digit(peek())) {
        if (exponent < 100000) exponent = exponent * 10 + (peek() - '0');
        ++i_;
      }
      magnitude += minus ? -exponent : exponent;
    }
    // The parser reads "-0" as 0 and refuses numbers past the double range.
    if (negative && integer && magnitude == 0) return false;
    return magnitude <= 300;
  }

  std::string_view text_;
  std::size_t i_ = 0;
  std::vector<char> open_;  // '{' or '[' of every open container
  bool done_ = false;
};

}  // namespace

bool is_plain_json(std::string_view text) { return PlainJsonScanner(text).scan(); }

}  // namespace miraq
