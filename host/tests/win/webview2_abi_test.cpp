// Our WebView2 declarations against the official IDL, compiled here by widl into C vtable structs:
// every interface has the official IID, and every method we call sits in the official slot with
// the official parameter types. Built only when the IDL is there (../shared).
#include <windows.h>
// After windows.h: the generated header's definitions of the IIDs.
#include <gtest/gtest.h>
#include <initguid.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <tuple>
#include <type_traits>

#include "WebView2.h"
#include "platform/win/webview2_api.hpp"

namespace miraq {
namespace {

namespace ours = webview2;

// Our interface pointer types stand for the official ones of the same name.
template <class T>
struct Official {
  using type = T;
};
// Peels off one pointer level and puts it back around the mapped type, so out parameters work at
// any depth: ours::ICoreWebView2Settings** passes through ICoreWebView2Settings* to the named
// specialization and comes back as ::ICoreWebView2Settings**. A wchar_t** takes the same path,
// ends in the primary template and comes back unchanged. The target of a pointer to const is
// looked up as const T, which no specialization below names, so it stays as it is.
template <class T>
struct Official<T*> {
  using type = typename Official<T>::type*;
};
// The leading :: picks the generated header's global type over ours of the same name. These
// specializations must stand before the first Signature that needs them, since one declared after
// its implicit instantiation is ill-formed. An interface left out keeps our own type, and a
// checked method that takes it then fails to compile.
#define MIRAQ_SAME_INTERFACE(name) \
  template <>                      \
  struct Official<ours::name> {    \
    using type = ::name;           \
  }
MIRAQ_SAME_INTERFACE(ICoreWebView2);
// The lookup goes by exact type and ignores inheritance, so a later revision of an interface needs
// its own line even when the base is listed.
MIRAQ_SAME_INTERFACE(ICoreWebView2_4);
MIRAQ_SAME_INTERFACE(ICoreWebView2Controller);
MIRAQ_SAME_INTERFACE(ICoreWebView2Environment);
MIRAQ_SAME_INTERFACE(ICoreWebView2Settings);
// Handlers are mapped too because they appear as parameters: add_ProcessFailed, for one, takes a
// pointer to its handler.
MIRAQ_SAME_INTERFACE(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebResourceRequest);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebResourceRequestedEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebResourceResponse);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebMessageReceivedEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2PermissionRequestedEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2DownloadOperation);
MIRAQ_SAME_INTERFACE(ICoreWebView2DownloadStartingEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2NewWindowRequestedEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2NavigationStartingEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebResourceRequestedEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2WebMessageReceivedEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2PermissionRequestedEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2DownloadStartingEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2NewWindowRequestedEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2NavigationStartingEventHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2ProcessFailedEventArgs);
MIRAQ_SAME_INTERFACE(ICoreWebView2ProcessFailedEventArgs2);
MIRAQ_SAME_INTERFACE(ICoreWebView2ProcessFailedEventHandler);
#undef MIRAQ_SAME_INTERFACE
// Our plain types for the official ones.
#define MIRAQ_SAME_TYPE(ours_type, official) \
  template <>                                \
  struct Official<ours::ours_type> {         \
    using type = official;                   \
  }
// Official<T*> turns our EventToken* into EventRegistrationToken* through this line. That only
// equates the names; the assertion on the two sizes at the end of the file backs it up.
MIRAQ_SAME_TYPE(EventToken, EventRegistrationToken);
// Each type listed on our side has to be a distinct type. Two aliases of int, for example, would
// both specialize Official<int> and be rejected as a redefinition. The numeric values are compared
// separately, by the static assertions below.
MIRAQ_SAME_TYPE(ResourceContext, COREWEBVIEW2_WEB_RESOURCE_CONTEXT);
MIRAQ_SAME_TYPE(PermissionKind, COREWEBVIEW2_PERMISSION_KIND);
MIRAQ_SAME_TYPE(PermissionState, COREWEBVIEW2_PERMISSION_STATE);
MIRAQ_SAME_TYPE(ProcessFailedKind, COREWEBVIEW2_PROCESS_FAILED_KIND);
MIRAQ_SAME_TYPE(ProcessFailedReason, COREWEBVIEW2_PROCESS_FAILED_REASON);
#undef MIRAQ_SAME_TYPE

// Reduces both styles of declaration to one comparable tuple: result first, then the parameters
// without the object. The primary template has no definition, so a form that neither
// specialization matches, such as a const or noexcept member, stops the build instead of passing
// unchecked. Only parameters go through Official; the result type is compared as declared.
template <class F>
struct Signature;
// Our method: result and parameters, in the official types.
template <class R, class C, class... A>
struct Signature<R (C::*)(A...)> {
  using type = std::tuple<R, typename Official<A>::type...>;
};
// The official vtable entry, without its leading `This`.
template <class R, class This, class... A>
struct Signature<R(STDMETHODCALLTYPE*)(This*, A...)> {
  using type = std::tuple<R, A...>;
};

// The vtable slot a pointer to a virtual member names: this compiler's ABI stores the slot's
// byte offset plus one.
template <class M>
std::size_t slot_of(M method) {
  // The two-word form of a member pointer in the Itanium C++ ABI. Only the first word is used
  // here; the second, the adjustment of `this`, is present so that the sizes agree.
  struct Raw {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  // An ABI with another representation, such as Microsoft's one-word pointers for simple classes,
  // stops here instead of yielding meaningless slots.
  static_assert(sizeof(M) == sizeof(Raw));
  Raw raw{};
  // No cast leads from a member pointer to an integer, so the bytes are copied out.
  std::memcpy(&raw, &method, sizeof(raw));
  // The stored offset is a multiple of the pointer size, so adding one makes it odd, which tells
  // it from the plain address of a non-virtual function. This is an EXPECT because the fatal
  // ASSERT form cannot be used in a function that returns a value. After a failure the slot
  // returned means nothing.
  EXPECT_EQ(raw.pointer % 2, 1U) << "not a virtual member";
  // With 8-byte pointers, Navigate in slot 5 is at byte 40 and is stored as 41, so (41 - 1) / 8
  // gives 5 again.
  return (raw.pointer - 1) / sizeof(void*);
}

// Checks one method twice: differing types stop the build, while a differing slot fails at run
// time, because slot_of has to read the pointer's bytes. It is a macro because the name is needed
// as a member, as a field of the generated Vtbl struct and as text for the message. The official
// slot is the field's byte offset over the pointer size: add_ProcessFailed at byte 200 is slot 25.
// The do/while makes each use a single statement.
#define MIRAQ_CHECK_METHOD(iface, method)                                                   \
  do {                                                                                      \
    static_assert(std::is_same_v<Signature<decltype(&ours::iface::method)>::type,           \
                                 Signature<decltype(iface##Vtbl::method)>::type>,           \
                  #iface "::" #method " has other parameter types");                        \
    EXPECT_EQ(slot_of(&ours::iface::method), offsetof(iface##Vtbl, method) / sizeof(void*)) \
        << #iface "::" #method;                                                             \
  } while (false)

// Only the methods listed are compared, so a newly called method needs a line here. A slip in the
// declaration order shifts the methods after it, and their EXPECTs name each listed one that
// moved.
TEST(WebView2Declarations, EveryMethodWeCallSitsInTheOfficialSlot) {
  // The direction is reversed for handlers: the runtime calls Invoke on our objects, so a wrong
  // slot here would make it enter the wrong function of ours. Invoke follows the three IUnknown
  // entries, in slot 3.
  MIRAQ_CHECK_METHOD(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceRequestedEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebMessageReceivedEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2PermissionRequestedEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2NewWindowRequestedEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2NavigationStartingEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2ProcessFailedEventHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2Environment, CreateCoreWebView2Controller);
  MIRAQ_CHECK_METHOD(ICoreWebView2Environment, CreateWebResourceResponse);
  // The three IUnknown entries take slots 0, 1 and 2. Were they missing or out of order on our
  // side, the interface's own methods would be off as well.
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, QueryInterface);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, AddRef);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, Release);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_IsVisible);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, put_IsVisible);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_Bounds);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, put_Bounds);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, Close);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_CoreWebView2);
  MIRAQ_CHECK_METHOD(ICoreWebView2Settings, put_IsStatusBarEnabled);
  MIRAQ_CHECK_METHOD(ICoreWebView2Settings, put_AreDevToolsEnabled);
  MIRAQ_CHECK_METHOD(ICoreWebView2Settings, put_IsZoomControlEnabled);
  MIRAQ_CHECK_METHOD(ICoreWebView2, get_Settings);
  MIRAQ_CHECK_METHOD(ICoreWebView2, Navigate);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_NavigationStarting);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_PermissionRequested);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_ProcessFailed);
  MIRAQ_CHECK_METHOD(ICoreWebView2, AddScriptToExecuteOnDocumentCreated);
  MIRAQ_CHECK_METHOD(ICoreWebView2, PostWebMessageAsJson);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_WebMessageReceived);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_NewWindowRequested);
  MIRAQ_CHECK_METHOD(ICoreWebView2, add_WebResourceRequested);
  MIRAQ_CHECK_METHOD(ICoreWebView2, AddWebResourceRequestedFilter);
  // Navigate and the filter are checked again on the derived interface: its table has to begin
  // with the whole of its bases' tables, or add_DownloadStarting would be misplaced too.
  MIRAQ_CHECK_METHOD(ICoreWebView2_4, Navigate);
  MIRAQ_CHECK_METHOD(ICoreWebView2_4, AddWebResourceRequestedFilter);
  MIRAQ_CHECK_METHOD(ICoreWebView2_4, add_DownloadStarting);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceRequest, get_Uri);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceRequest, get_Method);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceRequestedEventArgs, get_Request);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceRequestedEventArgs, put_Response);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebResourceResponse, Release);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebMessageReceivedEventArgs, get_Source);
  MIRAQ_CHECK_METHOD(ICoreWebView2WebMessageReceivedEventArgs, get_WebMessageAsJson);
  MIRAQ_CHECK_METHOD(ICoreWebView2PermissionRequestedEventArgs, get_Uri);
  MIRAQ_CHECK_METHOD(ICoreWebView2PermissionRequestedEventArgs, get_PermissionKind);
  MIRAQ_CHECK_METHOD(ICoreWebView2PermissionRequestedEventArgs, put_State);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadOperation, get_Uri);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventArgs, get_DownloadOperation);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventArgs, put_Cancel);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventArgs, get_ResultFilePath);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventArgs, put_ResultFilePath);
  MIRAQ_CHECK_METHOD(ICoreWebView2DownloadStartingEventArgs, put_Handled);
  MIRAQ_CHECK_METHOD(ICoreWebView2NewWindowRequestedEventArgs, put_Handled);
  MIRAQ_CHECK_METHOD(ICoreWebView2NavigationStartingEventArgs, get_Uri);
  MIRAQ_CHECK_METHOD(ICoreWebView2NavigationStartingEventArgs, put_Cancel);
  MIRAQ_CHECK_METHOD(ICoreWebView2ProcessFailedEventArgs, get_ProcessFailedKind);
  // The kind is in slot 3 in both revisions, and the second adds the reason in slot 4 and the exit
  // code in slot 5, so an object of the newer one can be used through the older.
  MIRAQ_CHECK_METHOD(ICoreWebView2ProcessFailedEventArgs2, get_ProcessFailedKind);
  MIRAQ_CHECK_METHOD(ICoreWebView2ProcessFailedEventArgs2, get_Reason);
  MIRAQ_CHECK_METHOD(ICoreWebView2ProcessFailedEventArgs2, get_ExitCode);
}

// The slots say nothing about identity: with a wrong IID, QueryInterface would refuse an object
// that does support the interface, or a handler of ours would not answer to its own.
TEST(WebView2Declarations, EveryInterfaceHasTheOfficialIid) {
  struct Case {
    const GUID& ours;
    const GUID& official;
    const char* name;
  };
  // The element type and the count are both deduced, so adding an interface takes one more Case
  // and no number to update.
  const std::array cases{
      Case{ours::iid_environment_completed,
           IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler,
           "ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler"},
      Case{ours::iid_controller_completed,
           IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler,
           "ICoreWebView2CreateCoreWebView2ControllerCompletedHandler"},
      Case{ours::iid_script_added,
           IID_ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler,
           "ICoreWebView2AddScriptToExecuteOnDocumentCreatedCompletedHandler"},
      Case{ours::iid_environment, IID_ICoreWebView2Environment, "ICoreWebView2Environment"},
      Case{ours::iid_controller, IID_ICoreWebView2Controller, "ICoreWebView2Controller"},
      Case{ours::iid_settings, IID_ICoreWebView2Settings, "ICoreWebView2Settings"},
      Case{ours::iid_webview, IID_ICoreWebView2, "ICoreWebView2"},
      Case{ours::iid_webview_4, IID_ICoreWebView2_4, "ICoreWebView2_4"},
      Case{ours::iid_resource_requested_args, IID_ICoreWebView2WebResourceRequestedEventArgs,
           "ICoreWebView2WebResourceRequestedEventArgs"},
      Case{ours::iid_resource_request, IID_ICoreWebView2WebResourceRequest,
           "ICoreWebView2WebResourceRequest"},
      Case{ours::iid_resource_response, IID_ICoreWebView2WebResourceResponse,
           "ICoreWebView2WebResourceResponse"},
      Case{ours::iid_message_args, IID_ICoreWebView2WebMessageReceivedEventArgs,
           "ICoreWebView2WebMessageReceivedEventArgs"},
      Case{ours::iid_permission_args, IID_ICoreWebView2PermissionRequestedEventArgs,
           "ICoreWebView2PermissionRequestedEventArgs"},
      Case{ours::iid_download_args, IID_ICoreWebView2DownloadStartingEventArgs,
           "ICoreWebView2DownloadStartingEventArgs"},
      Case{ours::iid_download_operation, IID_ICoreWebView2DownloadOperation,
           "ICoreWebView2DownloadOperation"},
      Case{ours::iid_new_window_args, IID_ICoreWebView2NewWindowRequestedEventArgs,
           "ICoreWebView2NewWindowRequestedEventArgs"},
      Case{ours::iid_navigation_args, IID_ICoreWebView2NavigationStartingEventArgs,
           "ICoreWebView2NavigationStartingEventArgs"},
      Case{ours::iid_process_failed_args, IID_ICoreWebView2ProcessFailedEventArgs,
           "ICoreWebView2ProcessFailedEventArgs"},
      Case{ours::iid_process_failed_args_2, IID_ICoreWebView2ProcessFailedEventArgs2,
           "ICoreWebView2ProcessFailedEventArgs2"},
      Case{ours::iid_resource_requested_handler, IID_ICoreWebView2WebResourceRequestedEventHandler,
           "ICoreWebView2WebResourceRequestedEventHandler"},
      Case{ours::iid_message_handler, IID_ICoreWebView2WebMessageReceivedEventHandler,
           "ICoreWebView2WebMessageReceivedEventHandler"},
      Case{ours::iid_permission_handler, IID_ICoreWebView2PermissionRequestedEventHandler,
           "ICoreWebView2PermissionRequestedEventHandler"},
      Case{ours::iid_download_handler, IID_ICoreWebView2DownloadStartingEventHandler,
           "ICoreWebView2DownloadStartingEventHandler"},
      Case{ours::iid_new_window_handler, IID_ICoreWebView2NewWindowRequestedEventHandler,
           "ICoreWebView2NewWindowRequestedEventHandler"},
      Case{ours::iid_navigation_handler, IID_ICoreWebView2NavigationStartingEventHandler,
           "ICoreWebView2NavigationStartingEventHandler"},
      Case{ours::iid_process_failed_handler, IID_ICoreWebView2ProcessFailedEventHandler,
           "ICoreWebView2ProcessFailedEventHandler"},
  };
  // The name is the only clue to which pair differs, and EXPECT lets the loop go on, so one run
  // reports every mismatch.
  for (const Case& c : cases) EXPECT_TRUE(IsEqualGUID(c.ours, c.official)) << c.name;
}

// The enumeration values we pass or compare are the official ones.
static_assert(static_cast<int>(ours::resource_context_all) ==
              static_cast<int>(COREWEBVIEW2_WEB_RESOURCE_CONTEXT_ALL));
// Both sides are cast to int because they are different types, and only their numbers matter
// across the binary interface.
static_assert(static_cast<int>(ours::permission_geolocation) ==
              static_cast<int>(COREWEBVIEW2_PERMISSION_KIND_GEOLOCATION));
static_assert(static_cast<int>(ours::permission_notifications) ==
              static_cast<int>(COREWEBVIEW2_PERMISSION_KIND_NOTIFICATIONS));
static_assert(static_cast<int>(ours::permission_default) ==
              static_cast<int>(COREWEBVIEW2_PERMISSION_STATE_DEFAULT));
static_assert(static_cast<int>(ours::permission_allow) ==
              static_cast<int>(COREWEBVIEW2_PERMISSION_STATE_ALLOW));
static_assert(static_cast<int>(ours::permission_deny) ==
              static_cast<int>(COREWEBVIEW2_PERMISSION_STATE_DENY));
// The page process test raises these two kinds as plain numbers, 0 for the browser and 1 for the
// renderer; this ties our names to the official constants.
static_assert(static_cast<int>(ours::browser_process_exited) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_KIND_BROWSER_PROCESS_EXITED));
static_assert(static_cast<int>(ours::render_process_exited) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_KIND_RENDER_PROCESS_EXITED));
static_assert(static_cast<int>(ours::process_terminated) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_REASON_TERMINATED));
static_assert(static_cast<int>(ours::process_crashed) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_REASON_CRASHED));
static_assert(static_cast<int>(ours::process_launch_failed) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_REASON_LAUNCH_FAILED));
static_assert(static_cast<int>(ours::process_out_of_memory) ==
              static_cast<int>(COREWEBVIEW2_PROCESS_FAILED_REASON_OUT_OF_MEMORY));
// The runtime writes the token through the pointer we pass, so a smaller type of ours would have
// its neighbours in memory overwritten.
static_assert(sizeof(ours::EventToken) == sizeof(EventRegistrationToken));

}  // namespace
}  // namespace miraq
