// Starting the GUI host: the toolkit, the program's base style, and the platform seams that
// the host provides (the message queue's event source, the message box, the keyboard).
#pragma once

namespace vesperin {

// Returns false when there is no display to open.
bool StartGuiHost(int* argc, char*** argv);

// The seams one by one (StartGuiHost installs them all, and the toolkit's event source of
// browser/toolkit_event_source.h).
void InstallDialogMessageBox();
void InstallXTestKeyboard();

}  // namespace vesperin
