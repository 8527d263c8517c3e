/*
 * Initialises GTK, failing without a display, then installs the base style, the toolkit event
 * source, the message box and the keyboard.
 */
#include "app/host/gui_host.h"

#include <gtk/gtk.h>

#include "app/host/visual_style.h"
#include "browser/toolkit_event_source.h"

namespace vesperin {

bool StartGuiHost(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) return false;
  InstallBaseStyle();
  InstallToolkitEventSource();
  InstallDialogMessageBox();
  InstallXTestKeyboard();
  return true;
}

}  // namespace vesperin
