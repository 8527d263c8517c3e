/*
 * Lets the message queue see pending toolkit events and pump them one main-context iteration at a
 * time.
 */
#include "browser/toolkit_event_source.h"

#include <gtk/gtk.h>

#include "platform/message_queue.h"

namespace vesperin {

void InstallToolkitEventSource() {
  InstallEventSource({[] { return gtk_events_pending() != FALSE; },
                      [](bool block) { g_main_context_iteration(nullptr, block ? TRUE : FALSE); }});
}

}  // namespace vesperin
