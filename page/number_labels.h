// The labels that number the controls of a page: a kind's label and its 1-based counter.
#pragma once

#include <cstdint>

#include "text/text.h"

namespace vesperin {

enum class LabelKind { kButton, kTextBox, kTextArea, kRadio, kCheckBox, kCombo, kAdvancedButton };

// The kind's label followed by number in decimal, in the code page.
Text NumberLabel(LabelKind kind, int32_t number);

}  // namespace vesperin
