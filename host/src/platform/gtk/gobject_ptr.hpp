#pragma once

#include <glib-object.h>

#include <memory>

namespace miraq::gtk {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};

// Owns one reference of a GObject; adopting is the default, ref() takes an extra one.
template <class T>
class GObjectPtr : public std::unique_ptr<T, GObjectUnref> {
 public:
  using std::unique_ptr<T, GObjectUnref>::unique_ptr;
  static GObjectPtr ref(T* raw) { return GObjectPtr(static_cast<T*>(g_object_ref(raw))); }
};

struct GFreeDeleter {
  void operator()(gpointer p) const { g_free(p); }
};
using GCharPtr = std::unique_ptr<gchar, GFreeDeleter>;

struct GBytesUnref {
  void operator()(GBytes* b) const { g_bytes_unref(b); }
};
using GBytesPtr = std::unique_ptr<GBytes, GBytesUnref>;

}  // namespace miraq::gtk
