#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/json.hpp"
#include "core/result.hpp"

namespace miraq::bridge {

// Argument decoding of one command: each refusal names the command and the argument, and is the
// bridge's own text (the command never runs). `args` that is not an object has no members.
class Args {
 public:
  Args(std::string_view command, const Json& args) : command_(command), args_(args) {}

  // A JSON integer 0..4294967295; -1, 1.5, 4294967296, "7", null and a missing member are refused.
  [[nodiscard]] Result<std::uint32_t> u32(const char* name) const;
  // A JSON string.
  [[nodiscard]] Result<std::string> text(const char* name) const;
  // A JSON object, for nested records.
  [[nodiscard]] Result<Args> object(const char* name) const;

 private:
  [[nodiscard]] const Json* find(const char* name) const;
  [[nodiscard]] Error refuse(const char* name, std::string_view problem) const;

  std::string_view command_;
  const Json& args_;
  std::string prefix_;  // "payload." inside a nested record
};

// The argument of download_surah_offline.
struct DownloadSurahPayload {
  std::uint32_t reciter_id = 0;
  std::string reciter_name;
  std::uint32_t chapter_id = 0;
  std::string surah_name;
  std::string surah_arabic;
  std::uint32_t verses_count = 0;
  std::string verses_json;
  std::string audio_data_json;
  std::string audio_url;
};

// All nine members, decoded in their documented order.
Result<DownloadSurahPayload> decode_payload(const Args& args);

}  // namespace miraq::bridge
