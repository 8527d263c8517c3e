#include "app/host/gui_host.h"

#include <gtk/gtk.h>

#include "app/host/visual_style.h"
#include "platform/message_queue.h"

namespace vesperin {

void InstallToolkitEventSource() {
  InstallEventSource({[] { return gtk_events_pending() != FALSE; },
                      [](bool block) { g_main_context_iteration(nullptr, block ? TRUE : FALSE); }});
}

bool StartGuiHost(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) return false;
  InstallBaseStyle();
  InstallToolkitEventSource();
  InstallDialogMessageBox();
  InstallXTestKeyboard();
  return true;
}

}  // namespace vesperin
