// The entries the main window adds to the context menu of its two list boxes: save the list
// to a file, read a list from a file (added at the end of the box), and, for the queue, pause
// or resume the roam.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "app/host/edit_box.h"

namespace vesperin {

struct PauseEntry {
  std::function<bool()> paused;  // empty: the box has no pause entry
  std::function<void()> toggle;
};

// Connects to the box's menu for as long as the box's text widget lives; the file dialogs
// belong to `parent`.
void AddListMenuEntries(EditBox& box, GtkWindow* parent, PauseEntry pause);

// What the entries do, for the menu and for tests.
void ShowSaveListDialog(EditBox& box, GtkWindow* parent);
void ShowLoadListDialog(EditBox& box, GtkWindow* parent);
// Appends the list in `path` to the box, on lines of its own; false and nothing appended
// when the file cannot be read.
bool AppendListFile(EditBox& box, const std::string& path, std::string& error);

}  // namespace vesperin
