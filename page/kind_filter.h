// The kinds of controls the page library numbers, and the kind filter of form controls,
// which tells them apart by the element's "type".
#pragma once

#include <span>
#include <string_view>

#include "automation/automation_object.h"
#include "text/text.h"

namespace vesperin {

// Advanced buttons (CITE elements) have no type names: no element passes their filter.
enum class ControlKind { kButton, kTextBox, kTextArea, kRadio, kCheckBox, kCombo, kImageButton, kAdvancedButton };

// Most operations lower-case the type before comparing; a few compare it exactly as read.
enum class TypeCase { kLowered, kExact };

struct KindFilter {
  ControlKind kind;
  TypeCase typeCase = TypeCase::kLowered;
};

// The kind's type names, lower case.
std::span<const std::string_view> TypeNamesOf(ControlKind kind);

// True when type is one of the kind's type names (an exact comparison).
bool IsTypeOfKind(TextView type, ControlKind kind);

// The filter's test of a type as read: lower-cased first unless the filter compares exactly.
bool TypePassesFilter(TextView type, const KindFilter& filter);

// Reads the element's "type", lower-cases it unless the filter compares exactly, and tests it.
bool PassesKindFilter(const AutomationObject& element, const KindFilter& filter);

}  // namespace vesperin
