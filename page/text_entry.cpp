#include "page/text_entry.h"

#include <string>
#include <vector>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/element_events.h"
#include "page/family_bodies.h"
#include "page/page_automation.h"
#include "page/pump_step.h"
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

}  // namespace

bool FillTextEntry(PageAutomation& page, const TextEntryFamily& family, TextView key, TextView value, bool focus) {
  // Into the field first, then the value as typing would leave it, then the click event with
  // the click handler, which comes whether or not the field took the value. They go with the
  // walk's request where the page can tell that the walk stops at the field.
  const bool asUser = family.fill == FillEvents::kFocusAndClick;
  const Variant typedValue(Text{value});
  const Variant clickEvent(Text("onclick"));
  std::vector<MemberStep> steps;
  if (asUser && focus) steps.push_back(CallStep("focus"));
  const std::size_t typing = steps.size();
  steps.push_back(TypeStep("value", typedValue));
  if (asUser) AppendFireEvent(steps, clickEvent);
  WalkStop target = FindByKey(page.document(), family.elements, kNameIdPosition, key, steps);
  const std::optional<std::vector<std::optional<Variant>>> done = RunStepsAtStop(target, steps);
  return done && (*done)[typing].has_value();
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
