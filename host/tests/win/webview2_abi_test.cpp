// Our WebView2 declarations against the official IDL, compiled here by widl into C vtable structs:
// every interface has the official IID, and every method we call sits in the official slot with
// the official parameter types. Built only when the IDL is there (../shared).
#include <windows.h>
// After windows.h: the generated header's definitions of the IIDs.
#include <gtest/gtest.h>
#include <initguid.h>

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
template <class T>
struct Official<T*> {
  using type = typename Official<T>::type*;
};
#define MIRAQ_SAME_INTERFACE(name) \
  template <>                      \
  struct Official<ours::name> {    \
    using type = ::name;           \
  }
MIRAQ_SAME_INTERFACE(ICoreWebView2);
MIRAQ_SAME_INTERFACE(ICoreWebView2Controller);
MIRAQ_SAME_INTERFACE(ICoreWebView2Environment);
MIRAQ_SAME_INTERFACE(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler);
MIRAQ_SAME_INTERFACE(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler);
#undef MIRAQ_SAME_INTERFACE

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
  struct Raw {
    std::uintptr_t pointer;
    std::ptrdiff_t adjustment;
  };
  static_assert(sizeof(M) == sizeof(Raw));
  Raw raw{};
  std::memcpy(&raw, &method, sizeof(raw));
  EXPECT_EQ(raw.pointer % 2, 1U) << "not a virtual member";
  return (raw.pointer - 1) / sizeof(void*);
}

#define MIRAQ_CHECK_METHOD(iface, method)                                                   \
  do {                                                                                      \
    static_assert(std::is_same_v<Signature<decltype(&ours::iface::method)>::type,           \
                                 Signature<decltype(iface##Vtbl::method)>::type>,           \
                  #iface "::" #method " has other parameter types");                        \
    EXPECT_EQ(slot_of(&ours::iface::method), offsetof(iface##Vtbl, method) / sizeof(void*)) \
        << #iface "::" #method;                                                             \
  } while (false)

TEST(WebView2Declarations, EveryMethodWeCallSitsInTheOfficialSlot) {
  MIRAQ_CHECK_METHOD(ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2CreateCoreWebView2ControllerCompletedHandler, Invoke);
  MIRAQ_CHECK_METHOD(ICoreWebView2Environment, CreateCoreWebView2Controller);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_IsVisible);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, put_IsVisible);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_Bounds);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, put_Bounds);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, Close);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, get_CoreWebView2);
  MIRAQ_CHECK_METHOD(ICoreWebView2, Navigate);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, QueryInterface);
  MIRAQ_CHECK_METHOD(ICoreWebView2Controller, Release);
}

TEST(WebView2Declarations, EveryInterfaceHasTheOfficialIid) {
  EXPECT_TRUE(IsEqualGUID(ours::iid_environment_completed,
                          IID_ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler));
  EXPECT_TRUE(IsEqualGUID(ours::iid_controller_completed,
                          IID_ICoreWebView2CreateCoreWebView2ControllerCompletedHandler));
  EXPECT_TRUE(IsEqualGUID(ours::iid_environment, IID_ICoreWebView2Environment));
  EXPECT_TRUE(IsEqualGUID(ours::iid_controller, IID_ICoreWebView2Controller));
  EXPECT_TRUE(IsEqualGUID(ours::iid_webview, IID_ICoreWebView2));
}

}  // namespace
}  // namespace miraq
