#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>

namespace miraq::gtk {

// Shows the page's notifications on the desktop with the app's name and icon; a click on one
// raises the window and reaches the page. `icon` may be null and must outlive the view.
void show_page_notifications(WebKitWebView* view, GtkWindow* window, GdkPixbuf* icon);

// The engine forgets a granted notification permission when the process ends; the host keeps the
// user's grant for its own origin in the engine's profile folder.
void restore_notification_grant(WebKitWebContext* context,
                                const std::filesystem::path& web_data_dir);
void remember_notification_grant(const std::filesystem::path& web_data_dir);

}  // namespace miraq::gtk
