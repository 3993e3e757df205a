/*
 * Lets the shell call the WebView2 engine, and be called by it, through plain C++ structs whose
 * virtual methods fall on the engine's vtable slots. An environment creates a controller, the
 * controller hands out the view, and the view takes handlers whose Invoke receives event
 * arguments. Creation results also arrive through handlers. The identifiers at the end serve
 * QueryInterface, which leads from a base interface to a later one. The order of the methods is
 * the contract: moving, adding or dropping one in the middle makes later calls land on the wrong
 * function, without a compile error.
 */
#pragma once

// Our declarations of the few WebView2 COM interfaces the shell calls, written from the
// interfaces' published layout: each one lists its methods in vtable order, with a placeholder for
// every slot we do not call. A test under Wine compares the IIDs, slots and parameter types with
// the official IDL. Only the basic Windows types and IStream come from the system headers.
#include <windows.h>
// After windows.h, which it needs.
#include <objidl.h>

#include <cstdint>

namespace miraq::webview2 {

// The three first slots of every COM interface.
struct Unknown {
  // On success the caller owns a new reference in `object` and has to Release it; on failure there
  // is none.
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  // Gives up one reference; the object destroys itself when the last one goes.
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  // Protected and not virtual: nobody can delete through an interface pointer, and a virtual
  // destructor would add entries to the vtable and shift every method after Release.
  ~Unknown() = default;
};

// What an add_… call hands back, to remove the handler later.
struct EventToken {
  // The engine writes all 64 bits through the pointer it is given, so the width is part of the
  // binary interface.
  std::int64_t value;
};

// The values of the engine's enumerations that we pass or compare.
enum ResourceContext : int { resource_context_all = 0 };
// Only the kinds the shell names are listed. The fixed int type lets the engine store other
// numbers here, so code that tests a kind needs a path for the rest.
enum PermissionKind : int { permission_geolocation = 3, permission_notifications = 4 };
// The default state leaves the decision to the engine's normal handling, which may ask the user;
// the other two settle it without a question.
enum PermissionState : int { permission_default = 0, permission_allow = 1, permission_deny = 2 };
// Further kinds exist for frames, helpers and an unresponsive page; on_process_failed ignores
// whatever is not one of these two.
enum ProcessFailedKind : int { browser_process_exited = 0, render_process_exited = 1 };
// The numbering starts at 2 because lower values are not named here; why_it_ended reports them as
// "ended unexpectedly" through its default case.
enum ProcessFailedReason : int {
  process_terminated = 2,
  process_crashed = 3,
  process_launch_failed = 4,
  process_out_of_memory = 5
};

// A slot we never call; calling one is a fault.
#define MIRAQ_UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE unused_slot_##n() = 0
// The same in a derived interface, named apart from the base's so none looks like an override.
#define MIRAQ_LATER_SLOT(n) virtual HRESULT STDMETHODCALLTYPE later_slot_##n() = 0

// Declared ahead because the signatures below use pointers to these interfaces before their
// definitions, and some refer to each other.
struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;
struct ICoreWebView2Settings;
struct ICoreWebView2WebResourceResponse;

// The handlers the engine calls back: one Invoke each.
#define MIRAQ_HANDLER(name, ...)                               \
  struct name : Unknown {                                      \
    virtual HRESULT STDMETHODCALLTYPE Invoke(__VA_ARGS__) = 0; \
                                                               \
   protected:                                                  \
    ~name() = default;                                         \
  }

// The outcome of an asynchronous creation comes here: `error` has to be checked before `result` is
// used. Invoke is slot 3, the first after the three of Unknown, as in each handler.
MIRAQ_HANDLER(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, HRESULT error,
              ICoreWebView2Environment* result);
// The same pattern for the controller. A handler that wants to keep `result` beyond Invoke has to
// AddRef it.
MIRAQ_HANDLER(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, HRESULT error,
              ICoreWebView2Controller* result);
// `id` names the added script, should it have to be removed later.
MIRAQ_HANDLER(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, HRESULT error,
              LPCWSTR id);

// The event arguments we read.
struct ICoreWebView2WebResourceRequest : Unknown {
  // Strings handed out through an LPWSTR* belong to the caller, who frees them with CoTaskMemFree;
  // this holds for the other string getters below too.
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  // The number is the zero-based vtable index. Unknown fills 0 to 2 and get_Uri is 3, so this
  // placeholder is 4 and get_Method lands on 5.
  MIRAQ_UNUSED_SLOT(4);
  virtual HRESULT STDMETHODCALLTYPE get_Method(LPWSTR* method) = 0;

 protected:
  ~ICoreWebView2WebResourceRequest() = default;
};

struct ICoreWebView2WebResourceRequestedEventArgs : Unknown {
  // Hands out a reference that the caller has to release.
  virtual HRESULT STDMETHODCALLTYPE get_Request(ICoreWebView2WebResourceRequest** request) = 0;
  MIRAQ_UNUSED_SLOT(4);
  // A request that gets no response here is loaded by the engine in the usual way.
  virtual HRESULT STDMETHODCALLTYPE put_Response(ICoreWebView2WebResourceResponse* response) = 0;

 protected:
  ~ICoreWebView2WebResourceRequestedEventArgs() = default;
};

// Has more methods in the engine, but the shell only passes the object from
// CreateWebResourceResponse to put_Response. Leaving out slots at the end is harmless as long as
// nothing derives from the struct.
struct ICoreWebView2WebResourceResponse : Unknown {
 protected:
  ~ICoreWebView2WebResourceResponse() = default;
};

struct ICoreWebView2WebMessageReceivedEventArgs : Unknown {
  // The URI of the document that posted the message.
  virtual HRESULT STDMETHODCALLTYPE get_Source(LPWSTR* uri) = 0;
  // The message comes as JSON text, so a posted string keeps its quotes: hi arrives as "hi", with
  // the quotation marks in it.
  virtual HRESULT STDMETHODCALLTYPE get_WebMessageAsJson(LPWSTR* json) = 0;

 protected:
  ~ICoreWebView2WebMessageReceivedEventArgs() = default;
};

struct ICoreWebView2PermissionRequestedEventArgs : Unknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_PermissionKind(PermissionKind* kind) = 0;
  MIRAQ_UNUSED_SLOT(5);
  MIRAQ_UNUSED_SLOT(6);
  // Without this call the state stays at the default. The placeholders 5 and 6 bring the method to
  // slot 7.
  virtual HRESULT STDMETHODCALLTYPE put_State(PermissionState state) = 0;

 protected:
  ~ICoreWebView2PermissionRequestedEventArgs() = default;
};

// Six placeholders, 3 to 8, stand before get_Uri, which makes it slot 9.
struct ICoreWebView2DownloadOperation : Unknown {
  MIRAQ_UNUSED_SLOT(3);
  MIRAQ_UNUSED_SLOT(4);
  MIRAQ_UNUSED_SLOT(5);
  MIRAQ_UNUSED_SLOT(6);
  MIRAQ_UNUSED_SLOT(7);
  MIRAQ_UNUSED_SLOT(8);
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;

 protected:
  ~ICoreWebView2DownloadOperation() = default;
};

struct ICoreWebView2DownloadStartingEventArgs : Unknown {
  // The operation describes the download itself, such as the address it comes from; these
  // arguments decide what becomes of it.
  virtual HRESULT STDMETHODCALLTYPE
  get_DownloadOperation(ICoreWebView2DownloadOperation** operation) = 0;
  MIRAQ_UNUSED_SLOT(4);
  // TRUE stops the download, whatever path is set.
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;
  // Where the engine would save the file: its folder and the page's suggested name.
  virtual HRESULT STDMETHODCALLTYPE get_ResultFilePath(LPWSTR* path) = 0;
  // Replaces the target with a full path, file name included.
  virtual HRESULT STDMETHODCALLTYPE put_ResultFilePath(LPCWSTR path) = 0;
  MIRAQ_UNUSED_SLOT(8);
  // TRUE only hides the engine's own download display; the download goes on unless it is
  // cancelled.
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;

 protected:
  ~ICoreWebView2DownloadStartingEventArgs() = default;
};

struct ICoreWebView2NewWindowRequestedEventArgs : Unknown {
  MIRAQ_UNUSED_SLOT(3);
  MIRAQ_UNUSED_SLOT(4);
  MIRAQ_UNUSED_SLOT(5);
  // TRUE keeps the engine from opening a window of its own. This is slot 6, not slot 9 as for the
  // method of the same name in the download arguments.
  virtual HRESULT STDMETHODCALLTYPE put_Handled(BOOL handled) = 0;

 protected:
  ~ICoreWebView2NewWindowRequestedEventArgs() = default;
};

// Which of the engine's processes failed; the second version adds why.
struct ICoreWebView2ProcessFailedEventArgs : Unknown {
  // Present in every version of the arguments, so on_process_failed can read it without a
  // QueryInterface.
  virtual HRESULT STDMETHODCALLTYPE get_ProcessFailedKind(ProcessFailedKind* kind) = 0;

 protected:
  ~ICoreWebView2ProcessFailedEventArgs() = default;
};

// Deriving continues the base's vtable: the base ends at slot 3, so get_Reason is 4 and
// get_ExitCode is 5. An object of an older runtime may not offer this interface; it has to be
// asked for through QueryInterface, never reached by a cast.
struct ICoreWebView2ProcessFailedEventArgs2 : ICoreWebView2ProcessFailedEventArgs {
  virtual HRESULT STDMETHODCALLTYPE get_Reason(ProcessFailedReason* reason) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_ExitCode(int* exit_code) = 0;

 protected:
  ~ICoreWebView2ProcessFailedEventArgs2() = default;
};

// Raised before the navigation goes ahead, so the address can still be judged and the navigation
// stopped.
struct ICoreWebView2NavigationStartingEventArgs : Unknown {
  virtual HRESULT STDMETHODCALLTYPE get_Uri(LPWSTR* uri) = 0;
  MIRAQ_UNUSED_SLOT(4);
  MIRAQ_UNUSED_SLOT(5);
  MIRAQ_UNUSED_SLOT(6);
  MIRAQ_UNUSED_SLOT(7);
  // TRUE drops the navigation and the current page stays. Four placeholders, 4 to 7, put this at
  // slot 8.
  virtual HRESULT STDMETHODCALLTYPE put_Cancel(BOOL cancel) = 0;

 protected:
  ~ICoreWebView2NavigationStartingEventArgs() = default;
};

// The event handlers stand after the argument structs because those, unlike the view, are not
// declared ahead.
MIRAQ_HANDLER(ICoreWebView2WebResourceRequestedEventHandler, ICoreWebView2* sender,
              ICoreWebView2WebResourceRequestedEventArgs* args);
MIRAQ_HANDLER(ICoreWebView2WebMessageReceivedEventHandler, ICoreWebView2* sender,
              ICoreWebView2WebMessageReceivedEventArgs* args);
MIRAQ_HANDLER(ICoreWebView2PermissionRequestedEventHandler, ICoreWebView2* sender,
              ICoreWebView2PermissionRequestedEventArgs* args);
MIRAQ_HANDLER(ICoreWebView2DownloadStartingEventHandler, ICoreWebView2* sender,
              ICoreWebView2DownloadStartingEventArgs* args);
MIRAQ_HANDLER(ICoreWebView2NewWindowRequestedEventHandler, ICoreWebView2* sender,
              ICoreWebView2NewWindowRequestedEventArgs* args);
MIRAQ_HANDLER(ICoreWebView2NavigationStartingEventHandler, ICoreWebView2* sender,
              ICoreWebView2NavigationStartingEventArgs* args);
// watch_page_process registers one of these; `args` is the base version, from which the reason is
// queried.
MIRAQ_HANDLER(ICoreWebView2ProcessFailedEventHandler, ICoreWebView2* sender,
              ICoreWebView2ProcessFailedEventArgs* args);
#undef MIRAQ_HANDLER

// The runtime's browser processes, shared by the views made from it.
struct ICoreWebView2Environment : Unknown {
  // Returns before the controller exists: the HRESULT only tells whether creation could start, and
  // the handler gets the result.
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;
  // `headers` is one text of "Name: value" lines joined by CR LF.
  virtual HRESULT STDMETHODCALLTYPE
  CreateWebResourceResponse(IStream* content, int status, LPCWSTR reason, LPCWSTR headers,
                            ICoreWebView2WebResourceResponse** response) = 0;

 protected:
  ~ICoreWebView2Environment() = default;
};

// The view's place in its window: visibility, bounds, focus, closing.
struct ICoreWebView2Controller : Unknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
  // Takes the rectangle by value where get_Bounds takes a pointer; the difference is part of the
  // calling convention and must stay. The coordinates are relative to the parent window.
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
  // Seventeen placeholders, 7 to 23, carry the count on to Close at slot 24.
  MIRAQ_UNUSED_SLOT(7);
  MIRAQ_UNUSED_SLOT(8);
  MIRAQ_UNUSED_SLOT(9);
  MIRAQ_UNUSED_SLOT(10);
  MIRAQ_UNUSED_SLOT(11);
  MIRAQ_UNUSED_SLOT(12);
  MIRAQ_UNUSED_SLOT(13);
  MIRAQ_UNUSED_SLOT(14);
  MIRAQ_UNUSED_SLOT(15);
  MIRAQ_UNUSED_SLOT(16);
  MIRAQ_UNUSED_SLOT(17);
  MIRAQ_UNUSED_SLOT(18);
  MIRAQ_UNUSED_SLOT(19);
  MIRAQ_UNUSED_SLOT(20);
  MIRAQ_UNUSED_SLOT(21);
  MIRAQ_UNUSED_SLOT(22);
  MIRAQ_UNUSED_SLOT(23);
  // Shuts the view down for good. References to it may still exist afterwards, but they no longer
  // lead to a working view.
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) = 0;

 protected:
  ~ICoreWebView2Controller() = default;
};

// The view's switches; the ones we change.
struct ICoreWebView2Settings : Unknown {
  // Settings come in pairs, a getter and then its setter, so the placeholders cover both the
  // switches left alone and the getters of those that are changed.
  MIRAQ_UNUSED_SLOT(3);
  MIRAQ_UNUSED_SLOT(4);
  MIRAQ_UNUSED_SLOT(5);
  MIRAQ_UNUSED_SLOT(6);
  MIRAQ_UNUSED_SLOT(7);
  MIRAQ_UNUSED_SLOT(8);
  MIRAQ_UNUSED_SLOT(9);
  // Slot 10, after the seven placeholders 3 to 9.
  virtual HRESULT STDMETHODCALLTYPE put_IsStatusBarEnabled(BOOL enabled) = 0;
  MIRAQ_UNUSED_SLOT(11);
  virtual HRESULT STDMETHODCALLTYPE put_AreDevToolsEnabled(BOOL enabled) = 0;
  MIRAQ_UNUSED_SLOT(13);
  MIRAQ_UNUSED_SLOT(14);
  MIRAQ_UNUSED_SLOT(15);
  MIRAQ_UNUSED_SLOT(16);
  MIRAQ_UNUSED_SLOT(17);
  // Slot 18; the five placeholders 13 to 17 include this setting's own getter.
  virtual HRESULT STDMETHODCALLTYPE put_IsZoomControlEnabled(BOOL enabled) = 0;

 protected:
  ~ICoreWebView2Settings() = default;
};

// The view itself.
struct ICoreWebView2 : Unknown {
  virtual HRESULT STDMETHODCALLTYPE get_Settings(ICoreWebView2Settings** settings) = 0;
  MIRAQ_UNUSED_SLOT(4);
  // Only starts the load; success does not mean that the page has arrived. The address must be a
  // full URI with its scheme.
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;
  MIRAQ_UNUSED_SLOT(6);
  // Slot 7. As with every add method here, the engine holds its own reference to the handler and
  // writes the token that identifies the registration.
  virtual HRESULT STDMETHODCALLTYPE add_NavigationStarting(
      ICoreWebView2NavigationStartingEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(8);
  MIRAQ_UNUSED_SLOT(9);
  MIRAQ_UNUSED_SLOT(10);
  MIRAQ_UNUSED_SLOT(11);
  MIRAQ_UNUSED_SLOT(12);
  MIRAQ_UNUSED_SLOT(13);
  MIRAQ_UNUSED_SLOT(14);
  MIRAQ_UNUSED_SLOT(15);
  MIRAQ_UNUSED_SLOT(16);
  MIRAQ_UNUSED_SLOT(17);
  MIRAQ_UNUSED_SLOT(18);
  MIRAQ_UNUSED_SLOT(19);
  MIRAQ_UNUSED_SLOT(20);
  MIRAQ_UNUSED_SLOT(21);
  MIRAQ_UNUSED_SLOT(22);
  // Slot 23, after the fifteen placeholders 8 to 22.
  virtual HRESULT STDMETHODCALLTYPE add_PermissionRequested(
      ICoreWebView2PermissionRequestedEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(24);
  // Slot 25; the placeholders on both sides are single, as a remove method follows each add
  // method.
  virtual HRESULT STDMETHODCALLTYPE
  add_ProcessFailed(ICoreWebView2ProcessFailedEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(26);
  // The script runs in documents created after it was added, before their own scripts, so it has
  // to be added before the navigation that needs it.
  virtual HRESULT STDMETHODCALLTYPE AddScriptToExecuteOnDocumentCreated(
      LPCWSTR script,
      ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler* handler) = 0;
  MIRAQ_UNUSED_SLOT(28);
  MIRAQ_UNUSED_SLOT(29);
  MIRAQ_UNUSED_SLOT(30);
  MIRAQ_UNUSED_SLOT(31);
  // Slot 32. The text must be valid JSON; the page receives the parsed value.
  virtual HRESULT STDMETHODCALLTYPE PostWebMessageAsJson(LPCWSTR json) = 0;
  MIRAQ_UNUSED_SLOT(33);
  // Slot 34, the way back: messages that the page posts to the host.
  virtual HRESULT STDMETHODCALLTYPE add_WebMessageReceived(
      ICoreWebView2WebMessageReceivedEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(35);
  MIRAQ_UNUSED_SLOT(36);
  MIRAQ_UNUSED_SLOT(37);
  MIRAQ_UNUSED_SLOT(38);
  MIRAQ_UNUSED_SLOT(39);
  MIRAQ_UNUSED_SLOT(40);
  MIRAQ_UNUSED_SLOT(41);
  MIRAQ_UNUSED_SLOT(42);
  MIRAQ_UNUSED_SLOT(43);
  // Slot 44, after the nine placeholders 35 to 43.
  virtual HRESULT STDMETHODCALLTYPE add_NewWindowRequested(
      ICoreWebView2NewWindowRequestedEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(45);
  MIRAQ_UNUSED_SLOT(46);
  MIRAQ_UNUSED_SLOT(47);
  MIRAQ_UNUSED_SLOT(48);
  MIRAQ_UNUSED_SLOT(49);
  MIRAQ_UNUSED_SLOT(50);
  MIRAQ_UNUSED_SLOT(51);
  MIRAQ_UNUSED_SLOT(52);
  MIRAQ_UNUSED_SLOT(53);
  MIRAQ_UNUSED_SLOT(54);
  // Slot 55. Registering the handler is not enough: the event is raised only for addresses that
  // match a filter added with AddWebResourceRequestedFilter.
  virtual HRESULT STDMETHODCALLTYPE add_WebResourceRequested(
      ICoreWebView2WebResourceRequestedEventHandler* handler, EventToken* token) = 0;
  MIRAQ_UNUSED_SLOT(56);
  // `uri` may hold wildcards, and resource_context_all matches every kind of resource.
  virtual HRESULT STDMETHODCALLTYPE AddWebResourceRequestedFilter(LPCWSTR uri,
                                                                  ResourceContext context) = 0;
  // These last placeholders look idle but are needed: ICoreWebView2_4 continues after them, and
  // its first slot is 61 only if the base ends at 60.
  MIRAQ_UNUSED_SLOT(58);
  MIRAQ_UNUSED_SLOT(59);
  MIRAQ_UNUSED_SLOT(60);

 protected:
  ~ICoreWebView2() = default;
};

// The view's later additions, up to the download event.
struct ICoreWebView2_4 : ICoreWebView2 {
  // Fourteen slots, 61 to 74, belong to the two versions between the base and this one; they bring
  // add_DownloadStarting to 75.
  MIRAQ_LATER_SLOT(61);
  MIRAQ_LATER_SLOT(62);
  MIRAQ_LATER_SLOT(63);
  MIRAQ_LATER_SLOT(64);
  MIRAQ_LATER_SLOT(65);
  MIRAQ_LATER_SLOT(66);
  MIRAQ_LATER_SLOT(67);
  MIRAQ_LATER_SLOT(68);
  MIRAQ_LATER_SLOT(69);
  MIRAQ_LATER_SLOT(70);
  MIRAQ_LATER_SLOT(71);
  MIRAQ_LATER_SLOT(72);
  MIRAQ_LATER_SLOT(73);
  MIRAQ_LATER_SLOT(74);
  // Reached only through a pointer obtained with iid_webview_4, since an older runtime's vtable
  // may end before this slot.
  virtual HRESULT STDMETHODCALLTYPE
  add_DownloadStarting(ICoreWebView2DownloadStartingEventHandler* handler, EventToken* token) = 0;

 protected:
  ~ICoreWebView2_4() = default;
};

#undef MIRAQ_UNUSED_SLOT
#undef MIRAQ_LATER_SLOT

// Interface identifiers.
inline constexpr GUID iid_environment_completed = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};
// A wrong digit in one of these still compiles; it shows up at run time, when QueryInterface
// answers that the interface is not supported.
inline constexpr GUID iid_controller_completed = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};
inline constexpr GUID iid_script_added = {
    0xb99369f3, 0x9b11, 0x47b5, {0xbc, 0x6f, 0x8e, 0x78, 0x95, 0xfc, 0xea, 0x17}};
inline constexpr GUID iid_environment = {
    0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};
inline constexpr GUID iid_controller = {
    0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};
inline constexpr GUID iid_settings = {
    0xe562e4f0, 0xd7fa, 0x43ac, {0x8d, 0x71, 0xc0, 0x51, 0x50, 0x49, 0x9f, 0x00}};
inline constexpr GUID iid_webview = {
    0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};
// Each later version of an interface has its own identifier, so asking for iid_webview does not
// give access to the methods added in ICoreWebView2_4.
inline constexpr GUID iid_webview_4 = {
    0x20d02d59, 0x6df2, 0x42dc, {0xbd, 0x06, 0xf9, 0x8a, 0x69, 0x4b, 0x13, 0x02}};
inline constexpr GUID iid_resource_requested_args = {
    0x453e667f, 0x12c7, 0x49d4, {0xbe, 0x6d, 0xdd, 0xbe, 0x79, 0x56, 0xf5, 0x7a}};
inline constexpr GUID iid_resource_request = {
    0x97055cd4, 0x512c, 0x4264, {0x8b, 0x5f, 0xe3, 0xf4, 0x46, 0xce, 0xa6, 0xa5}};
inline constexpr GUID iid_resource_response = {
    0xaafcc94f, 0xfa27, 0x48fd, {0x97, 0xdf, 0x83, 0x0e, 0xf7, 0x5a, 0xae, 0xc9}};
inline constexpr GUID iid_message_args = {
    0x0f99a40c, 0xe962, 0x4207, {0x9e, 0x92, 0xe3, 0xd5, 0x42, 0xef, 0xf8, 0x49}};
inline constexpr GUID iid_permission_args = {
    0x973ae2ef, 0xff18, 0x4894, {0x8f, 0xb2, 0x3c, 0x75, 0x8f, 0x04, 0x68, 0x10}};
inline constexpr GUID iid_download_args = {
    0xe99bbe21, 0x43e9, 0x4544, {0xa7, 0x32, 0x28, 0x27, 0x64, 0xea, 0xfa, 0x60}};
inline constexpr GUID iid_download_operation = {
    0x3d6b6cf2, 0xafe1, 0x44c7, {0xa9, 0x95, 0xc6, 0x51, 0x17, 0x71, 0x43, 0x36}};
inline constexpr GUID iid_new_window_args = {
    0x34acb11c, 0xfc37, 0x4418, {0x91, 0x32, 0xf9, 0xc2, 0x1d, 0x1e, 0xaf, 0xb9}};
inline constexpr GUID iid_navigation_args = {
    0x5b495469, 0xe119, 0x438a, {0x9b, 0x18, 0x76, 0x04, 0xf2, 0x5f, 0x2e, 0x49}};
inline constexpr GUID iid_process_failed_args = {
    0x8155a9a4, 0x1474, 0x4a86, {0x8c, 0xae, 0x15, 0x1b, 0x0f, 0xa6, 0xb8, 0xca}};
// why_it_ended queries with this one and falls back to a plain "ended" when the runtime does not
// know it.
inline constexpr GUID iid_process_failed_args_2 = {
    0x4dab9422, 0x46fa, 0x4c3e, {0xa5, 0xd2, 0x41, 0xd2, 0x07, 0x1d, 0x36, 0x80}};
// From here on the identifiers belong to handlers, which the shell implements: here the engine may
// do the asking, and our object has to recognise them.
inline constexpr GUID iid_resource_requested_handler = {
    0xab00b74c, 0x15f1, 0x4646, {0x80, 0xe8, 0xe7, 0x63, 0x41, 0xd2, 0x5d, 0x71}};
inline constexpr GUID iid_message_handler = {
    0x57213f19, 0x00e6, 0x49fa, {0x8e, 0x07, 0x89, 0x8e, 0xa0, 0x1e, 0xcb, 0xd2}};
inline constexpr GUID iid_permission_handler = {
    0x15e1c6a3, 0xc72a, 0x4df3, {0x91, 0xd7, 0xd0, 0x97, 0xfb, 0xec, 0x6b, 0xfd}};
inline constexpr GUID iid_download_handler = {
    0xefedc989, 0xc396, 0x41ca, {0x83, 0xf7, 0x07, 0xf8, 0x45, 0xa5, 0x57, 0x24}};
inline constexpr GUID iid_new_window_handler = {
    0xd4c185fe, 0xc81c, 0x4989, {0x97, 0xaf, 0x2d, 0x3f, 0xa7, 0xab, 0x56, 0x51}};
inline constexpr GUID iid_navigation_handler = {
    0x9adbe429, 0xf36d, 0x432b, {0x9d, 0xdc, 0xf8, 0x88, 0x1f, 0xbd, 0x76, 0xe3}};
inline constexpr GUID iid_process_failed_handler = {
    0x79e0aea4, 0x990b, 0x42d9, {0xaa, 0x1d, 0x0f, 0xcc, 0x2e, 0x5b, 0xc7, 0xf1}};

// The interface identifier of each declaration, for QueryInterface and our handlers.
template <class T>
inline constexpr const GUID* iid_of = nullptr;
// Takes the address of the constant, which works at compile time because the inline constants have
// static storage. A type without a line below keeps the null pointer of the general template, so a
// new interface used through iid_of needs its own line.
#define MIRAQ_IID(type, id) \
  template <>               \
  inline constexpr const GUID* iid_of<type> = &(id)
MIRAQ_IID(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, iid_environment_completed);
MIRAQ_IID(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, iid_controller_completed);
MIRAQ_IID(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, iid_script_added);
MIRAQ_IID(ICoreWebView2WebResourceRequestedEventHandler, iid_resource_requested_handler);
MIRAQ_IID(ICoreWebView2WebMessageReceivedEventHandler, iid_message_handler);
MIRAQ_IID(ICoreWebView2PermissionRequestedEventHandler, iid_permission_handler);
MIRAQ_IID(ICoreWebView2DownloadStartingEventHandler, iid_download_handler);
MIRAQ_IID(ICoreWebView2NewWindowRequestedEventHandler, iid_new_window_handler);
MIRAQ_IID(ICoreWebView2NavigationStartingEventHandler, iid_navigation_handler);
MIRAQ_IID(ICoreWebView2ProcessFailedEventHandler, iid_process_failed_handler);
// The last two are not handlers but later versions of the engine's own objects, which the shell
// has to query for.
MIRAQ_IID(ICoreWebView2ProcessFailedEventArgs2, iid_process_failed_args_2);
MIRAQ_IID(ICoreWebView2_4, iid_webview_4);
#undef MIRAQ_IID

}  // namespace miraq::webview2
