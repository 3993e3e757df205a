#include <gdk/gdkkeysyms.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <array>
#include <string>
#include <string_view>

#include "app/csp.hpp"
#include "app/identity.hpp"
#include "assets/asset_server.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "platform/gtk/media_controls_gtk.hpp"
#include "platform/gtk/notifications_gtk.hpp"
#include "platform/gtk/saved_audio_server_gtk.hpp"
#include "platform/gtk/shell_state_gtk.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/bridge_script.hpp"
#include "shell/main_window.hpp"
#include "shell/page_recovery.hpp"

namespace miraq::gtk {

namespace {

// Our own page gets the alerts and the location it asks for; a page of any other origin that the
// view was navigated to gets nothing.
gboolean on_permission_request(WebKitWebView* view, WebKitPermissionRequest* request,
                               gpointer state) {
  const char* uri = webkit_web_view_get_uri(view);
  const std::string app_pages = std::string(app::app_origin) + "/";
  const bool own_page = uri != nullptr && std::string_view(uri).starts_with(app_pages);
  if (own_page && (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request) ||
                   WEBKIT_IS_GEOLOCATION_PERMISSION_REQUEST(request))) {
    webkit_permission_request_allow(request);
    if (WEBKIT_IS_NOTIFICATION_PERMISSION_REQUEST(request)) {
      remember_notification_grant(static_cast<ShellState*>(state)->context->web_data_dir);
    }
  } else {
    webkit_permission_request_deny(request);
  }
  return TRUE;
}

// A file dropped onto the window would otherwise replace the app with that file.
gboolean on_decide_policy(WebKitWebView* /*view*/, WebKitPolicyDecision* decision,
                          WebKitPolicyDecisionType type, gpointer /*data*/) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  const char* uri = webkit_uri_request_get_uri(webkit_navigation_action_get_request(action));
  if (uri != nullptr && g_str_has_prefix(uri, "file:") != FALSE) {
    webkit_policy_decision_ignore(decision);
    return TRUE;
  }
  return FALSE;
}

// A page whose process crashed, or was ended for its memory, leaves a blank window; it is
// loaded again, once per ten seconds at most so a page that crashes at start does not spin.
// What the page had not saved is gone either way; its stored data is the host's and is kept.
void on_web_process_terminated(WebKitWebView* view, WebKitWebProcessTerminationReason reason,
                               gpointer /*data*/) {
  if (reason == WEBKIT_WEB_PROCESS_TERMINATED_BY_API) return;
  const bool memory = reason == WEBKIT_WEB_PROCESS_EXCEEDED_MEMORY_LIMIT;
  static shell::PageRecovery recovery;
  const bool reload = recovery.reload_at(shell::PageRecovery::Clock::now());
  g_warning("%s",
            shell::page_ended_warning(memory ? "used too much memory" : "crashed", reload).c_str());
  if (!reload) return;
  webkit_web_view_load_uri(view, std::string(app::entry_url).c_str());
}

// WebKitGTK has no zoom shortcuts of its own today; these guards keep it that way.
gboolean on_scroll_event(GtkWidget* /*widget*/, GdkEventScroll* event, gpointer /*data*/) {
  return (event->state & GDK_CONTROL_MASK) != 0 ? TRUE : FALSE;
}

gboolean on_key_press_event(GtkWidget* /*widget*/, GdkEventKey* event, gpointer /*data*/) {
  if ((event->state & GDK_CONTROL_MASK) == 0) return FALSE;
  switch (event->keyval) {
    case GDK_KEY_plus:
    case GDK_KEY_equal:
    case GDK_KEY_minus:
    case GDK_KEY_KP_Add:
    case GDK_KEY_KP_Subtract:
      return TRUE;
    default:
      return FALSE;
  }
}

// WebKitWebDriver asks for a browsing context; the answer is always the main window's view.
WebKitWebView* on_create_web_view(WebKitAutomationSession* /*session*/, gpointer view) {
  return static_cast<WebKitWebView*>(view);
}

void on_automation_started(WebKitWebContext* /*context*/, WebKitAutomationSession* session,
                           gpointer view) {
  WebKitApplicationInfo* info = webkit_application_info_new();
  webkit_application_info_set_name(info, std::string(app::product_name).c_str());
  webkit_application_info_set_version(info, 1, 0, 0);
  webkit_automation_session_set_application_info(session, info);
  webkit_application_info_unref(info);
  g_signal_connect(session, "create-web-view", G_CALLBACK(on_create_web_view), view);
}

// The window icon is the site's own: the touch icon (a PNG), else the SVG favicon. Answers the
// icon (owned by the window) or null.
GdkPixbuf* set_window_icon(GtkWindow* window, const assets::AssetSet& set) {
  for (const char* path : {"/apple-touch-icon.png", "/favicon.svg"}) {
    const assets::EmbeddedAsset* file = assets::find_asset(set, path);
    if (file == nullptr) continue;
    auto bytes = assets::brotli_decompress(file->brotli, file->size);
    if (!bytes) continue;
    const GObjectPtr<GdkPixbufLoader> loader(gdk_pixbuf_loader_new());
    const bool ok =
        gdk_pixbuf_loader_write(loader.get(), reinterpret_cast<const guchar*>(bytes->data()),
                                bytes->size(), nullptr) != FALSE &&
        gdk_pixbuf_loader_close(loader.get(), nullptr) != FALSE;
    GdkPixbuf* icon = ok ? gdk_pixbuf_loader_get_pixbuf(loader.get()) : nullptr;  // transfer none
    if (icon != nullptr) {
      gtk_window_set_icon(window, icon);
      return gtk_window_get_icon(window);
    }
  }
  return nullptr;
}

WebKitUserContentManager* new_content_manager(const std::string& key,
                                              const std::string& saved_audio_base,
                                              const std::string& saved_surah_base) {
  WebKitUserContentManager* manager = webkit_user_content_manager_new();
  const std::string source = shell::bridge_user_script(key, saved_audio_base, saved_surah_base);
  const std::string app_pages = std::string(app::app_origin) + "/*";
  const std::array<const gchar*, 2> allow{app_pages.c_str(), nullptr};
  WebKitUserScript* script =
      webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
                             WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, allow.data(), nullptr);
  webkit_user_content_manager_add_script(manager, script);
  webkit_user_script_unref(script);
  return manager;
}

}  // namespace

}  // namespace miraq::gtk

namespace miraq::shell {

Status run_main_window(const app::AppContext& context, const CommandHandler& handler,
                       const ShellOptions& options) {
  using namespace miraq::gtk;
  // The identifier names the window's class, so a desktop entry of that name matches it.
  // Both halves of WM_CLASS carry it (GTK would capitalise the class), and Wayland's app id is
  // the program name.
  const std::string app_id(app::identifier);
  g_set_prgname(app_id.c_str());
  if (gtk_init_check(nullptr, nullptr) == FALSE) return Error{"cannot open the display"};
  gdk_set_program_class(app_id.c_str());
  g_set_application_name(std::string(app::product_name).c_str());

  auto key = new_bridge_key();
  if (!key) return key.error();
  ShellState state{&context,
                   &handler,
                   std::move(*key),
                   nullptr,
                   std::this_thread::get_id(),
                   context.content_security_policy};
  // Without the listener saved chapters still open and play: the page reads them through the
  // bridge.
  auto saved_audio = start_saved_audio_server();
  std::string saved_audio_base;
  std::string saved_surah_base;
  if (saved_audio) {
    saved_audio_base = (*saved_audio)->base;
    saved_surah_base = (*saved_audio)->surah_base;
    state.content_security_policy =
        app::with_saved_audio_source(state.content_security_policy, (*saved_audio)->origin);
  } else {
    g_warning("%s", saved_audio.error().message.c_str());
  }

  const std::string data_dir = (context.web_data_dir / "data").string();
  const std::string cache_dir = (context.web_data_dir / "cache").string();
  const GObjectPtr<WebKitWebsiteDataManager> data_manager(WEBKIT_WEBSITE_DATA_MANAGER(
      g_object_new(WEBKIT_TYPE_WEBSITE_DATA_MANAGER, "base-data-directory", data_dir.c_str(),
                   "base-cache-directory", cache_dir.c_str(), nullptr)));
  const GObjectPtr<WebKitWebContext> web_context(
      webkit_web_context_new_with_website_data_manager(data_manager.get()));
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(web_context.get());
  for (const std::string_view scheme : {app::app_scheme, app::bridge_scheme}) {
    const std::string name(scheme);
    webkit_security_manager_register_uri_scheme_as_secure(security, name.c_str());
    webkit_security_manager_register_uri_scheme_as_cors_enabled(security, name.c_str());
  }
  restore_notification_grant(web_context.get(), context.web_data_dir);
  webkit_web_context_register_uri_scheme(web_context.get(), std::string(app::app_scheme).c_str(),
                                         on_asset_request, &state, nullptr);
  webkit_web_context_register_uri_scheme(web_context.get(), std::string(app::bridge_scheme).c_str(),
                                         on_bridge_request, &state, nullptr);

  const GObjectPtr<WebKitUserContentManager> content(
      new_content_manager(state.key, saved_audio_base, saved_surah_base));
  WebKitSettings* settings = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(settings, context.window.developer_tools);
  auto* view = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", web_context.get(),
                                            "user-content-manager", content.get(), "settings",
                                            settings, "is-controlled-by-automation",
                                            options.automation ? TRUE : FALSE, nullptr));
  g_object_unref(settings);
  state.main_view = view;
  if (options.automation) {
    webkit_web_context_set_automation_allowed(web_context.get(), TRUE);
    g_signal_connect(web_context.get(), "automation-started", G_CALLBACK(on_automation_started),
                     view);
  }
  g_signal_connect(view, "permission-request", G_CALLBACK(on_permission_request), &state);
  g_signal_connect(view, "decide-policy", G_CALLBACK(on_decide_policy), nullptr);
  g_signal_connect(view, "web-process-terminated", G_CALLBACK(on_web_process_terminated), nullptr);
  save_page_downloads(web_context.get(), &state);

  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  const std::string title(context.window.title);
  gtk_window_set_title(GTK_WINDOW(window), title.c_str());
  gtk_window_set_default_size(GTK_WINDOW(window), static_cast<gint>(context.window.width),
                              static_cast<gint>(context.window.height));
  gtk_window_set_resizable(GTK_WINDOW(window), context.window.resizable ? TRUE : FALSE);
  gtk_window_set_decorated(GTK_WINDOW(window), context.window.decorated ? TRUE : FALSE);
  GdkPixbuf* icon = set_window_icon(GTK_WINDOW(window), *context.assets);
  show_page_notifications(view, GTK_WINDOW(window), icon);
  start_media_controls(view, GTK_WINDOW(window), *context.assets, context.web_data_dir);
  // The view's own size request holds the minimum even where no window manager reads hints.
  const auto min_width = static_cast<gint>(context.window.min_width);
  const auto min_height = static_cast<gint>(context.window.min_height);
  gtk_widget_set_size_request(GTK_WIDGET(view), min_width, min_height);
  GdkGeometry hints{};
  hints.min_width = min_width;
  hints.min_height = min_height;
  gtk_window_set_geometry_hints(GTK_WINDOW(window), nullptr, &hints, GDK_HINT_MIN_SIZE);
  if (!context.window.zoom_by_keys_and_wheel) {
    g_signal_connect(window, "key-press-event", G_CALLBACK(on_key_press_event), nullptr);
    g_signal_connect(view, "scroll-event", G_CALLBACK(on_scroll_event), nullptr);
  }
  g_signal_connect(window, "destroy", G_CALLBACK(gtk_main_quit), nullptr);
  // The engine asks to close the view (window.close() where allowed, WebDriver's close window):
  // that closes the window like its close button does.
  g_signal_connect_swapped(view, "close", G_CALLBACK(gtk_widget_destroy), window);
  gtk_container_add(GTK_CONTAINER(window), GTK_WIDGET(view));

  webkit_web_view_load_uri(view, std::string(app::entry_url).c_str());
  gtk_widget_show_all(window);
  gtk_widget_grab_focus(GTK_WIDGET(view));
  gtk_main();
  // Replies still owed (a download the dispatcher stops on its way out) find no page to answer.
  stop_bridge_replies();
  state.main_view = nullptr;
  return ok_status();
}

}  // namespace miraq::shell
