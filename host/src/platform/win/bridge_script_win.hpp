#pragma once

#include <string>
#include <string_view>

namespace miraq::win {

// The script the shell adds to every document at its creation: in the app page's top document
// only, it defines the frozen window.miraqNative = {invoke(command, args)} over the engine's web
// messages and keeps the key in its closure.
std::string bridge_user_script(std::string_view key);

}  // namespace miraq::win
