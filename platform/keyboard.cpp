/*
 * Routes each synthesised key event to one replaceable function, which drops events until another
 * is installed.
 */
#include "platform/keyboard.h"

#include <utility>

namespace vesperin {
namespace {

KeyboardImpl& CurrentKeyboard() {
  static KeyboardImpl impl = [](uint8_t, uint32_t) {};
  return impl;
}

}  // namespace

// Only the key and flags reach that function; scan code and extra info are dropped.
void keybd_event(uint8_t virtualKey, uint8_t /*scanCode*/, uint32_t flags, uintptr_t /*extraInfo*/) {
  CurrentKeyboard()(virtualKey, flags);
}

KeyboardImpl InstallKeyboard(KeyboardImpl impl) { return std::exchange(CurrentKeyboard(), std::move(impl)); }

}  // namespace vesperin
