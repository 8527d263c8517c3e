/*
 * Iterates the default GLib main context, blocking in each iteration, until done is set or a
 * timeout source flips outOfTime; destroying that source on return keeps its callback off the dead
 * local.
 */
#include "browser/bounded_wait.h"

#include "browser/bridge_gobject.h"

namespace vesperin {

bool WaitForEngine(const bool& done, unsigned boundMs) {
  bool outOfTime = false;
  GSourcePtr bound(g_timeout_source_new(boundMs));
  g_source_set_callback(
      bound.get(),
      [](gpointer flag) -> gboolean {
        *static_cast<bool*>(flag) = true;
        return G_SOURCE_REMOVE;
      },
      &outOfTime, nullptr);
  g_source_attach(bound.get(), nullptr);
  while (!done && !outOfTime) g_main_context_iteration(nullptr, TRUE);
  return done;
}

}  // namespace vesperin
