/*
 * Maps each ControlKind to its lower-case "type" names and tests an element's type against them.
 * PassesKindFilter reads the element's "type", TypePassesFilter lower-cases it unless the filter
 * is exact, and IsTypeOfKind does an exact linear search of the kind's names.
 */
#include "page/kind_filter.h"

#include <algorithm>
#include <span>
#include <string_view>

#include "automation/late_bound.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr std::string_view kButtonTypes[] = {"button", "submit", "reset"};
constexpr std::string_view kTextBoxTypes[] = {"text", "password", "file"};
constexpr std::string_view kTextAreaTypes[] = {"textarea"};
constexpr std::string_view kRadioTypes[] = {"radio"};
constexpr std::string_view kCheckBoxTypes[] = {"checkbox"};
// A select that allows several choices reads "select-multiple" and is no combo box.
constexpr std::string_view kComboTypes[] = {"select", "select-one"};
constexpr std::string_view kImageButtonTypes[] = {"image"};

}  // namespace

// kAdvancedButton gives an empty span, so no type ever matches that kind.
std::span<const std::string_view> TypeNamesOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::kButton: return kButtonTypes;
    case ControlKind::kTextBox: return kTextBoxTypes;
    case ControlKind::kTextArea: return kTextAreaTypes;
    case ControlKind::kRadio: return kRadioTypes;
    case ControlKind::kCheckBox: return kCheckBoxTypes;
    case ControlKind::kCombo: return kComboTypes;
    case ControlKind::kImageButton: return kImageButtonTypes;
    case ControlKind::kAdvancedButton: return {};
  }
  // Reached only for a value outside the enumerators, which then matches nothing.
  return {};
}

// Exact comparison: with kLowered, "Submit" becomes "submit" and passes kButton, while with kExact
// it fails.
bool IsTypeOfKind(TextView type, ControlKind kind) {
  auto names = TypeNamesOf(kind);
  return std::find(names.begin(), names.end(), type) != names.end();
}

bool TypePassesFilter(TextView type, const KindFilter& filter) {
  if (filter.typeCase == TypeCase::kExact) return IsTypeOfKind(type, filter.kind);
  return IsTypeOfKind(ToLowerCase(type), filter.kind);
}

bool PassesKindFilter(const AutomationObject& element, const KindFilter& filter) {
  // An absent "type" reads as empty text, which is in no kind's list, so it fails every filter.
  return TypePassesFilter(GetTextProperty(element, "type"), filter);
}

}  // namespace vesperin
