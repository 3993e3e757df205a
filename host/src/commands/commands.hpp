#pragma once

#include "bridge/args.hpp"
#include "bridge/command_table.hpp"

// One handler per command: decode the arguments, resolve the app data dir, call a store, encode.
namespace miraq::commands {

bridge::Reply get_data_dir(const Json& args);

bridge::Reply load_app_json(const Json& args);
bridge::Reply save_app_json(const Json& args);

bridge::Reply save_offline_text_chapter(const Json& args);
bridge::Reply get_offline_text_chapter(const Json& args);
bridge::Reply list_offline_text_chapters(const Json& args);
bridge::Reply delete_offline_text_pack(const Json& args);

bridge::Reply get_offline_surah(const Json& args);
bridge::Reply read_offline_audio(const Json& args);
bridge::Reply list_offline_surahs(const Json& args);
bridge::Reply delete_offline_surah(const Json& args);
void download_surah_offline(const Json& args, bridge::AsyncContext& context,
                            bridge::Completion done);

}  // namespace miraq::commands
