/*
 * Connects a WebView2 view to the app: host_app_page applies settings, registers a document-start
 * script and the event handlers, then navigates to the entry URL. Requests to the app's origin are
 * answered from embedded assets, while messages posted by the page become command calls whose
 * replies go back as posted JSON. Handlers that need the HostState hold a raw pointer to it, so it
 * must outlive them. A reply may be ready on another thread and is then carried to the UI thread,
 * where replies_open and the page number decide whether it is still sent.
 */
#include "platform/win/webview_host.hpp"

#include <shlobj.h>
#include <shlwapi.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#include "platform/win/app_origin.hpp"
#include "platform/win/bridge_message.hpp"
#include "platform/win/bridge_script_win.hpp"
#include "platform/win/com_handler.hpp"
#include "platform/win/page_process.hpp"
#include "platform/win/win_text.hpp"
#include "shell/bridge_guard.hpp"
#include "shell/bridge_reply.hpp"
#include "shell/download_destination.hpp"
#include "shell/post_to_ui.hpp"

namespace miraq::win {

namespace {

namespace wv = webview2;
namespace fs = std::filesystem;

// A string the engine allocated for us, freed with the allocator it used.
std::string take_string(LPWSTR raw) {
  // Callers start the pointer at null and do not test the getter's result, so a failed getter
  // shows up here as an empty string. CoTaskMemFree accepts null.
  std::string text = raw != nullptr ? platform::utf16_to_utf8(raw) : std::string();
  CoTaskMemFree(raw);
  return text;
}

// `what` names the step that failed and leads the message, as in "the entry page: " followed by
// the system's text for the code.
Status checked(HRESULT hr, std::string_view what) {
  if (SUCCEEDED(hr)) return ok_status();
  return Error{std::string(what) + ": " +
               platform::windows_error_text(static_cast<unsigned long>(hr))};
}

ComPtr<wv::ICoreWebView2WebResourceResponse> response_of(HostState& state, int status,
                                                         std::string_view body,
                                                         const std::string& headers) {
  // SHCreateMemStream copies the bytes, so `body` only has to live through this call. The stream
  // comes back with one reference already counted, hence adopt.
  ComPtr<IStream> content = ComPtr<IStream>::adopt(
      SHCreateMemStream(reinterpret_cast<const BYTE*>(body.data()),  // NOLINT
                        static_cast<UINT>(body.size())));
  ComPtr<wv::ICoreWebView2WebResourceResponse> response;
  const std::wstring reason = platform::utf8_to_utf16(reason_phrase(status));
  const std::wstring wide_headers = platform::utf8_to_utf16(headers);
  // The result is not tested here: a failed call leaves `response` empty, and the caller checks
  // for that before using it.
  state.environment->CreateWebResourceResponse(content.get(), status, reason.c_str(),
                                               wide_headers.c_str(), response.put());
  return response;
}

// Every request to the app's origin is answered from the embedded assets.
HRESULT on_resource_requested(HostState& state,
                              wv::ICoreWebView2WebResourceRequestedEventArgs* args) {
  ComPtr<wv::ICoreWebView2WebResourceRequest> request;
  // Returning without put_Response hands the request back to the engine, which then handles it as
  // if there were no handler.
  if (FAILED(args->get_Request(request.put())) || !request) return S_OK;
  LPWSTR raw_uri = nullptr;
  request->get_Uri(&raw_uri);
  const auto path = asset_path_of(take_string(raw_uri));
  if (!path) return S_OK;  // the filter let another origin through: leave it to the engine
  const assets::AssetResponse asset =
      assets::serve_asset(*state.context->assets, *path, state.context->content_security_policy);
  auto response = response_of(state, asset.status, asset.body, asset_response_headers(asset));
  if (response) args->put_Response(response.get());
  return S_OK;
}

// Only the UI thread reads or clears it.
bool replies_open = true;

// Sends one reply to the page, matched to its request by `id`. Runs on the UI thread only, because
// it reads replies_open and uses the view. The flag is tested first, so the view is not looked at
// once replies are stopped.
void answer(HostState& state, std::int64_t id, const shell::HttpReply& reply) {
  if (!replies_open || !state.view) return;
  const std::wstring json = platform::utf8_to_utf16(bridge_answer_json(id, reply));
  state.view->PostWebMessageAsJson(json.c_str());
}

// The sender's address, the JSON and this run's key together give a verdict. An ignored message
// gets no answer at all, a refused one gets a 403 under its own id, and anything else goes on to
// the command handler.
HRESULT on_web_message(HostState& state, wv::ICoreWebView2WebMessageReceivedEventArgs* args) {
  LPWSTR raw_source = nullptr;
  LPWSTR raw_json = nullptr;
  args->get_Source(&raw_source);
  const std::string source = take_string(raw_source);
  // Without the JSON there is no request id, so no answer could be addressed.
  if (FAILED(args->get_WebMessageAsJson(&raw_json))) return S_OK;
  const BridgeMessage message = read_bridge_message(source, take_string(raw_json), state.key);
  if (message.verdict == Verdict::ignore) return S_OK;
  if (message.verdict == Verdict::refuse) {
    answer(state, message.id, shell::forbidden());
    return S_OK;
  }
  // command_name_of takes a URL path, so a slash goes in front: "load_app_json" becomes
  // "/load_app_json" and comes back unchanged, while "a/b" comes back empty. `name` points into
  // `path`, which must therefore stay alive until the name is copied for the handler.
  const std::string path = "/" + message.command;
  const std::string_view name = shell::command_name_of(path);
  const std::thread::id ui_thread = std::this_thread::get_id();
  HostState* target = &state;
  const std::int64_t id = message.id;
  // Copied now so the reply can be compared with the page current when it arrives. A request taken
  // on page 0 whose reply comes when state.page is 1 is dropped.
  const std::uint64_t page = state.page;
  // False either for an empty name, where the handler is not called, or when the handler itself
  // returns false. Both end in the 404 below, so a handler that returns false must not also reply,
  // or one id would get two answers.
  const bool handled =
      !name.empty() &&
      (*state.handler)(std::string(name), message.args_json,
                       [target, id, page, ui_thread](bridge::Reply reply) {
                         // Boxed, because a posted task must be copyable and a reply may hold
                         // move-only bytes.
                         auto boxed = std::make_shared<bridge::Reply>(std::move(reply));
                         // Moves the reply out of the box when it runs, so it is good for one call
                         // even though it can be copied.
                         auto finish = [target, id, page, boxed] {
                           // Checked before `target` is touched: after the loop it is gone.
                           if (!replies_open || target->page != page) return;
                           answer(*target, id, shell::encode_reply(std::move(*boxed)));
                         };
                         // A reply made on the UI thread goes out at once. One from another thread
                         // is posted, since the flag, the page number and the view may only be
                         // used on the UI thread.
                         if (std::this_thread::get_id() == ui_thread) {
                           finish();
                         } else {
                           shell::post_to_ui(std::move(finish));
                         }
                       });
  if (!handled) answer(state, id, shell::unknown_command(message.command));
  return S_OK;
}

// Creates the folder if it does not exist yet. An empty path means it could not be found, and
// on_download_starting cancels the download on that.
fs::path downloads_folder() {
  PWSTR raw = nullptr;
  fs::path folder;
  if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Downloads, KF_FLAG_CREATE, nullptr, &raw))) {
    folder = raw;
  }
  CoTaskMemFree(raw);
  return folder;
}

// Only files the app's own page makes (a backup from a blob: or data: URL) are saved, into the
// Downloads folder without asking; a download of anything from the network is refused.
HRESULT on_download_starting(wv::ICoreWebView2DownloadStartingEventArgs* args) {
  ComPtr<wv::ICoreWebView2DownloadOperation> operation;
  std::string uri;
  if (SUCCEEDED(args->get_DownloadOperation(operation.put())) && operation) {
    LPWSTR raw = nullptr;
    operation->get_Uri(&raw);
    uri = take_string(raw);
  }
  const fs::path folder = downloads_folder();
  // If the operation or its address could not be read, `uri` is empty, matches neither prefix, and
  // the download is cancelled.
  const bool from_page = uri.starts_with("blob:") || uri.starts_with("data:");
  if (!from_page || folder.empty()) {
    args->put_Cancel(TRUE);
    return S_OK;
  }
  LPWSTR raw_default = nullptr;
  args->get_ResultFilePath(&raw_default);
  // Only the last part of the engine's proposed path is kept: "C:\Temp\backup.json" gives
  // "backup.json". The folder comes from downloads_folder instead.
  const std::wstring suggested =
      raw_default != nullptr ? fs::path(raw_default).filename().wstring() : std::wstring();
  CoTaskMemFree(raw_default);
  const fs::path target = shell::download_destination(folder, platform::utf16_to_utf8(suggested),
                                                      [](const fs::path& p) {
                                                        std::error_code ec;
                                                        // The error_code form does not throw on a path that
                                                        // cannot be examined; it reports it as not existing.
                                                        return fs::exists(p, ec);
                                                      });
  args->put_ResultFilePath(target.c_str());
  args->put_Handled(TRUE);  // no download bar: the page tells the user itself
  return S_OK;
}

// Our own page gets the alerts and the location it asks for; any other page gets nothing.
HRESULT on_permission_requested(wv::ICoreWebView2PermissionRequestedEventArgs* args) {
  LPWSTR raw = nullptr;
  args->get_Uri(&raw);
  const bool own_page = is_app_uri(take_string(raw));
  wv::PermissionKind kind{};
  // A kind that cannot be read counts as not wanted and is denied.
  const bool wanted = SUCCEEDED(args->get_PermissionKind(&kind)) &&
                      (kind == wv::permission_notifications || kind == wv::permission_geolocation);
  // Setting a state in both cases keeps the engine from showing its own prompt. The app's page
  // asking for the camera, for instance, is denied.
  args->put_State(own_page && wanted ? wv::permission_allow : wv::permission_deny);
  return S_OK;
}

// A file dropped onto the window would otherwise replace the app with that file.
HRESULT on_navigation_starting(wv::ICoreWebView2NavigationStartingEventArgs* args) {
  LPWSTR raw = nullptr;
  args->get_Uri(&raw);
  if (take_string(raw).starts_with("file:")) args->put_Cancel(TRUE);
  return S_OK;
}

}  // namespace

// Call on the UI thread before the HostState is destroyed. Nothing sets the flag back to true, so
// replies stay off for the rest of the process.
void stop_bridge_replies() { replies_open = false; }

// Needs state.view, state.context and state.key set beforehand, and state.handler before the page
// sends its first message. Everything is registered before Navigate, so the first page already
// gets the script, the assets and the rules. The first checked step that fails ends the setup and
// leaves the earlier registrations in place.
Status host_app_page(HostState& state) {
  wv::ICoreWebView2* view = state.view.get();
  ComPtr<wv::ICoreWebView2Settings> settings;
  if (auto s = checked(view->get_Settings(settings.put()), "the view's settings"); !s) return s;
  // Settings apply from the next navigation, so they are set before the entry page is opened.
  settings->put_AreDevToolsEnabled(state.context->window.developer_tools ? TRUE : FALSE);
  settings->put_IsZoomControlEnabled(state.context->window.zoom_by_keys_and_wheel ? TRUE : FALSE);
  settings->put_IsStatusBarEnabled(FALSE);

  // The script is built from the key now, while on_web_message reads state.key for each message,
  // so the key must not change after this.
  const std::wstring script = platform::utf8_to_utf16(bridge_user_script(state.key));
  auto script_added =
      make_handler<wv::ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler>(
          [](HRESULT /*error*/, LPCWSTR /*id*/) { return S_OK; });
  if (auto s =
          checked(view->AddScriptToExecuteOnDocumentCreated(script.c_str(), script_added.get()),
                  "the bridge script");
      !s) {
    return s;
  }

  HostState* target = &state;
  // Each registration below overwrites it. The handlers are not removed one by one, so no token
  // needs to be kept.
  wv::EventToken token{};
  // The engine raises WebResourceRequested only for addresses that match a filter; without this
  // one, on_resource_requested would not run.
  if (auto s =
          checked(view->AddWebResourceRequestedFilter(app_request_filter, wv::resource_context_all),
                  "the asset origin");
      !s) {
    return s;
  }
  auto resources = make_handler<wv::ICoreWebView2WebResourceRequestedEventHandler>(
      [target](wv::ICoreWebView2* /*sender*/,
               wv::ICoreWebView2WebResourceRequestedEventArgs* args) {
        return on_resource_requested(*target, args);
      });
  // The view takes its own reference to the handler, so the local pointer may go when this
  // function returns.
  view->add_WebResourceRequested(resources.get(), &token);
  auto messages = make_handler<wv::ICoreWebView2WebMessageReceivedEventHandler>(
      [target](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2WebMessageReceivedEventArgs* args) {
        return on_web_message(*target, args);
      });
  view->add_WebMessageReceived(messages.get(), &token);
  auto permissions = make_handler<wv::ICoreWebView2PermissionRequestedEventHandler>(
      [](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2PermissionRequestedEventArgs* args) {
        return on_permission_requested(args);
      });
  view->add_PermissionRequested(permissions.get(), &token);
  auto navigations = make_handler<wv::ICoreWebView2NavigationStartingEventHandler>(
      [](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2NavigationStartingEventArgs* args) {
        return on_navigation_starting(args);
      });
  view->add_NavigationStarting(navigations.get(), &token);
  // Pages open no windows of their own, as in the other shells.
  auto new_windows = make_handler<wv::ICoreWebView2NewWindowRequestedEventHandler>(
      [](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2NewWindowRequestedEventArgs* args) {
        // Handled with no replacement view given, so the engine opens no window.
        args->put_Handled(TRUE);
        return S_OK;
      });
  view->add_NewWindowRequested(new_windows.get(), &token);
  if (auto s = watch_page_process(state); !s) return s;

  // DownloadStarting arrived with this later interface. A runtime without it is refused, because
  // the download rules could not be applied.
  ComPtr<wv::ICoreWebView2_4> view4;
  // NOLINTNEXTLINE(cppcoreguidelines-pro-type-reinterpret-cast): QueryInterface's out-parameter
  if (FAILED(view->QueryInterface(wv::iid_webview_4, reinterpret_cast<void**>(view4.put())))) {
    return Error{"this WebView2 runtime is too old (it has no download events)"};
  }
  auto downloads = make_handler<wv::ICoreWebView2DownloadStartingEventHandler>(
      [](wv::ICoreWebView2* /*sender*/, wv::ICoreWebView2DownloadStartingEventArgs* args) {
        return on_download_starting(args);
      });
  view4->add_DownloadStarting(downloads.get(), &token);

  const std::wstring entry = platform::utf8_to_utf16(entry_url);
  // Success means the navigation was accepted, not that the page has loaded.
  return checked(view->Navigate(entry.c_str()), "the entry page");
}

}  // namespace miraq::win
