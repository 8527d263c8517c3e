// Radio buttons and check boxes: the "input" elements of type "radio" or "checkbox", counted
// among their own kind. The two families do the same operation by operation; one body below
// serves both, given the kind and the members its count numbers.
//
// Every operation but the listing compares the type exactly as read ("Radio" is no radio
// button for them); the listing lower-cases it first.
#include "automation/late_bound.h"
#include "page/family_bodies.h"
#include "page/key_match.h"
#include "page/page_automation.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr CollectionSource kInputs[] = {Tag("input")};

// CheckX and UncheckX: the text, the name, the ID, then the position.
constexpr KeyTest kCheckTests[] = {ByMember("innertext"), ByMember("name"), ByMember("ID"), ByPosition()};

// The checked state read as text ("-1" for true, as the number conversion of a boolean
// gives), shown as "真" or "假". A state that cannot be read converts to 0: "假".
Text CheckedStateText(TextView read) {
  const double number = VariantToNumber(Variant(read));
  return BoolToText(RealEquals(number, -1.0));
}

// GetXInfoByIndex: into text, name, id and state, in that order.
constexpr Column kInfoColumns[] = {{"innertext"}, {"name"}, {"ID"}, {"checked", &CheckedStateText}};
// ListX: into the six lists, in the order of the arguments.
constexpr Column kListColumns[] = {{"tagName"}, {"name"}, {"ID"},
                                   {"checked", &CheckedStateText}, {"innertext"}, {"outerHTML"}};

constexpr std::string_view kNameOnly[] = {"name"};
constexpr std::string_view kValueNameAndId[] = {"value", "name", "ID"};

// One of the two mirrored families.
class ToggleFamily {
 public:
  // countLabels: the members that the count's numbering writes.
  constexpr ToggleFamily(ControlKind kind, std::span<const std::string_view> countLabels)
      : exact_{kInputs, KindFilter{kind, TypeCase::kExact}},
        lowered_{kInputs, KindFilter{kind, TypeCase::kLowered}},
        countNumbering_{kind, countLabels},
        listNumbering_{kind, kNameOnly} {}

  int32_t Count(const AutomationObject& document, bool markNumbers) const {
    return CountElements(document, exact_, countNumbering_, markNumbers);
  }

  // The outputs keep their texts when no element has that position; the walk runs to the end.
  void InfoByIndex(const AutomationObject& document, int32_t index, Text* text, Text* name, Text* id,
                   Text* state) const {
    Text* const outputs[] = {text, name, id, state};
    ReadByIndex(document, exact_, index, kInfoColumns, outputs, AfterTarget::kWalkOn);
  }

  bool WriteAt(const AutomationObject& document, int32_t index, std::string_view member, TextView value) const {
    return WriteByIndex(document, exact_, index, member, value);
  }

  // The first element the key finds, or an empty stop.
  WalkStop Find(const AutomationObject& document, TextView key) const {
    return FindByKey(document, exact_, kCheckTests, key);
  }

  int32_t List(const AutomationObject& document, TextList* tagNames, TextList* names, TextList* ids,
               TextList* states, TextList* texts, TextList* outerHtmls, bool markNumbers) const {
    TextList* const lists[] = {tagNames, names, ids, states, texts, outerHtmls};
    return ListElements(document, lowered_, kListColumns, lists, 0, listNumbering_, markNumbers);
  }

 private:
  ElementSet exact_;
  ElementSet lowered_;
  Numbering countNumbering_;
  Numbering listNumbering_;
};

constexpr ToggleFamily kRadios{ControlKind::kRadio, kNameOnly};
constexpr ToggleFamily kCheckBoxes{ControlKind::kCheckBox, kValueNameAndId};

// Writes "checked" := 1 or 0 (an integer) into the element the key finds; checking fires
// its "onclick" after the write, whatever the write's success. The success of the write.
bool SetChecked(PageAutomation& page, const ToggleFamily& family, TextView key, bool check) {
  const WalkStop target = family.Find(page.document(), key);
  if (target.position == 0) return false;
  const bool written = SetProperty(target.element, "checked", int32_t{check ? 1 : 0});
  if (check) page.FireElementEvent(target.element, "onclick");
  return written;
}

}  // namespace

// --- radio buttons

int32_t PageAutomation::GetRadioCount(bool markNumbers) { return kRadios.Count(document_, markNumbers); }

Text PageAutomation::GetRadioInfoByIndex(int32_t index, Text* text, Text* name, Text* id, Text* state) {
  kRadios.InfoByIndex(document_, index, text, name, id, state);
  return {};
}

bool PageAutomation::SetRadioValueByIndex(int32_t index, TextView value) {
  return kRadios.WriteAt(document_, index, "value", value);
}

bool PageAutomation::SetRadioNameByIndex(int32_t index, TextView name) {
  return kRadios.WriteAt(document_, index, "name", name);
}

bool PageAutomation::CheckRadio(TextView key) { return SetChecked(*this, kRadios, key, true); }

bool PageAutomation::UncheckRadio(TextView key) { return SetChecked(*this, kRadios, key, false); }

int32_t PageAutomation::ListRadios(TextList* tagNames, TextList* names, TextList* ids, TextList* states,
                                   TextList* texts, TextList* outerHtmls, bool markNumbers) {
  return kRadios.List(document_, tagNames, names, ids, states, texts, outerHtmls, markNumbers);
}

// --- check boxes

int32_t PageAutomation::GetCheckBoxCount(bool markNumbers) { return kCheckBoxes.Count(document_, markNumbers); }

Text PageAutomation::GetCheckBoxInfoByIndex(int32_t index, Text* text, Text* name, Text* id, Text* state) {
  kCheckBoxes.InfoByIndex(document_, index, text, name, id, state);
  return {};
}

bool PageAutomation::SetCheckBoxValueByIndex(int32_t index, TextView value) {
  return kCheckBoxes.WriteAt(document_, index, "value", value);
}

bool PageAutomation::SetCheckBoxNameByIndex(int32_t index, TextView name) {
  return kCheckBoxes.WriteAt(document_, index, "name", name);
}

bool PageAutomation::CheckCheckBox(TextView key) { return SetChecked(*this, kCheckBoxes, key, true); }

bool PageAutomation::UncheckCheckBox(TextView key) { return SetChecked(*this, kCheckBoxes, key, false); }

int32_t PageAutomation::ListCheckBoxes(TextList* tagNames, TextList* names, TextList* ids, TextList* states,
                                       TextList* texts, TextList* outerHtmls, bool markNumbers) {
  return kCheckBoxes.List(document_, tagNames, names, ids, states, texts, outerHtmls, markNumbers);
}

}  // namespace vesperin
