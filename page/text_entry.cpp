#include "page/text_entry.h"

#include <string>
#include <vector>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/element_events.h"
#include "page/family_bodies.h"
#include "page/page_automation.h"
#include "page/pump_step.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr KeyTest kNameIdPosition[] = {ByMember("name"), ByMember("ID"), ByPosition()};
constexpr KeyTest kNameId[] = {ByMember("name"), ByMember("ID")};
constexpr KeyTest kPositionOnly[] = {ByPosition()};

constexpr std::string_view kLabelMembers[] = {"value"};

constexpr Column kInfoColumns[] = {{"value"}, {"name"}, {"ID"}, {"type", ToLowerCase}};
constexpr Column kListColumns[] = {{"tagName"}, {"value"}, {"name"}, {"ID"}, {"type", ToLowerCase}, {"outerHTML"}};

// The field the key selects, trying names, IDs and positions in the given order.
WalkStop FindEntry(const AutomationObject& document, const ElementSet& elements, KeyOrder order, TextView key) {
  if (order == KeyOrder::kPerElement) return FindByKey(document, elements, kNameIdPosition, key);
  WalkStop stop = FindByKey(document, elements, kNameId, key);
  if (stop.position != 0) return stop;
  return FindByKey(document, elements, kPositionOnly, key);
}

// The 1-based place of the first text equal to key, pumping after every one that is not.
int32_t FirstEqual(const std::vector<Text>& texts, TextView key) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (CompareText(texts[i], key) == 0) return static_cast<int32_t>(i + 1);
    PumpStep();
  }
  return 0;
}

// Every field's name and ID first; then the names are searched before any ID.
int32_t IndexByAllNamesThenAllIds(const AutomationObject& document, const ElementSet& elements, TextView key) {
  constexpr std::string_view kReads[] = {"name", "ID"};
  std::vector<Text> names, ids;
  const WalkPlan plan{
      .sources = elements.sources, .filter = elements.filter, .reads = kReads, .end = kEndsAfterLastVisit};
  Walk(document, plan, [&](ElementVisit& field) {
    names.push_back(field.Read("name"));
    ids.push_back(field.Read("ID"));
    return Visit::kGoOn;
  });
  const int32_t byName = FirstEqual(names, key);
  return byName != 0 ? byName : FirstEqual(ids, key);
}

// The value cut to at most length UTF-16 units, without splitting a surrogate pair.
Text CutToLength(TextView value, int32_t length) {
  std::u16string units = ToUtf16(value);
  if (units.size() <= static_cast<std::size_t>(length)) return Text(value);
  units.resize(static_cast<std::size_t>(length));
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
  return FromUtf16(units);
}

// What a user typing value into the field would leave there, from what the field answered:
// nothing when it is read-only or disabled, and no more than its maximum length.
std::optional<Text> TypedValue(const std::optional<Variant>& readOnly, const std::optional<Variant>& disabled,
                               const std::optional<Variant>& maxLength, TextView value) {
  if (NumberOfResult(readOnly) != 0 || BoolOfResult(disabled)) return std::nullopt;
  // Without a maxlength the engine reports -1.
  const int32_t* length = maxLength ? maxLength->As<int32_t>() : nullptr;
  if (length != nullptr && *length >= 0) return CutToLength(value, *length);
  return Text(value);
}

}  // namespace

bool FillTextEntry(PageAutomation& page, const TextEntryFamily& family, TextView key, TextView value, bool focus) {
  const WalkStop target = FindByKey(page.document(), family.elements, kNameIdPosition, key);
  if (target.position == 0) return false;
  const AutomationObject& field = target.element;
  const bool asUser = family.fill == FillEvents::kFocusAndClick;
  // Into the field first, then what typing would meet there, in one request where the page
  // takes several. ":disabled" also holds for a field inside a disabled fieldset, which no
  // user can type into.
  const Variant disabledState(Text(":disabled"));
  std::vector<MemberStep> asks;
  if (asUser && focus) asks.push_back(CallStep("focus"));
  const std::size_t firstAsk = asks.size();
  asks.insert(asks.end(), {ReadStep("readOnly"), CallStep("matches", {&disabledState, 1}), ReadStep("maxLength")});
  const std::vector<std::optional<Variant>> told = RunMemberSteps(field, asks);
  const std::optional<Text> typed = TypedValue(told[firstAsk], told[firstAsk + 1], told[firstAsk + 2], value);
  // The write, then the click event with the click handler, which comes whether or not the
  // field took the value.
  const Variant typedValue = typed ? Variant(*typed) : Variant();
  const Variant clickEvent(Text("onclick"));
  std::vector<MemberStep> writes;
  if (typed) writes.push_back(WriteStep("value", typedValue));
  if (asUser) AppendFireEvent(writes, clickEvent);
  const std::vector<std::optional<Variant>> done = RunMemberSteps(field, writes);
  const bool written = typed.has_value() && done.front().has_value();
  return written;
}

Text TextEntryValue(const AutomationObject& document, const TextEntryFamily& family, TextView key) {
  const WalkStop target = FindEntry(document, family.elements, family.valueLookup, key);
  if (target.position == 0) return {};
  return GetTextProperty(target.element, "value");
}

int32_t TextEntryIndex(const AutomationObject& document, const TextEntryFamily& family, TextView key) {
  if (family.indexLookup == KeyOrder::kAllNamesThenAllIds) {
    return IndexByAllNamesThenAllIds(document, family.elements, key);
  }
  return FindByKey(document, family.elements, kNameId, key).position;
}

int32_t CountTextEntries(const AutomationObject& document, const TextEntryFamily& family, bool markNumbers) {
  return CountElements(document, family.elements, Numbering{family.kind, kLabelMembers}, markNumbers);
}

void TextEntryInfo(const AutomationObject& document, const TextEntryFamily& family, int32_t index, Text* value,
                   Text* name, Text* id, Text* type) {
  Text* const outputs[] = {value, name, id, type};
  ReadByIndex(document, family.elements, index, kInfoColumns, outputs, AfterTarget::kWalkOn);
}

int32_t ListTextEntries(const AutomationObject& document, const TextEntryFamily& family, TextList* tagNames,
                        TextList* values, TextList* names, TextList* ids, TextList* types, TextList* outerHtmls,
                        bool markNumbers) {
  TextList* const lists[] = {tagNames, values, names, ids, types, outerHtmls};
  return ListElements(document, family.elements, kListColumns, lists, 0, Numbering{family.kind, kLabelMembers},
                      markNumbers);
}

}  // namespace vesperin
