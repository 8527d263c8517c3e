// Synthesised keyboard input for one key, to whatever holds the keyboard focus.
#pragma once

#include <cstdint>

namespace vesperin {

// mode 1: the key-down event only; mode 2: the key-up event only; any other mode: a key-up
// event and then a key-down event, in that order (the key is left down).
void PressKey(int32_t virtualKey, int32_t mode = 0);

}  // namespace vesperin
