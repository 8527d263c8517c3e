// The combo-box family: elements of the whole document whose lower-cased "type" is
// "select" or "select-one", counted among themselves in document order. A select that
// allows several choices has another type and is no combo box.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/family_bodies.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "page/page_automation.h"
#include "page/press_key.h"
#include "platform/keyboard.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr CollectionSource kEveryElement[] = {Tag("*")};
constexpr ElementSet kCombos{kEveryElement, KindFilter{ControlKind::kCombo, TypeCase::kLowered}};
// The listing alone walks the "select" collection; it meets the combo boxes in the same order.
constexpr CollectionSource kSelects[] = {Tag("select")};
constexpr ElementSet kListedCombos{kSelects, KindFilter{ControlKind::kCombo, TypeCase::kLowered}};

// The count and the listing number a combo box through its own "value".
constexpr std::string_view kValueOnly[] = {"value"};
constexpr Numbering kComboNumbering{ControlKind::kCombo, kValueOnly};

// The number of options as the listing shows it: a failed read counts as 0.
Text OptionCountText(TextView read) { return RealToText(VariantToNumber(Variant(read))); }

constexpr Column kListColumns[] = {{"tagName"}, {"name"}, {"ID"}, {"length", &OptionCountText}, {"outerHTML"}};

// The combo box at comboIndex; empty when there is none.
AutomationObject ComboAt(const AutomationObject& document, int32_t comboIndex) {
  return FindByIndex(document, kCombos, comboIndex).element;
}

// Option itemIndex (1-based) of a combo box, asked for as item itemIndex - 1.
AutomationObject OptionAt(const AutomationObject& combo, int32_t itemIndex) {
  return CollectionItem(combo, itemIndex);
}

}  // namespace

void PressKey(int32_t virtualKey, int32_t mode) {
  const auto key = static_cast<uint8_t>(virtualKey);
  if (mode != 1) keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  if (mode != 2) keybd_event(key, 0, 0, 0);
}

int32_t PageAutomation::GetComboCount(bool markNumbers) {
  return CountElements(document_, kCombos, kComboNumbering, markNumbers);
}

int32_t PageAutomation::GetComboItemCount(int32_t comboIndex) {
  return TruncateToInteger(GetNumberProperty(ComboAt(document_, comboIndex), "length"));
}

Text PageAutomation::GetComboItemText(int32_t comboIndex, int32_t itemIndex) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return {};
  return GetTextProperty(OptionAt(combo, itemIndex), "text");
}

bool PageAutomation::SetComboItemText(int32_t comboIndex, int32_t itemIndex, TextView text) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return false;
  return SetProperty(OptionAt(combo, itemIndex), "text", text);
}

Text PageAutomation::GetComboItemValue(int32_t comboIndex, int32_t itemIndex) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return {};
  return GetTextProperty(OptionAt(combo, itemIndex), "value");
}

bool PageAutomation::SetComboItemValue(int32_t comboIndex, int32_t itemIndex, int32_t value) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return false;
  return SetProperty(OptionAt(combo, itemIndex), "value", value);  // the number itself, not its text
}

int32_t PageAutomation::GetComboSelectedIndex(int32_t comboIndex) {
  return TruncateToInteger(GetNumberProperty(ComboAt(document_, comboIndex), "selectedIndex"));
}

bool PageAutomation::SelectComboItemByIndex(int32_t comboIndex, int32_t itemIndex, bool byKeyboard) {
  AutomationObject combo = ComboAt(document_, comboIndex);
  if (combo.IsEmpty()) return false;
  if (!byKeyboard) return SetProperty(combo, "selectedIndex", itemIndex);
  // The option before, then the Down arrow into the focused list: the browser's own keyboard
  // handling takes the last step (and runs the page's change handler as for a user's key).
  const bool written = SetProperty(combo, "selectedIndex", static_cast<double>(itemIndex) - 1.0);
  CallMethod(combo, "focus");
  PressKey(VK_DOWN);
  // The key is let go at once: a key the display holds down repeats, and every repeat would
  // move the selection one option further (and go on into whatever has the focus next).
  PressKey(VK_DOWN, 2);
  return written;
}

bool PageAutomation::SelectComboItemByText(int32_t comboIndex, TextView key) {
  bool selected = false;
  const WalkPlan plan{.sources = kCombos.sources, .filter = kCombos.filter, .reads = {}};
  Walk(document_, plan, [&](ElementVisit& combo) {
    if (combo.position() != comboIndex) return Visit::kGoOn;
    const int32_t options = TruncateToInteger(GetNumberProperty(combo.Element(), "length"));
    for (int32_t option = 1; option <= options; ++option) {
      // Each option's text through the operation itself, which walks the document again.
      if (CompareText(GetComboItemText(comboIndex, option), key) != 0) continue;
      selected = SetProperty(combo.Element(), "selectedIndex", static_cast<double>(option) - 1.0);
      return Visit::kStop;
    }
    return Visit::kGoOn;  // no option of that text: the walk goes on to the end
  });
  return selected;
}

int32_t PageAutomation::ListComboBoxes(TextList* tagNames, TextList* names, TextList* ids, TextList* optionCounts,
                                       TextList* outerHtmls, bool markNumbers) {
  TextList* const lists[] = {tagNames, names, ids, optionCounts, outerHtmls};
  return ListElements(document_, kListedCombos, kListColumns, lists, 0, kComboNumbering, markNumbers);
}

}  // namespace vesperin
