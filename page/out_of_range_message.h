// The message of the index operations when the caller's index lies past the collection.
#pragma once

#include <cstdint>

namespace vesperin {

enum class IndexedCollection { kLinks, kForms, kFrames };

// Shows the modal error box (no owner): the collection's count prefix, the length and the
// out-of-range notice, under the program's caption.
void ShowOutOfRangeMessage(IndexedCollection collection, int32_t length);

// True when index does not lie past length. Past it, the message is shown first when
// showMessage asks for it. An index of 0 or below is not tested.
bool IndexWithinLength(int32_t index, int32_t length, bool showMessage, IndexedCollection collection);

}  // namespace vesperin
