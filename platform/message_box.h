// The system message box, behind a seam so that tests observe it instead of a real dialog.
#pragma once

#include <cstdint>
#include <functional>

#include "text/text.h"

namespace vesperin {

constexpr uint32_t MB_OK = 0x0;
constexpr uint32_t MB_ICONERROR = 0x10;  // style 16: OK button, error icon

// Shows a modal message box without owner window; returns the button pressed (1: OK).
int ShowMessageBox(TextView text, TextView caption, uint32_t style);

using MessageBoxImpl = std::function<int(TextView text, TextView caption, uint32_t style)>;
// Installs the implementation (the GUI host's dialog, or a test's recorder); returns the old one.
MessageBoxImpl InstallMessageBox(MessageBoxImpl impl);

}  // namespace vesperin
