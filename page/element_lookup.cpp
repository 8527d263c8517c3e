// Element lookup and document content: single elements by kind and position, by name or
// id, by a point in the view; the page's and an element's text and markup.
#include <optional>
#include <vector>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "page/page_automation.h"
#include "platform/message_queue.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

// The caller's kind numbers; the types are compared lower-cased.
std::optional<ControlKind> ControlKindOf(int32_t kind) {
  switch (kind) {
    case 0: return ControlKind::kRadio;
    case 1: return ControlKind::kCheckBox;
    case 2: return ControlKind::kButton;
    case 3: return ControlKind::kCombo;
    case 4: return ControlKind::kTextArea;
    case 5: return ControlKind::kTextBox;
    default: return std::nullopt;
  }
}

constexpr CollectionSource kEveryElement[] = {Tag("*")};

// The first select of a walk whose member, lower-cased, equals key; no pump step.
void FindSelectByMember(const AutomationObject& selects, std::string_view member, TextView key) {
  const std::string_view reads[] = {member};
  const WalkPlan plan{.sources = {}, .filter = std::nullopt, .reads = reads, .pumping = Pumping::kNoPump};
  WalkItems(selects, plan, [&](ElementVisit& select) {
    return ToLowerCase(select.Read(member)) == key ? Visit::kStop : Visit::kGoOn;
  });
}

}  // namespace

// --- lookup

AutomationObject PageAutomation::GetControlByIndex(int32_t index, int32_t kind) {
  std::optional<ControlKind> controlKind = ControlKindOf(kind);
  if (!controlKind) {
    TagCollection(document_, "*");  // asked for before the kind is looked at
    return {};
  }
  const ElementSet controls{kEveryElement, KindFilter{*controlKind, TypeCase::kLowered}};
  return FindByIndex(document_, controls, index).element;
}

bool PageAutomation::FocusControlByIndex(int32_t index, int32_t kind) {
  AutomationObject element = GetControlByIndex(index, kind);
  if (element.IsEmpty()) return false;
  CallMethod(element, "focus");
  return true;
}

AutomationObject PageAutomation::GetElementByNameOrId(TextView key) {
  // The first element of that name (without an index the collection answers its first), else
  // the one of that ID. Both are asked in one request: the lookup by ID changes nothing, so
  // asking it when the name found one is not seen.
  const Variant keyArgument(key);
  const MemberStep steps[] = {CallStep("getElementsByName", {&keyArgument, 1}), CallStep("item").On(0),
                              CallStep("getElementById", {&keyArgument, 1})};
  const std::vector<std::optional<Variant>> found = RunMemberSteps(document_, steps);
  AutomationObject element = ObjectOfResult(found[1]);
  if (element.IsEmpty()) element = ObjectOfResult(found[2]);
  return element;
}

AutomationObject PageAutomation::FindElementByNameOrId(TextView key) { return GetElementByNameOrId(key); }

bool PageAutomation::SetElementValue(TextView key, TextView value) {
  return SetProperty(FindElementByNameOrId(key), "value", value);
}

AutomationObject PageAutomation::GetElementAtPoint(int32_t x, int32_t y) {
  return CallObjectMethod(document_, "elementFromPoint", {x, y});
}

void PageAutomation::GetElementInfoAtPoint(int32_t x, int32_t y, Text* url, Text* tagName, Text* innerText,
                                           Text* name, Text* id, Text* href, Text* outerHTML) {
  ProcessPendingEvents();
  // The element and each member asked for, in one request.
  const Variant point[] = {x, y};
  std::vector<MemberStep> steps = {CallStep("elementFromPoint", point)};
  const std::pair<Text*, std::string_view> outputs[] = {{url, "url"},   {tagName, "tagName"}, {innerText, "innerText"},
                                                        {name, "name"}, {id, "ID"},           {href, "href"},
                                                        {outerHTML, "outerHTML"}};
  for (const auto& [output, member] : outputs) {
    if (output != nullptr) steps.push_back(ReadStep(member).On(0));
  }
  const std::vector<std::optional<Variant>> read = RunMemberSteps(document_, steps);
  std::size_t next = 1;
  for (const auto& [output, member] : outputs) {
    if (output != nullptr) *output = TextOfResult(read[next++]);
  }
}

AutomationObject PageAutomation::GetElementsByTagName(TextView tag) { return TagCollection(document_, tag); }

void PageAutomation::ProbeElementsByName(TextView key) {
  CallObjectMethod(document_, "getElementsByName", {key});  // the answer is released at once
}

void PageAutomation::ProbeElementsByNameAgain(TextView key) { ProbeElementsByName(key); }

void PageAutomation::FindSelect(Text* key) {
  Text lowered;
  if (key != nullptr) {
    *key = ToLowerCase(*key);
    lowered = *key;
  }
  AutomationObject all = GetObjectProperty(GetObjectProperty(document_, "body"), "all");
  AutomationObject selects = CallObjectMethod(all, "tags", {"select"});
  FindSelectByMember(selects, "name", lowered);
  FindSelectByMember(selects, "id", lowered);
  // By position: the length is read afresh for this third look.
  const int32_t position = TextToInteger(lowered);
  if (position >= 1 && position <= CollectionLength(selects)) CollectionItem(selects, position);
}

// --- page and element content

void PageAutomation::Navigate(TextView url) {
  CallMethod(GetObjectProperty(document_, "parentWindow"), "navigate", {url});
}

Text PageAutomation::GetPageText() {
  return GetTextProperty(GetObjectProperty(document_, "documentElement"), "innerText");
}

Text PageAutomation::GetPageHtml() {
  return GetTextProperty(GetObjectProperty(document_, "documentElement"), "outerHTML");
}

void PageAutomation::WriteDocument(TextView markup) {
  CallMethod(document_, "open");
  CallMethod(document_, "write", {markup});
  CallMethod(document_, "Close");
}

Text PageAutomation::GetElementInnerHtml(const AutomationObject& element) {
  return GetTextProperty(element, "innerHTML");
}
Text PageAutomation::GetElementInnerText(const AutomationObject& element) {
  return GetTextProperty(element, "innerText");
}
Text PageAutomation::GetElementOuterHtml(const AutomationObject& element) {
  return GetTextProperty(element, "outerHTML");
}
Text PageAutomation::GetElementOuterText(const AutomationObject& element) {
  return GetTextProperty(element, "outerText");
}

bool PageAutomation::SetElementInnerHtml(const AutomationObject& element, TextView text) {
  return SetProperty(element, "innerHTML", text);
}
bool PageAutomation::SetElementInnerText(const AutomationObject& element, TextView text) {
  return SetProperty(element, "innerText", text);
}
bool PageAutomation::SetElementOuterHtml(const AutomationObject& element, TextView text) {
  return SetProperty(element, "outerHTML", text);
}
bool PageAutomation::SetElementOuterText(const AutomationObject& element, TextView text) {
  return SetProperty(element, "outerText", text);
}

}  // namespace vesperin
