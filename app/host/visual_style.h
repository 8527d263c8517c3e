// The look of every window of the program: a base style that fits the controls to their
// fixed sizes and sets the fonts, and a switchable colour scheme on top of it.
#pragma once

namespace vesperin {

// The style class of the main window; the base style applies inside it.
inline constexpr const char* kMainWindowStyleClass = "vesperin-main";
inline constexpr const char* kAddressBoxStyleClass = "address-box";
inline constexpr const char* kAddressLabelStyleClass = "address-label";
inline constexpr const char* kStatusPartStyleClass = "status-part";
inline constexpr const char* kRunClockStyleClass = "run-clock";

// Installs the base style for the whole screen (once; later calls do nothing).
void InstallBaseStyle();
// Schemes 1 to 3 draw all windows, present and later, in that scheme; 0 removes the scheme.
// Other values change nothing.
void ApplyVisualStyle(int scheme);
int CurrentVisualStyle();

}  // namespace vesperin
