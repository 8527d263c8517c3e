// The multi-line text box family: TEXTAREA elements, numbered among themselves in document
// order. A fill only writes the value (no focus, no event), and every keyed operation
// decides element by element in one walk.
#include "page/page_automation.h"
#include "page/text_entry.h"

namespace vesperin {
namespace {

constexpr CollectionSource kTextAreaCollection[] = {Tag("TEXTAREA")};
constexpr TextEntryFamily kTextAreas{
    .elements = {kTextAreaCollection, KindFilter{ControlKind::kTextArea, TypeCase::kLowered}},
    .kind = ControlKind::kTextArea,
    .fill = FillEvents::kNone,
    .valueLookup = KeyOrder::kPerElement,
    .indexLookup = KeyOrder::kPerElement,
};

}  // namespace

bool PageAutomation::FillTextArea(TextView key, TextView value) {
  return FillTextEntry(*this, kTextAreas, key, value, false);
}

Text PageAutomation::GetTextAreaValue(TextView key) { return TextEntryValue(document_, kTextAreas, key); }

int32_t PageAutomation::GetTextAreaCount(bool markNumbers) {
  return CountTextEntries(document_, kTextAreas, markNumbers);
}

void PageAutomation::GetTextAreaInfoByIndex(int32_t index, Text* value, Text* name, Text* id, Text* type) {
  TextEntryInfo(document_, kTextAreas, index, value, name, id, type);
}

int32_t PageAutomation::GetTextAreaIndex(TextView key) { return TextEntryIndex(document_, kTextAreas, key); }

int32_t PageAutomation::ListTextAreas(TextList* tagNames, TextList* values, TextList* names, TextList* ids,
                                      TextList* types, TextList* outerHtmls, bool markNumbers) {
  return ListTextEntries(document_, kTextAreas, tagNames, values, names, ids, types, outerHtmls, markNumbers);
}

}  // namespace vesperin
