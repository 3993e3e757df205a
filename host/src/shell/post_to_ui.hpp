#pragma once

#include <functional>

namespace miraq::shell {

// Runs `task` on the UI thread's event loop soon; callable from any thread.
void post_to_ui(std::function<void()> task);

}  // namespace miraq::shell
