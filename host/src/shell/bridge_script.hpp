#pragma once

#include <string>
#include <string_view>

namespace miraq::shell {

// The script the shell injects at document start into the app page's top frame: it defines
// the frozen window.miraqNative = {invoke(command, args)} and keeps the key in its closure.
// With a `saved_audio_base` ("http://127.0.0.1:<port>/saved-audio/<token>/") it also offers
// savedAudioUrl(reciterId, chapterId), and with a `saved_surah_base` (".../saved-surah/<token>/")
// savedSurahUrl(reciterId, chapterId).
std::string bridge_user_script(std::string_view key, std::string_view saved_audio_base = {},
                               std::string_view saved_surah_base = {});

}  // namespace miraq::shell
