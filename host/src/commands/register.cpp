/*
 * Lists the commands the page can call by name, each with its handler. An entry fills just one of
 * its two handler slots: the first for handlers that return their reply, the second for the one
 * that receives the completion and may call it later.
 */
#include <array>

#include "bridge/command_table.hpp"
#include "commands/commands.hpp"

namespace miraq::bridge {

std::span<const CommandEntry> command_table() {
  // Static storage keeps the returned span valid after the call. The size is written by hand:
  // change it with the list, since too large a number compiles and leaves blank entries at the
  // end.
  static constexpr std::array<CommandEntry, 12> table{{
      {"get_data_dir", &commands::get_data_dir, nullptr},
      {"load_app_json", &commands::load_app_json, nullptr},
      {"save_app_json", &commands::save_app_json, nullptr},
      {"get_offline_surah", &commands::get_offline_surah, nullptr},
      {"read_offline_audio", &commands::read_offline_audio, nullptr},
      {"list_offline_surahs", &commands::list_offline_surahs, nullptr},
      {"delete_offline_surah", &commands::delete_offline_surah, nullptr},
      {"download_surah_offline", nullptr, &commands::download_surah_offline},
      {"save_offline_text_chapter", &commands::save_offline_text_chapter, nullptr},
      {"get_offline_text_chapter", &commands::get_offline_text_chapter, nullptr},
      {"list_offline_text_chapters", &commands::list_offline_text_chapters, nullptr},
      {"delete_offline_text_pack", &commands::delete_offline_text_pack, nullptr},
  }};
  return table;
}

}  // namespace miraq::bridge
