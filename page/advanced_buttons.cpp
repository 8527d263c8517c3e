// The advanced-button family: every element of the "CITE" collection, at its place there.
#include <span>

#include "automation/late_bound.h"
#include "page/family_bodies.h"
#include "page/key_match.h"
#include "page/page_automation.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr CollectionSource kCiteCollection[] = {Tag("CITE")};
constexpr ElementSet kAdvancedButtons{kCiteCollection, std::nullopt};

// The count and the listing both number an advanced button in its text, where it shows.
constexpr std::string_view kLabelMembers[] = {"innertext"};
constexpr Numbering kNumbering{ControlKind::kAdvancedButton, kLabelMembers};

constexpr Column kListColumns[] = {{"tagName"}, {"innertext"}, {"name"}, {"ID"}, {"type"}, {"outerHTML"}};

constexpr KeyTest kTextNameIdPosition[] = {ByMember("innertext"), ByMember("name"), ByMember("ID"), ByPosition()};
constexpr KeyTest kNameIdPosition[] = {ByMember("name"), ByMember("ID"), ByPosition()};
constexpr KeyTest kTextIdPosition[] = {ByMember("innertext"), ByMember("ID"), ByPosition()};
constexpr KeyTest kTextNamePosition[] = {ByMember("innertext"), ByMember("name"), ByPosition()};
constexpr KeyTest kTextNameId[] = {ByMember("innertext"), ByMember("name"), ByMember("ID")};

// The fields that GetAdvancedButtonField and SetAdvancedButtonField select by number: the
// member read or written, and the tests that pick the element for each. A field is in
// general not among its own tests; reading the text is the exception.
struct Field {
  std::string_view member;  // empty: the position, which is only read
  KeyTests readTests;
  KeyTests writeTests;      // empty: no element is selected
};
constexpr Field kFields[] = {
    {"innertext", kTextNameIdPosition, kNameIdPosition},
    {"name", kTextIdPosition, kTextIdPosition},
    {"ID", kTextNamePosition, kTextNamePosition},
    {{}, kTextNameId, {}},
};

// The field of that number; a field of no tests for any other number (its walk finds nothing).
Field FieldOf(int32_t field) {
  if (field < 0 || field >= static_cast<int32_t>(std::size(kFields))) return {};
  return kFields[field];
}

}  // namespace

int32_t PageAutomation::GetAdvancedButtonCount(bool markNumbers) {
  return CountElements(document_, kAdvancedButtons, kNumbering, markNumbers);
}

Text PageAutomation::GetAdvancedButtonField(TextView key, int32_t field) {
  const Field selected = FieldOf(field);
  const WalkStop target = FindByKey(document_, kAdvancedButtons, selected.readTests, key);
  if (target.position == 0) return {};
  if (selected.member.empty()) return IntegerToText(target.position);
  return GetTextProperty(target.element, selected.member);
}

bool PageAutomation::SetAdvancedButtonField(TextView key, TextView value, int32_t field) {
  const Field selected = FieldOf(field);
  const WalkStop target = FindByKey(document_, kAdvancedButtons, selected.writeTests, key);
  if (target.position == 0 || selected.member.empty()) return false;
  return SetProperty(target.element, selected.member, value);
}

bool PageAutomation::ClickAdvancedButton(TextView key) {
  return ClickByKey(document_, kAdvancedButtons, kTextNameIdPosition, key);
}

int32_t PageAutomation::ListAdvancedButtons(TextList* tagNames, TextList* texts, TextList* names, TextList* ids,
                                            TextList* types, TextList* outerHtmls, bool markNumbers) {
  TextList* const lists[] = {tagNames, texts, names, ids, types, outerHtmls};
  return ListElements(document_, kAdvancedButtons, kListColumns, lists, 0, kNumbering, markNumbers);
}

}  // namespace vesperin
