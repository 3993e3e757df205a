/*
 * Puts a media player on the session bus and turns the desktop's button presses into events for
 * the page. start_media_controls just stores what it is given; the first report that parses makes
 * update_media_controls connect, export both interfaces and ask for a name. A later report
 * replaces the stored state, and a signal goes out if a value the desktop sees has changed.
 * Property reads are answered from that state, while method calls become script run in the web
 * view. All of it shares one static object without a lock, so reports and bus callbacks must stay
 * on one thread.
 */
#include "platform/gtk/media_controls_gtk.hpp"

#include <gio/gio.h>
#include <unistd.h>

#include <array>
#include <optional>
#include <string>

#include "app/identity.hpp"
#include "platform/gtk/gobject_ptr.hpp"
#include "shell/now_playing.hpp"

namespace miraq::gtk {

namespace {

constexpr const char* object_path = "/org/mpris/MediaPlayer2";
constexpr const char* root_interface = "org.mpris.MediaPlayer2";
constexpr const char* player_interface = "org.mpris.MediaPlayer2.Player";
// The page listens for this event; its detail names a Media Session action.
constexpr const char* page_event = "miraq-media-action";

// GDBus checks incoming calls against this text, so a method or property missing here does not
// reach the handlers below. The order and number of the interfaces matter too: ensure_registered
// registers them by index, 0 and 1.
constexpr const char* introspection = R"xml(<node>
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" name="Offset" type="x"/></method>
    <method name="SetPosition">
      <arg direction="in" name="TrackId" type="o"/>
      <arg direction="in" name="Position" type="x"/>
    </method>
    <method name="OpenUri"><arg direction="in" name="Uri" type="s"/></method>
    <signal name="Seeked"><arg name="Position" type="x"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="read"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
</node>)xml";

// The view, window and asset set are borrowed: plain pointers are kept and no reference is taken,
// so they have to stay alive as long as bus calls or reports can arrive.
struct MediaControls {
  WebKitWebView* view = nullptr;
  GtkWindow* window = nullptr;
  const assets::AssetSet* assets = nullptr;
  std::filesystem::path art_dir;
  GDBusConnection* bus = nullptr;
  // Set before the attempt, so a missing session bus costs one try per process and not one per
  // report.
  bool bus_tried = false;
  GDBusNodeInfo* node = nullptr;
  // The claim on the current bus name; on_name_lost replaces it when the plain name is taken.
  guint owner_id = 0;
  std::string art_url;  // empty when the icon could not be written
  // Empty until the first good report, which reads as "Stopped"; after that it is replaced but not
  // emptied.
  std::optional<shell::NowPlaying> now;
};

MediaControls& controls() {
  static MediaControls instance;
  return instance;
}

// The page's origin only: a view navigated elsewhere gets no actions.
void tell_page(const char* action) {
  auto& c = controls();
  if (c.view == nullptr) return;
  const char* uri = webkit_web_view_get_uri(c.view);
  const std::string app_pages = std::string(app::app_origin) + "/";
  if (uri == nullptr || !std::string_view(uri).starts_with(app_pages)) return;
  // The action is pasted in unescaped, so it must be one of page_action's fixed words and not text
  // taken from the bus.
  const std::string script = std::string("window.dispatchEvent(new CustomEvent('") + page_event +
                             "', { detail: '" + action + "' }));";
  webkit_web_view_evaluate_javascript(c.view, script.c_str(), -1, nullptr, nullptr, nullptr,
                                      nullptr, nullptr);
}

// Desktop shells open artwork themselves, so it must be a file, not a URL of the app's scheme.
std::string write_art(const MediaControls& c) {
  // Each failing step below returns an empty string, and metadata() then leaves the artwork out
  // while the player works as usual.
  const assets::EmbeddedAsset* icon = assets::find_asset(*c.assets, "/apple-touch-icon.png");
  if (icon == nullptr) return {};
  auto bytes = assets::brotli_decompress(icon->brotli, icon->size);
  if (!bytes) return {};
  // The error_code overload keeps a failure from throwing; if the folder could not be made, the
  // write below fails and reports it.
  std::error_code error;
  std::filesystem::create_directories(c.art_dir, error);
  const std::string path = (c.art_dir / "media-art.png").string();
  if (g_file_set_contents(path.c_str(), bytes->data(), static_cast<gssize>(bytes->size()),
                          nullptr) == FALSE) {
    return {};
  }
  // The conversion needs an absolute path; for a relative art_dir it gives null, and so no
  // artwork.
  const GCharPtr uri(g_filename_to_uri(path.c_str(), nullptr, nullptr));
  return uri ? std::string(uri.get()) : std::string();
}

// Returns a floating value that the builder or the GDBus property reply it is handed to takes
// over. Without a report it is an empty dictionary.
GVariant* metadata() {
  const auto& c = controls();
  GVariantBuilder builder;
  g_variant_builder_init(&builder, G_VARIANT_TYPE("a{sv}"));
  if (c.now) {
    const auto& now = *c.now;
    // A D-Bus object path allows just letters, digits and underscores between its slashes, hence
    // the underscore: chapter 2, verse 255 gives /com/miraq/quran/verse/2_255. Another verse means
    // another id, so the desktop sees a new track.
    const std::string track =
        "/com/miraq/quran/verse/" + std::to_string(now.chapter) + "_" + std::to_string(now.verse);
    g_variant_builder_add(&builder, "{sv}", "mpris:trackid",
                          g_variant_new_object_path(track.c_str()));
    g_variant_builder_add(&builder, "{sv}", "xesam:title", g_variant_new_string(now.title.c_str()));
    // The artist field is a list of strings by definition, so the one name is wrapped in an array
    // of length 1.
    const std::array<const gchar*, 2> artists{now.artist.c_str(), nullptr};
    g_variant_builder_add(&builder, "{sv}", "xesam:artist", g_variant_new_strv(artists.data(), 1));
    g_variant_builder_add(&builder, "{sv}", "xesam:album", g_variant_new_string(now.album.c_str()));
    // Verse 0 gets no track number, though the track id above still ends in _0.
    if (now.verse != 0) {
      g_variant_builder_add(&builder, "{sv}", "xesam:trackNumber",
                            g_variant_new_int32(static_cast<gint32>(now.verse)));
    }
    if (!c.art_url.empty()) {
      g_variant_builder_add(&builder, "{sv}", "mpris:artUrl",
                            g_variant_new_string(c.art_url.c_str()));
    }
  }
  return g_variant_builder_end(&builder);
}

const char* playback_status() {
  const auto& c = controls();
  if (!c.now) return "Stopped";
  return c.now->playing ? "Playing" : "Paused";
}

// Names not matched here fall through to an empty string list, so a new root property of another
// type needs its own branch before the last line.
GVariant* root_property(const gchar* name) {
  if (g_strcmp0(name, "CanRaise") == 0) return g_variant_new_boolean(TRUE);
  if (g_strcmp0(name, "CanQuit") == 0 || g_strcmp0(name, "HasTrackList") == 0) {
    return g_variant_new_boolean(FALSE);
  }
  if (g_strcmp0(name, "Identity") == 0) {
    return g_variant_new_string(std::string(app::product_name).c_str());
  }
  if (g_strcmp0(name, "DesktopEntry") == 0) {
    // Desktops find the launcher by this value, which has to equal the name of the .desktop file
    // without its suffix.
    return g_variant_new_string(std::string(app::identifier).c_str());
  }
  return g_variant_new_strv(nullptr, 0);  // SupportedUriSchemes, SupportedMimeTypes: none
}

GVariant* player_property(const gchar* name) {
  const bool has_track = controls().now.has_value();
  if (g_strcmp0(name, "PlaybackStatus") == 0) return g_variant_new_string(playback_status());
  if (g_strcmp0(name, "Metadata") == 0) return metadata();
  if (g_strcmp0(name, "Position") == 0) return g_variant_new_int64(0);
  // A minimum and maximum equal to the rate tell the desktop that the speed cannot be changed.
  if (g_strcmp0(name, "Rate") == 0 || g_strcmp0(name, "Volume") == 0 ||
      g_strcmp0(name, "MinimumRate") == 0 || g_strcmp0(name, "MaximumRate") == 0) {
    return g_variant_new_double(1.0);
  }
  if (g_strcmp0(name, "CanSeek") == 0) return g_variant_new_boolean(FALSE);
  // Must be true: with CanControl false, clients take the other Can properties as false as well.
  if (g_strcmp0(name, "CanControl") == 0) return g_variant_new_boolean(TRUE);
  // The fallthrough answers with a boolean, so a new property of another type in the introspection
  // text needs a branch above.
  return g_variant_new_boolean(has_track ? TRUE : FALSE);  // next, previous, play, pause
}

GVariant* on_get_property(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                          const gchar* interface, const gchar* name, GError** /*error*/,
                          gpointer /*data*/) {
  return g_strcmp0(interface, root_interface) == 0 ? root_property(name) : player_property(name);
}

// The MPRIS methods as the page's Media Session actions.
const char* page_action(const gchar* method) {
  // Returns null for methods the page has no action for, which lets on_method_call go on to its
  // remaining cases.
  const auto& now = controls().now;
  if (g_strcmp0(method, "Play") == 0) return "play";
  if (g_strcmp0(method, "Pause") == 0 || g_strcmp0(method, "Stop") == 0) return "pause";
  // The toggle is resolved here from the last report: playing gives "pause", while paused or no
  // report yet gives "play".
  if (g_strcmp0(method, "PlayPause") == 0) return now && now->playing ? "pause" : "play";
  if (g_strcmp0(method, "Next") == 0) return "nexttrack";
  if (g_strcmp0(method, "Previous") == 0) return "previoustrack";
  return nullptr;
}

void on_method_call(GDBusConnection* /*bus*/, const gchar* /*sender*/, const gchar* /*path*/,
                    const gchar* /*interface*/, const gchar* method, GVariant* /*parameters*/,
                    GDBusMethodInvocation* invocation, gpointer /*data*/) {
  // An invocation has to be answered exactly once, so each path through here ends in one error or
  // one empty reply.
  auto& c = controls();
  if (g_strcmp0(method, "Raise") == 0) {
    if (c.window != nullptr) gtk_window_present(c.window);
  } else if (const char* action = page_action(method)) {
    // The reply does not wait for the page: the caller gets success even when tell_page drops the
    // action.
    tell_page(action);
  } else if (g_strcmp0(method, "Quit") == 0 || g_strcmp0(method, "OpenUri") == 0) {
    g_dbus_method_invocation_return_dbus_error(
        invocation, "org.freedesktop.DBus.Error.NotSupported", "not supported by this player");
    // The error has already used up the invocation, so the common reply below must not run.
    return;
  }
  // Seek and SetPosition do nothing, as CanSeek says.
  g_dbus_method_invocation_return_value(invocation, nullptr);
}

// There is no setter, since the introspection text declares the properties read-only.
const GDBusInterfaceVTable vtable{on_method_call, on_get_property, nullptr, {}};

// A second window of the app (another profile) takes an instance name, as the protocol allows.
void on_name_lost(GDBusConnection* bus, const gchar* name, gpointer /*data*/) {
  auto& c = controls();
  const std::string first = "org.mpris.MediaPlayer2." + std::string(app::identifier);
  // A null bus means the connection itself is gone, so there is nothing to claim another name on.
  if (bus == nullptr || name == nullptr || first != name) return;
  g_bus_unown_name(c.owner_id);
  // The word before the number is needed because a part of a bus name may not start with a digit;
  // process 4321 gets the suffix .instance4321.
  const std::string instance = first + ".instance" + std::to_string(getpid());
  // No lost handler this time, so there is no third name to fall back to.
  c.owner_id = g_bus_own_name_on_connection(bus, instance.c_str(), G_BUS_NAME_OWNER_FLAGS_NONE,
                                            nullptr, nullptr, nullptr, nullptr);
}

// Registers the player on first use; false when there is no session bus.
bool ensure_registered() {
  auto& c = controls();
  if (c.bus_tried) return c.bus != nullptr;
  c.bus_tried = true;
  // This call blocks, so the first good report waits for the bus connection.
  c.bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (c.bus == nullptr) return false;
  c.node = g_dbus_node_info_new_for_xml(introspection, nullptr);
  // The objects are exported before the name is requested, so a client that sees the name appear
  // can already call them.
  for (int i = 0; i < 2; ++i) {
    g_dbus_connection_register_object(c.bus, object_path, c.node->interfaces[i], &vtable, nullptr,
                                      nullptr, nullptr);
  }
  // Written before the first announcement, whose metadata carries the resulting address.
  c.art_url = write_art(c);
  const std::string name = "org.mpris.MediaPlayer2." + std::string(app::identifier);
  // A name already taken is refused at once instead of queued for, and the refusal arrives as
  // on_name_lost. It comes later through the main loop, so owner_id is set by the time that
  // handler releases it.
  c.owner_id =
      g_bus_own_name_on_connection(c.bus, name.c_str(), G_BUS_NAME_OWNER_FLAGS_DO_NOT_QUEUE,
                                   nullptr, on_name_lost, nullptr, nullptr);
  return true;
}

// GDBus does not send this signal by itself. The values are read from the stored state, so the new
// report has to be in place first, and the bus must be connected.
void announce(bool metadata_changed, bool status_changed) {
  auto& c = controls();
  GVariantBuilder changed;
  g_variant_builder_init(&changed, G_VARIANT_TYPE("a{sv}"));
  if (metadata_changed) g_variant_builder_add(&changed, "{sv}", "Metadata", metadata());
  if (status_changed) {
    g_variant_builder_add(&changed, "{sv}", "PlaybackStatus",
                          g_variant_new_string(playback_status()));
  }
  // The first null broadcasts to all listeners; the last one stands for an empty list of
  // invalidated names. g_variant_new consumes the builder, so it is not ended separately.
  g_dbus_connection_emit_signal(
      c.bus, nullptr, object_path, "org.freedesktop.DBus.Properties", "PropertiesChanged",
      g_variant_new("(sa{sv}as)", player_interface, &changed, nullptr), nullptr);
}

}  // namespace

void start_media_controls(WebKitWebView* view, GtkWindow* window, const assets::AssetSet& assets,
                          const std::filesystem::path& art_dir) {
  auto& c = controls();
  c.view = view;
  c.window = window;
  // Just the address is kept, so the asset set must outlive the first report, which reads the icon
  // from it.
  c.assets = &assets;
  c.art_dir = art_dir;
}

Status update_media_controls(std::string_view report) {
  auto now = shell::parse_now_playing(report);
  if (!now) return now.error();
  auto& c = controls();
  // Without a preceding start_media_controls or a session bus the report is dropped, and the page
  // still gets success.
  if (c.assets == nullptr || !ensure_registered()) return ok_status();
  // Tested first in both conditions below, which keeps them from reading an empty optional.
  const bool first = !c.now;
  const bool metadata_changed = first || c.now->title != now->title ||
                                c.now->artist != now->artist || c.now->album != now->album ||
                                c.now->chapter != now->chapter || c.now->verse != now->verse;
  const bool status_changed = first || c.now->playing != now->playing;
  // Comes after the comparisons, which need the old values, and before announce, which sends the
  // new ones. Going from verse 3 to 4 while playing sends Metadata alone; pausing there sends
  // PlaybackStatus alone; an identical report sends nothing.
  c.now = std::move(*now);
  if (metadata_changed || status_changed) announce(metadata_changed, status_changed);
  return ok_status();
}

}  // namespace miraq::gtk
