#pragma once

namespace miraq::win {

// The UI thread's queue for shell::post_to_ui: opened before the page can run a command, closed
// after the event loop (tasks posted later are dropped).
bool open_ui_queue();
void close_ui_queue();

}  // namespace miraq::win
