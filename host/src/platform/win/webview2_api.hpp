#pragma once

// Our declarations of the few WebView2 COM interfaces the shell calls, written from the
// interfaces' published layout: each one lists its methods in vtable order, with a placeholder for
// every slot we do not call. A test under Wine compares the IIDs, slots and parameter types with
// the official IDL. This header needs only the basic Windows types, not the COM headers.
#include <windows.h>

namespace miraq::webview2 {

// The three first slots of every COM interface.
struct Unknown {
  virtual HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) = 0;
  virtual ULONG STDMETHODCALLTYPE AddRef() = 0;
  virtual ULONG STDMETHODCALLTYPE Release() = 0;

 protected:
  ~Unknown() = default;
};

// A slot we never call; calling one is a fault.
#define MIRAQ_UNUSED_SLOT(n) virtual HRESULT STDMETHODCALLTYPE unused_slot_##n() = 0

struct ICoreWebView2;
struct ICoreWebView2Controller;
struct ICoreWebView2Environment;

// Told when the environment is ready, or why it could not be made.
struct ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler : Unknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Environment* result) = 0;

 protected:
  ~ICoreWebView2CreateCoreWebView2EnvironmentCompletedHandler() = default;
};
inline constexpr GUID iid_environment_completed = {
    0x4e8a3389, 0xc9d8, 0x4bd2, {0xb6, 0xb5, 0x12, 0x4f, 0xee, 0x6c, 0xc1, 0x4d}};

// Told when the view's controller is ready in its parent window.
struct ICoreWebView2CreateCoreWebView2ControllerCompletedHandler : Unknown {
  virtual HRESULT STDMETHODCALLTYPE Invoke(HRESULT error, ICoreWebView2Controller* result) = 0;

 protected:
  ~ICoreWebView2CreateCoreWebView2ControllerCompletedHandler() = default;
};
inline constexpr GUID iid_controller_completed = {
    0x6c4819f3, 0xc9b7, 0x4260, {0x81, 0x27, 0xc9, 0xf5, 0xbd, 0xe7, 0xf6, 0x8c}};

// The runtime's browser processes, shared by the views made from it.
struct ICoreWebView2Environment : Unknown {
  virtual HRESULT STDMETHODCALLTYPE CreateCoreWebView2Controller(
      HWND parent, ICoreWebView2CreateCoreWebView2ControllerCompletedHandler* handler) = 0;

 protected:
  ~ICoreWebView2Environment() = default;
};
inline constexpr GUID iid_environment = {
    0xb96d755e, 0x0319, 0x4e92, {0xa2, 0x96, 0x23, 0x43, 0x6f, 0x46, 0xa1, 0xfc}};

// The view's place in its window: visibility, bounds, focus, closing.
struct ICoreWebView2Controller : Unknown {
  virtual HRESULT STDMETHODCALLTYPE get_IsVisible(BOOL* visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_IsVisible(BOOL visible) = 0;
  virtual HRESULT STDMETHODCALLTYPE get_Bounds(RECT* bounds) = 0;
  virtual HRESULT STDMETHODCALLTYPE put_Bounds(RECT bounds) = 0;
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
  virtual HRESULT STDMETHODCALLTYPE Close() = 0;
  virtual HRESULT STDMETHODCALLTYPE get_CoreWebView2(ICoreWebView2** view) = 0;

 protected:
  ~ICoreWebView2Controller() = default;
};
inline constexpr GUID iid_controller = {
    0x4d00c0d1, 0x9434, 0x4eb6, {0x80, 0x78, 0x86, 0x97, 0xa5, 0x60, 0x33, 0x4f}};

// The view itself; only navigation so far.
struct ICoreWebView2 : Unknown {
  MIRAQ_UNUSED_SLOT(3);
  MIRAQ_UNUSED_SLOT(4);
  virtual HRESULT STDMETHODCALLTYPE Navigate(LPCWSTR uri) = 0;

 protected:
  ~ICoreWebView2() = default;
};
inline constexpr GUID iid_webview = {
    0x76eceacb, 0x0462, 0x4d94, {0xac, 0x83, 0x42, 0x3a, 0x67, 0x93, 0x77, 0x5e}};

#undef MIRAQ_UNUSED_SLOT

}  // namespace miraq::webview2
