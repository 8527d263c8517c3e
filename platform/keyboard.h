// Synthesised keyboard input, behind a seam (the GUI host sends it through XTest).
#pragma once

#include <cstdint>
#include <functional>

namespace vesperin {

constexpr uint32_t KEYEVENTF_KEYUP = 0x0002;
constexpr uint8_t VK_DOWN = 40;

// One key event to whatever holds the keyboard focus.
void keybd_event(uint8_t virtualKey, uint8_t scanCode, uint32_t flags, uintptr_t extraInfo);

using KeyboardImpl = std::function<void(uint8_t virtualKey, uint32_t flags)>;
KeyboardImpl InstallKeyboard(KeyboardImpl impl);

}  // namespace vesperin
