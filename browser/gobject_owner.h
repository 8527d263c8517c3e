// Owners for the GLib, GObject and WebKit objects the host holds: each is released on every
// path by its owner's destructor.
#pragma once

#include <glib-object.h>

#include <memory>

namespace vesperin {

struct GObjectUnref {
  void operator()(gpointer object) const { g_object_unref(object); }
};
// Holds one reference to a GObject.
template <typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

// Takes over a reference the caller already owns (a "transfer full" result).
template <typename T>
GObjectPtr<T> AdoptObject(T* object) {
  return GObjectPtr<T>(object);
}
// Takes a new reference, sinking a floating one.
template <typename T>
GObjectPtr<T> RetainObject(T* object) {
  return GObjectPtr<T>(static_cast<T*>(g_object_ref_sink(object)));
}

struct GFree {
  void operator()(gpointer memory) const { g_free(memory); }
};
using GCharPtr = std::unique_ptr<gchar, GFree>;

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// A signal handler connected to an instance for as long as this owner lives. The instance
// is watched weakly: when it goes first, nothing is disconnected. Kept in place (a deque of
// them grows without moving any).
class SignalConnection {
 public:
  SignalConnection() = default;
  SignalConnection(gpointer instance, const char* signal, GCallback callback, gpointer data, bool after = false)
      : instance_(G_OBJECT(instance)),
        id_(g_signal_connect_data(instance, signal, callback, data, nullptr,
                                  after ? G_CONNECT_AFTER : GConnectFlags{})) {
    g_object_add_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
  }
  SignalConnection(const SignalConnection&) = delete;
  SignalConnection& operator=(const SignalConnection&) = delete;
  ~SignalConnection() { Disconnect(); }

  void Disconnect() {
    if (instance_ == nullptr) return;
    g_signal_handler_disconnect(instance_, id_);
    g_object_remove_weak_pointer(instance_, reinterpret_cast<gpointer*>(&instance_));
    instance_ = nullptr;
    id_ = 0;
  }

 private:
  GObject* instance_ = nullptr;
  gulong id_ = 0;
};

}  // namespace vesperin
