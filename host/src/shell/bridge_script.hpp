#pragma once

#include <string>
#include <string_view>

namespace miraq::shell {

// The script the shell injects at document start into the app page's top frame: it defines
// the frozen window.miraqNative = {invoke(command, args)} and keeps the key in its closure.
std::string bridge_user_script(std::string_view key);

}  // namespace miraq::shell
