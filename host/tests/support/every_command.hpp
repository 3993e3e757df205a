/*
 * Holds one shared list of command names with JSON arguments for each, for tests that go through
 * them in a loop. Where ids are needed, the entries use the same reciter 7 and chapter 1, so they
 * refer to the same item. Callers get a const reference to a list that is built on the first call.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "core/json.hpp"

namespace miraq::test {

// Valid arguments for every command, so a test can run all twelve.
inline const std::vector<std::pair<std::string, Json>>& every_command() {
  // A function-local static is built once, even when threads make the first call together.
  // Commands without arguments get an explicit empty object, so the second half of an entry is an
  // object throughout.
  static const std::vector<std::pair<std::string, Json>> commands = {
      {"get_data_dir", Json::object()},
      {"load_app_json", {{"key", "accounts_v1"}}},
      {"save_app_json", {{"key", "accounts_v1"}, {"content", "{}"}}},
      {"get_offline_surah", {{"reciterId", 7}, {"chapterId", 1}}},
      {"read_offline_audio", {{"reciterId", 7}, {"chapterId", 1}}},
      {"list_offline_surahs", Json::object()},
      {"delete_offline_surah", {{"reciterId", 7}, {"chapterId", 1}}},
      {"download_surah_offline",
       {{"payload",
         {{"reciterId", 7},
          {"reciterName", "Reciter"},
          {"chapterId", 1},
          {"surahName", "Al-Fatihah"},
          {"surahArabic", "x"},
          {"versesCount", 7},
          {"versesJson", "[]"},
          {"audioDataJson", "{}"},
          {"audioUrl", "http://127.0.0.1:9/never-requested"}}}}},
      {"save_offline_text_chapter", {{"chapterId", 1}, {"versesJson", "[]"}}},
      {"get_offline_text_chapter", {{"chapterId", 1}}},
      {"list_offline_text_chapters", Json::object()},
      {"delete_offline_text_pack", Json::object()},
  };
  return commands;
}

}  // namespace miraq::test
