// The labels that number the controls of a page: a kind's label and its 1-based counter.
#pragma once

#include <cstdint>

#include "page/kind_filter.h"
#include "text/text.h"

namespace vesperin {

// The kind's label followed by number in decimal, in the code page.
// Image buttons have no label: theirs is the number alone.
Text NumberLabel(ControlKind kind, int32_t number);

}  // namespace vesperin
