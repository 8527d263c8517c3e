// The button family: BUTTON and INPUT elements of type button, submit or reset. Most
// operations number them in button order (every BUTTON element, then every INPUT, one
// counter across both); the two renaming operations number them in document order instead.
#include "page/family_bodies.h"
#include "page/key_match.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

constexpr KindFilter kButtonFilter{ControlKind::kButton, TypeCase::kLowered};
constexpr CollectionSource kButtonOrder[] = {Tag("button"), Tag("input")};
constexpr ElementSet kButtons{kButtonOrder, kButtonFilter};
constexpr CollectionSource kDocumentOrder[] = {Tag("*")};
constexpr ElementSet kButtonsInDocumentOrder{kDocumentOrder, kButtonFilter};

// ClickButton: the caption (an INPUT button has no inner text), name, ID, then the position.
constexpr KeyTest kClickTests[] = {ByMember("innertext"), ByMember("name"), ByMember("ID"), ByPosition()};
// GetButtonIndex: the value (an INPUT button's caption), name and ID; no position.
constexpr KeyTest kIndexTests[] = {ByMember("value"), ByMember("name"), ByMember("ID")};

constexpr std::string_view kLabelMembers[] = {"value"};
constexpr Numbering kNumbering{ControlKind::kButton, kLabelMembers};

// GetButtonInfoByIndex and ListButtons give the type as the page reports it.
constexpr Column kInfoColumns[] = {{"value"}, {"name"}, {"ID"}, {"type"}};
constexpr Column kListColumns[] = {{"tagName"}, {"value"}, {"name"}, {"ID"}, {"type"}, {"outerHTML"}};

}  // namespace

int32_t PageAutomation::GetButtonCount(bool markNumbers) {
  return CountElements(document_, kButtons, kNumbering, markNumbers);
}

int32_t PageAutomation::GetButtonIndex(TextView key) { return FindByKey(document_, kButtons, kIndexTests, key).position; }

bool PageAutomation::ClickButton(TextView key) {
  return ClickByKey(document_, kButtons, kClickTests, key);
}

bool PageAutomation::SetButtonIdByIndex(int32_t index, TextView id) {
  return WriteByIndex(document_, kButtonsInDocumentOrder, index, "ID", id);
}

bool PageAutomation::SetButtonNameByIndex(int32_t index, TextView name) {
  return WriteByIndex(document_, kButtonsInDocumentOrder, index, "name", name);
}

void PageAutomation::GetButtonInfoByIndex(int32_t index, Text* value, Text* name, Text* id, Text* type) {
  Text* const outputs[] = {value, name, id, type};
  ReadByIndex(document_, kButtons, index, kInfoColumns, outputs, AfterTarget::kWalkOn);
}

int32_t PageAutomation::ListButtons(TextList* tagNames, TextList* values, TextList* names, TextList* ids,
                                    TextList* types, TextList* outerHtmls, bool markNumbers) {
  TextList* const lists[] = {tagNames, values, names, ids, types, outerHtmls};
  return ListElements(document_, kButtons, kListColumns, lists, 0, kNumbering, markNumbers);
}

}  // namespace vesperin
