// The combo-box family: elements of the whole document whose lower-cased "type" is
// "select" or "select-one", counted among themselves in document order.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

constexpr CollectionSource kEveryElement[] = {Tag("*")};
constexpr ElementSet kCombos{kEveryElement, KindFilter{ControlKind::kCombo, TypeCase::kLowered}};

// The combo box at comboIndex; empty when there is none.
AutomationObject ComboAt(const AutomationObject& document, int32_t comboIndex) {
  return FindByIndex(document, kCombos, comboIndex).element;
}

// Option itemIndex (1-based) of a combo box, asked for as item itemIndex - 1.
AutomationObject OptionAt(const AutomationObject& combo, int32_t itemIndex) {
  return CollectionItem(combo, itemIndex);
}

}  // namespace

bool PageAutomation::SetComboItemText(int32_t comboIndex, int32_t itemIndex, TextView text) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return false;
  return SetProperty(OptionAt(combo, itemIndex), "text", text);
}

}  // namespace vesperin
