/*
 * Decodes a command's JSON arguments into typed values, or into an error naming the command and
 * the full argument path. The typed readers share one lookup and one error builder, and a nested
 * reader carries its parent's path along. Readers only refer to the JSON, so the document must
 * outlive them.
 */
#include "bridge/args.hpp"

namespace miraq::bridge {

const Json* Args::find(const char* name) const {
  // Arguments that are null or an array end up reported as a missing member.
  if (!args_.is_object()) return nullptr;
  const auto it = args_.find(name);
  return it == args_.end() ? nullptr : &*it;
}

// Inside a nested record the text reads, for example, "argument payload.reciterId is missing".
Error Args::refuse(const char* name, std::string_view problem) const {
  std::string text = "Command ";
  text += command_;
  text += ": argument ";
  text += prefix_;
  text += name;
  text += ' ';
  text += problem;
  return Error{std::move(text)};
}

Result<std::uint32_t> Args::u32(const char* name) const {
  const Json* value = find(name);
  if (value == nullptr) return refuse(name, "is missing");
  // The upper bound makes the narrowing cast below lossless.
  const auto number = as_unsigned(*value, UINT32_MAX);
  if (!number) return refuse(name, "must be an integer from 0 to 4294967295");
  return static_cast<std::uint32_t>(*number);
}

Result<std::string> Args::text(const char* name) const {
  const Json* value = find(name);
  if (value == nullptr) return refuse(name, "is missing");
  if (!value->is_string()) return refuse(name, "must be a string");
  return value->get<std::string>();
}

Result<Args> Args::object(const char* name) const {
  const Json* value = find(name);
  if (value == nullptr) return refuse(name, "is missing");
  if (!value->is_object()) return refuse(name, "must be an object");
  Args nested(command_, *value);
  // Prefixes accumulate, so a record two levels down is named "a.b.".
  nested.prefix_ = prefix_ + name + ".";
  return nested;
}

Result<DownloadSurahPayload> decode_payload(const Args& args) {
  DownloadSurahPayload p;
  const auto take_u32 = [&](const char* name, std::uint32_t& out) -> Status {
    auto v = args.u32(name);
    if (!v) return v.error();
    out = *v;
    return ok_status();
  };
  const auto take_text = [&](const char* name, std::string& out) -> Status {
    auto v = args.text(name);
    if (!v) return v.error();
    out = std::move(*v);
    return ok_status();
  };
  // The braced list runs all nine reads from left to right before the loop starts, so with several
  // bad members the first in this order is reported.
  for (const Status& s :
       {take_u32("reciterId", p.reciter_id), take_text("reciterName", p.reciter_name),
        take_u32("chapterId", p.chapter_id), take_text("surahName", p.surah_name),
        take_text("surahArabic", p.surah_arabic), take_u32("versesCount", p.verses_count),
        take_text("versesJson", p.verses_json), take_text("audioDataJson", p.audio_data_json),
        take_text("audioUrl", p.audio_url)}) {
    if (!s) return s.error();
  }
  return p;
}

}  // namespace miraq::bridge
