/*
 * Hands the page's notifications to the desktop's notification service and carries clicks back to
 * the page. on_show_notification sends an asynchronous Notify, and the reply brings the id under
 * which on_notify_reply keeps the page's object; later bus signals are matched by that id. Closing
 * can start at the desktop or in the page, and both ways end in forget, which drops the entry and
 * its reference. The shared Notifier has no lock, so all of this belongs on one thread.
 * Separately, a marker file in the profile folder carries the permission grant from one run to the
 * next.
 */
#include "platform/gtk/notifications_gtk.hpp"

#include <gio/gio.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <system_error>

#include "app/identity.hpp"
#include "platform/gtk/gobject_ptr.hpp"

namespace miraq::gtk {

namespace {

constexpr const char* service = "org.freedesktop.Notifications";
constexpr const char* object_path = "/org/freedesktop/Notifications";
constexpr const char* interface = "org.freedesktop.Notifications";
// The key the notification protocol reserves for a click on the notification itself rather than on
// a button.
constexpr const char* default_action = "default";

// The engine's own presentation names neither the app nor its icon, so the host sends each page
// notification to the desktop's notification service itself.
struct Notifier {
  GtkWindow* window = nullptr;
  GdkPixbuf* icon = nullptr;  // not owned; lives as long as the window
  GDBusConnection* bus = nullptr;
  bool bus_tried = false;
  guint action_watch = 0;
  guint closed_watch = 0;
  // The desktop's ids of the notifications still shown, with the page's object for each.
  std::map<guint32, WebKitNotification*> shown;
};

Notifier& notifier() {
  static Notifier instance;
  return instance;
}

void forget(guint32 id) {
  auto& n = notifier();
  const auto found = n.shown.find(id);
  // An unknown id is normal: after the page closes a notification, the service reports the same id
  // as closed and finds it already removed.
  if (found == n.shown.end()) return;
  // Finds the "closed" handler by the id it was connected with. This comes before the unref, which
  // may free the object.
  g_signal_handlers_disconnect_by_data(found->second, GUINT_TO_POINTER(id));
  g_object_unref(found->second);
  n.shown.erase(found);
}

void on_bus_signal(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                   const gchar* /*interface*/, const gchar* signal, GVariant* parameters,
                   gpointer /*data*/) {
  // The service may also signal about other programs' notifications, so ids that are not in the
  // map are ignored.
  auto& n = notifier();
  guint32 id = 0;
  if (g_strcmp0(signal, "ActionInvoked") == 0) {
    const gchar* action = nullptr;
    // The & borrows the string from the parameters, so it is not freed here.
    g_variant_get(parameters, "(u&s)", &id, &action);
    const auto found = n.shown.find(id);
    if (found == n.shown.end() || g_strcmp0(action, default_action) != 0) return;
    // The entry stays in the map after a click; it goes when either side closes the notification.
    webkit_notification_clicked(found->second);
    if (n.window != nullptr) gtk_window_present(n.window);
  } else if (g_strcmp0(signal, "NotificationClosed") == 0) {
    guint32 reason = 0;
    g_variant_get(parameters, "(uu)", &id, &reason);
    forget(id);
  }
}

GDBusConnection* session_bus() {
  auto& n = notifier();
  // One attempt per process: after a failure this keeps returning null.
  if (n.bus_tried) return n.bus;
  n.bus_tried = true;
  n.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (n.bus == nullptr) return nullptr;
  // Both subscriptions exist before the first Notify is sent, so signals about that notification
  // already have a listener.
  for (const char* signal : {"ActionInvoked", "NotificationClosed"}) {
    const guint watch = g_dbus_connection_signal_subscribe(
        n.bus, service, interface, signal, object_path, nullptr, G_DBUS_SIGNAL_FLAGS_NONE,
        on_bus_signal, nullptr, nullptr);
    (g_strcmp0(signal, "ActionInvoked") == 0 ? n.action_watch : n.closed_watch) = watch;
  }
  return n.bus;
}

// The notification service's raw image format: the icon reaches the desktop even when the app is
// not installed and no icon theme knows its name.
GVariant* image_data(GdkPixbuf* icon) {
  // The last row carries no padding, so this can be less than height times rowstride: 5 by 2 RGB
  // pixels with a rowstride of 16 take 16 + 15 = 31 bytes.
  gsize length = gdk_pixbuf_get_byte_length(icon);
  const guint8* pixels = gdk_pixbuf_read_pixels(icon);
  // The order is fixed by the protocol: width, height, rowstride, alpha, bits per sample,
  // channels, pixels. The pixels are copied into the array, so the message does not depend on the
  // icon afterwards.
  return g_variant_new(
      "(iiibii@ay)", gdk_pixbuf_get_width(icon), gdk_pixbuf_get_height(icon),
      gdk_pixbuf_get_rowstride(icon), gdk_pixbuf_get_has_alpha(icon),
      gdk_pixbuf_get_bits_per_sample(icon), gdk_pixbuf_get_n_channels(icon),
      g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, pixels, length, sizeof(guint8)));
}

void on_page_closed(WebKitNotification* /*notification*/, gpointer id_pointer) {
  // The id travels inside the pointer value itself, so there is no allocation to free.
  const guint32 id = GPOINTER_TO_UINT(id_pointer);
  auto& n = notifier();
  if (n.bus != nullptr) {
    g_dbus_connection_call(n.bus, service, object_path, interface, "CloseNotification",
                           g_variant_new("(u)", id), nullptr, G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                           nullptr, nullptr);
  }
  forget(id);
}

void on_notify_reply(GObject* bus, GAsyncResult* result, gpointer data) {
  // The page's object was referenced for the call; the desktop's id now keeps it.
  auto* notification = static_cast<WebKitNotification*>(data);
  // Null when the call failed, for instance because no notification service is running; the
  // reference taken for the call is then given back.
  GVariant* reply = g_dbus_connection_call_finish(G_DBUS_CONNECTION(bus), result, nullptr);
  if (reply == nullptr) {
    g_object_unref(notification);
    return;
  }
  guint32 id = 0;
  g_variant_get(reply, "(u)", &id);
  g_variant_unref(reply);
  // The map takes over the reference taken for the call, and forget releases it.
  notifier().shown[id] = notification;
  g_signal_connect(notification, "closed", G_CALLBACK(on_page_closed), GUINT_TO_POINTER(id));
}

// TRUE tells the engine that the notification is handled, so it does not show its own as well.
gboolean on_show_notification(WebKitWebView* /*view*/, WebKitNotification* notification,
                              gpointer /*data*/) {
  GDBusConnection* bus = session_bus();
  if (bus == nullptr) return TRUE;  // no desktop session: the page's own alert is all there is
  const std::string app_name(app::product_name);
  const std::string app_id(app::identifier);
  GVariantBuilder actions;
  g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
  // Actions are a flat list of pairs, a key followed by its label, so these two lines belong
  // together.
  g_variant_builder_add(&actions, "s", default_action);
  g_variant_builder_add(&actions, "s", app_name.c_str());
  GVariantBuilder hints;
  g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
  g_variant_builder_add(&hints, "{sv}", "desktop-entry", g_variant_new_string(app_id.c_str()));
  if (notifier().icon != nullptr) {
    g_variant_builder_add(&hints, "{sv}", "image-data", image_data(notifier().icon));
  }
  // Both strings belong to the notification and may be null, which a D-Bus string cannot be.
  const gchar* title = webkit_notification_get_title(notification);
  const gchar* body = webkit_notification_get_body(notification);
  // The 0 asks for a new notification instead of replacing one, and -1 leaves the display time to
  // the service. The extra reference keeps the page's object alive until on_notify_reply runs. The
  // expected reply type makes a differently shaped answer an error there.
  g_dbus_connection_call(bus, service, object_path, interface, "Notify",
                         g_variant_new("(susssasa{sv}i)", app_name.c_str(), 0U, app_id.c_str(),
                                       title != nullptr ? title : "", body != nullptr ? body : "",
                                       &actions, &hints, -1),
                         G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1, nullptr,
                         on_notify_reply, g_object_ref(notification));
  return TRUE;
}

// Only the file's existence counts; its content is not read back.
std::filesystem::path grant_file(const std::filesystem::path& web_data_dir) {
  return web_data_dir / "notifications-allowed";
}

}  // namespace

void show_page_notifications(WebKitWebView* view, GtkWindow* window, GdkPixbuf* icon) {
  notifier().window = window;
  notifier().icon = icon;
  g_signal_connect(view, "show-notification", G_CALLBACK(on_show_notification), nullptr);
}

void restore_notification_grant(WebKitWebContext* context,
                                const std::filesystem::path& web_data_dir) {
  std::error_code error;
  // A check that fails counts as no grant, so the user is asked again.
  if (!std::filesystem::exists(grant_file(web_data_dir), error)) return;
  WebKitSecurityOrigin* origin =
      webkit_security_origin_new_for_uri((std::string(app::app_origin) + "/").c_str());
  // The call below only borrows the list and the origin, so both are released here; its null means
  // that no origin is denied.
  GList* allowed = g_list_append(nullptr, origin);
  webkit_web_context_initialize_notification_permissions(context, allowed, nullptr);
  g_list_free(allowed);
  webkit_security_origin_unref(origin);
}

void remember_notification_grant(const std::filesystem::path& web_data_dir) {
  std::error_code error;
  // A failure here is dropped, and the stream below then fails to open without throwing. Repeated
  // grants just rewrite the same file.
  std::filesystem::create_directories(web_data_dir, error);
  // An unwritable profile only means the user is asked again at the next start.
  std::ofstream(grant_file(web_data_dir)) << "granted\n";
}

}  // namespace miraq::gtk
