// The text box family: INPUT elements of type text, password or file, numbered among
// themselves in document order. A fill steps into the box as a user would (focus, then the
// click event); a read by key tries every name and ID before any position; a look-up of the
// position tries every name before any ID.
#include "page/family_bodies.h"
#include "page/page_automation.h"
#include "page/text_entry.h"

namespace vesperin {
namespace {

constexpr CollectionSource kInputCollection[] = {Tag("input")};
constexpr TextEntryFamily kTextBoxes{
    .elements = {kInputCollection, KindFilter{ControlKind::kTextBox, TypeCase::kLowered}},
    .kind = ControlKind::kTextBox,
    .fill = FillEvents::kFocusAndClick,
    .valueLookup = KeyOrder::kNamesAndIdsFirst,
    .indexLookup = KeyOrder::kAllNamesThenAllIds,
};

}  // namespace

bool PageAutomation::FillTextBox(TextView key, TextView value, bool noFocus) {
  return FillTextEntry(*this, kTextBoxes, key, value, !noFocus);
}

Text PageAutomation::GetTextBoxValue(TextView key) { return TextEntryValue(document_, kTextBoxes, key); }

int32_t PageAutomation::GetTextBoxCount(bool markNumbers) {
  return CountTextEntries(document_, kTextBoxes, markNumbers);
}

int32_t PageAutomation::GetTextBoxIndex(TextView key) { return TextEntryIndex(document_, kTextBoxes, key); }

bool PageAutomation::SetTextBoxIdByIndex(int32_t index, TextView id) {
  return WriteByIndex(document_, kTextBoxes.elements, index, "ID", id);
}

bool PageAutomation::SetTextBoxNameByIndex(int32_t index, TextView name) {
  return WriteByIndex(document_, kTextBoxes.elements, index, "name", name);
}

void PageAutomation::GetTextBoxInfoByIndex(int32_t index, Text* value, Text* name, Text* id, Text* type) {
  TextEntryInfo(document_, kTextBoxes, index, value, name, id, type);
}

int32_t PageAutomation::ListTextBoxes(TextList* tagNames, TextList* values, TextList* names, TextList* ids,
                                      TextList* types, TextList* outerHtmls, bool markNumbers) {
  return ListTextEntries(document_, kTextBoxes, tagNames, values, names, ids, types, outerHtmls, markNumbers);
}

}  // namespace vesperin
