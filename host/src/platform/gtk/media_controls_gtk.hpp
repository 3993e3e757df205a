#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <string_view>

#include "assets/asset_server.hpp"
#include "core/result.hpp"

namespace miraq::gtk {

// The desktop's media controls (MPRIS) for the window's player, fed by the page's reports. The
// engine exports a player of its own, but with no desktop entry and with artwork only the page
// can open; this one names the launcher, carries the verse and the reciter, and shows the app's
// icon from a file in `art_dir`. Nothing reaches the session bus before the first report.
void start_media_controls(WebKitWebView* view, GtkWindow* window, const assets::AssetSet& assets,
                          const std::filesystem::path& art_dir);

// One report from the page (the bridge's media_controls path); a broken one changes nothing.
Status update_media_controls(std::string_view report);

}  // namespace miraq::gtk
