/*
 * Wraps a C++ callable in a reference-counted COM object, so that a lambda can serve as an engine
 * callback. make_handler creates the object with one reference held by a ComPtr, the engine works
 * with it through QueryInterface, AddRef and Invoke, and the last Release deletes it along with
 * whatever the callable captured.
 */
#pragma once

// Handler objects for the engine's callbacks: a COM object whose Invoke runs a C++ callable.
#include <windows.h>

#include <atomic>
#include <utility>

#include "platform/win/com_ptr.hpp"
#include "platform/win/webview2_api.hpp"

namespace miraq::win {

template <class Interface, class Fn, class Method = decltype(&Interface::Invoke)>
class Handler;

// Args are deduced from the type of Interface::Invoke, so the override below matches the interface
// without a hand-written parameter list.
template <class Interface, class Fn, class... Args>
class Handler<Interface, Fn, HRESULT (STDMETHODCALLTYPE Interface::*)(Args...)> final
    : public Interface {
 public:
  explicit Handler(Fn fn) : fn_(std::move(fn)) {}
  Handler(const Handler&) = delete;
  Handler& operator=(const Handler&) = delete;
  Handler(Handler&&) = delete;
  Handler& operator=(Handler&&) = delete;

  HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** object) override {
    if (object == nullptr) return E_POINTER;
    if (IsEqualGUID(iid, IID_IUnknown) || IsEqualGUID(iid, *webview2::iid_of<Interface>)) {
      *object = static_cast<Interface*>(this);
      AddRef();
      return S_OK;
    }
    *object = nullptr;
    return E_NOINTERFACE;
  }
  ULONG STDMETHODCALLTYPE AddRef() override { return ++references_; }
  ULONG STDMETHODCALLTYPE Release() override {
    // The new count is kept in a local because the object, counter included, may be gone by the
    // return.
    const ULONG left = --references_;
    if (left == 0) delete this;
    return left;
  }
  HRESULT STDMETHODCALLTYPE Invoke(Args... args) override { return fn_(args...); }

 private:
  ~Handler() = default;

  Fn fn_;
  std::atomic<ULONG> references_{1};
};

// A new handler with one reference, owned by the result; the engine adds its own.
template <class Interface, class Fn>
ComPtr<Interface> make_handler(Fn fn) {
  static_assert(webview2::iid_of<Interface> != nullptr, "an interface without its IID");
  return ComPtr<Interface>::adopt(new Handler<Interface, Fn>(std::move(fn)));
}

}  // namespace miraq::win
