/*
 * Decides which downloads may go ahead and where they are saved. The context's signal leads to
 * on_download_started, which cancels a download or connects on_decide_destination to it; that
 * handler later picks the folder and a file name.
 */
#include <glib.h>
#include <webkit2/webkit2.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/shell_state_gtk.hpp"
#include "shell/download_destination.hpp"

namespace miraq::gtk {

namespace {

// The user's download folder: $XDG_DOWNLOAD_DIR, the desktop's setting, else the home folder.
std::filesystem::path download_folder() {
  // Only an absolute path counts; an empty or relative value falls through to the desktop's
  // setting.
  if (const char* env = std::getenv("XDG_DOWNLOAD_DIR"); env != nullptr && env[0] == '/') {
    return env;
  }
  if (const char* dir = g_get_user_special_dir(G_USER_DIRECTORY_DOWNLOAD); dir != nullptr) {
    return dir;
  }
  return g_get_home_dir();
}

gboolean on_decide_destination(WebKitDownload* download, gchar* suggested_filename,
                               gpointer /*data*/) {
  const std::filesystem::path folder = download_folder();
  // The error_code forms keep a file system failure from throwing through GLib's C code.
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const auto target =
      shell::download_destination(folder, suggested_filename != nullptr ? suggested_filename : "",
                                  [](const std::filesystem::path& p) {
                                    std::error_code exists_ec;
                                    return std::filesystem::exists(p, exists_ec);
                                  });
  // Null when the path cannot be written as a URI; the download is then cancelled, and TRUE still
  // marks the signal as handled.
  const GCharPtr uri(g_filename_to_uri(target.c_str(), nullptr, nullptr));
  if (!uri) {
    webkit_download_cancel(download);
    return TRUE;
  }
  // Covers a file that appears after the exists check, or one that the check could not see.
  webkit_download_set_allow_overwrite(download, FALSE);
  webkit_download_set_destination(download, uri.get());
  return TRUE;
}

// Only files the app's own page makes (a backup from a blob: or data: URL) are saved; a
// download of anything from the network is refused.
void on_download_started(WebKitWebContext* /*context*/, WebKitDownload* download, gpointer state) {
  const auto* shell = static_cast<const ShellState*>(state);
  WebKitURIRequest* request = webkit_download_get_request(download);
  const std::string_view uri = request != nullptr ? webkit_uri_request_get_uri(request) : "";
  const bool from_page = uri.starts_with("blob:") || uri.starts_with("data:");
  if (!from_page || webkit_download_get_web_view(download) != shell->main_view) {
    webkit_download_cancel(download);
    return;
  }
  g_signal_connect(download, "decide-destination", G_CALLBACK(on_decide_destination), nullptr);
}

}  // namespace

// The state is kept as a bare pointer and its main_view is read at each download, so it must
// outlive the signal connection.
void save_page_downloads(WebKitWebContext* context, ShellState* state) {
  g_signal_connect(context, "download-started", G_CALLBACK(on_download_started), state);
}

}  // namespace miraq::gtk
