#pragma once

#include "core/result.hpp"
#include "platform/win/webview_host.hpp"

namespace miraq::win {

// Watches the view's processes. When the page's own renderer ends (a crash, out of memory, ended
// from outside) the entry page is loaded again, at most once per ten seconds; why it ended is
// logged. An ended browser process is only logged: the view is gone with it, and coming back
// would need a new environment and view.
Status watch_page_process(HostState& state);

}  // namespace miraq::win
