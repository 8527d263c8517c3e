// Kinds of form controls, told apart by the element's "type".
#pragma once

#include "automation/automation_object.h"
#include "text/text.h"

namespace vesperin {

enum class ControlKind { kButton, kTextBox, kTextArea, kRadio, kCheckBox, kCombo, kImageButton };

// Most operations lower-case the type before comparing; a few compare it exactly as read.
enum class TypeCase { kLowered, kExact };

struct KindFilter {
  ControlKind kind;
  TypeCase typeCase = TypeCase::kLowered;
};

// True when type is one of the kind's type names (an exact comparison).
bool IsTypeOfKind(TextView type, ControlKind kind);

// Reads the element's "type", lower-cases it unless the filter compares exactly, and tests it.
bool PassesKindFilter(const AutomationObject& element, const KindFilter& filter);

}  // namespace vesperin
