// Scripts, selection and pop-ups: operations on the page as a whole.
#include <cstdint>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/element_events.h"
#include "page/kind_filter.h"
#include "page/number_labels.h"
#include "page/page_automation.h"
#include "platform/message_box.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;

// Each replaces one of the page's dialog functions by one that returns at once.
constexpr const char* kSilencingScripts[] = {
    "function alert(){return;}",
    "function confirm(){return;}",
    "function prompt(){return;}",
    "function showModalDialog(){return;}",
};

// Default background of ShowPopup; ColorToHex emits the lowest byte first, so this gives
// "#FFFFFF".
constexpr int32_t kWhite = 0xFFFFFF;
// Default border colour of ShowPopup; all three bytes are equal, so the byte order does not matter
// and it reads "#C0C0C0".
constexpr int32_t kLightGrey = 0xC0C0C0;
constexpr int32_t kDefaultBorderWidth = 1;

// The page's engine reads a colour from six hexadecimal digits only with a leading "#".
Text PageColour(int32_t colour) { return ConcatText({"#", PageAutomation::ColorToHex(colour)}); }

// The tag "*" makes the walk of LabelAllControls visit every element of the document, not only the
// controls.
constexpr CollectionSource kEveryElement[] = {Tag("*")};
constexpr std::string_view kLabelReads[] = {"type", kChildCount};

// Writes the same label into each listed member, in the order given.
void WriteLabels(ElementVisit& element, std::initializer_list<std::string_view> members, const Text& label) {
  for (std::string_view member : members) element.WriteLabel(member, label);
}

}  // namespace

bool PageAutomation::SetElementVisible(TextView key, bool visible) {
  AutomationObject element = GetElementByNameOrId(key);
  // A key that finds nothing shows the box, and the steps below still run on the empty element.
  if (element.IsEmpty()) ShowMessageBox("", "信息："_cp, MB_OK);
  // The tag is lower-cased before the test, so "INPUT" counts too. Inputs are hidden through their
  // type; every other element is hidden through its style's display.
  if (ToLowerCase(GetTextProperty(element, "tagName")) == "input") {
    return SetProperty(element, "type", visible ? "text" : "hidden");
  }
  return SetProperty(GetObjectProperty(element, "style"), "display", visible ? "block" : "none");
}

Text PageAutomation::GetSelectedText(int32_t form) {
  AutomationObject range = CallObjectMethod(GetObjectProperty(document_, "selection"), "createRange");
  if (range.IsEmpty()) return {};
  // A form above 0 reads the range as markup ("htmlText"); 0 or below reads its plain text.
  return form > 0 ? GetTextProperty(range, "htmlText") : GetTextProperty(range, "Text");
}

void PageAutomation::PasteHtmlAtSelection(TextView markup) {
  AutomationObject range = CallObjectMethod(GetObjectProperty(document_, "selection"), "createRange");
  // The markup takes the place of the current selection range.
  CallMethod(range, "pasteHTML", {markup});
}

void PageAutomation::SuppressScriptDialogs() {
  AutomationObject window = GetObjectProperty(document_, "parentWindow");
  // Each silencing script runs through the window's execScript as JScript, one after another.
  for (const char* script : kSilencingScripts) CallMethod(window, "execScript", {script, "JScript"});
}

void PageAutomation::RunScript(TextView code, int32_t language) {
  // Language 0 runs as JavaScript and 1 as VBScript; any other language runs nothing.
  const char* languageName = language == 0 ? "JavaScript" : language == 1 ? "VBScript" : nullptr;
  if (languageName == nullptr) return;
  CallMethod(GetObjectProperty(document_, "parentWindow"), "execScript", {code, languageName});
}

void AppendFireEvent(std::vector<MemberStep>& steps, const Variant& eventName) {
  // The index the read step will take, counted before the insert. With an empty list, for example,
  // the read is step 0 and the FireEvent call, tied to it, is step 1.
  const int handler = static_cast<int>(steps.size());
  const Text* text = eventName.As<Text>();
  // A name that is not text reads as the empty name.
  const TextView name = text != nullptr ? TextView(*text) : TextView();
  steps.insert(steps.end(), {ReadStep(name), CallStep("FireEvent", {&eventName, 1}).WithResultOf(handler)});
}

bool PageAutomation::FireElementEvent(const AutomationObject& element, TextView eventName) {
  const Variant name(eventName);
  std::vector<MemberStep> steps;
  AppendFireEvent(steps, name);
  // The last step is the FireEvent call; its result is taken as the success.
  return BoolOfResult(RunMemberSteps(element, steps).back());
}

void PageAutomation::LabelAllControls() {
  // One counter per kind, so each kind is numbered from 1 in document order.
  int32_t buttons = 0, textBoxes = 0, combos = 0, radios = 0, checkBoxes = 0, textAreas = 0;
  const WalkPlan plan{
      .sources = kEveryElement, .filter = std::nullopt, .reads = kLabelReads, .end = kEndsAfterLastVisit};
  Walk(document_, plan, [&](ElementVisit& element) {
    const Text type = ToLowerCase(element.Read("type"));
    if (IsTypeOfKind(type, ControlKind::kButton)) {
      element.WriteLabel("value", NumberLabel(ControlKind::kButton, ++buttons));
    } else if (IsTypeOfKind(type, ControlKind::kTextBox)) {
      element.WriteLabel("value", NumberLabel(ControlKind::kTextBox, ++textBoxes));
    } else if (IsTypeOfKind(type, ControlKind::kCombo)) {
      ++combos;
      // The combos-th combo box of the page is this element, unless the page may have changed.
      const Text label = NumberLabel(ControlKind::kCombo, combos);
      // When the item cannot be written during the visit, the label is written by combo index
      // instead. This relies on the walk's numbering matching the combo count's numbering.
      if (!element.TryWriteItemLabel(1, "text", label)) SetComboItemText(combos, 1, label);
    } else if (IsTypeOfKind(type, ControlKind::kRadio)) {
      WriteLabels(element, {"innertext", "value", "name", "ID"}, NumberLabel(ControlKind::kRadio, ++radios));
    } else if (IsTypeOfKind(type, ControlKind::kCheckBox)) {
      WriteLabels(element, {"value", "name", "ID"}, NumberLabel(ControlKind::kCheckBox, ++checkBoxes));
    } else if (IsTypeOfKind(type, ControlKind::kTextArea)) {
      element.WriteLabel("value", NumberLabel(ControlKind::kTextArea, ++textAreas));
    }
    return Visit::kGoOn;
  });
  // Advanced buttons are labelled by their own count's numbering, after the walk.
  GetAdvancedButtonCount(true);
}

Text PageAutomation::GetDocumentProperty(TextView name, TextView argument) {
  // The argument is passed to the property read named by name.
  return GetTextProperty(document_, name, {argument});
}

Text PageAutomation::ColorToHex(int32_t colour) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  // Only the low 24 bits are used; a negative colour's upper bits are dropped.
  const auto bits = static_cast<uint32_t>(colour);
  Text hex;
  // Example: 0x0000FF gives the bytes FF, 00, 00 in that order, so the text is "FF0000".
  for (int shift = 0; shift < 24; shift += 8) {  // red, green, blue: lowest byte first
    const uint32_t byte = (bits >> shift) & 0xFFu;
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 0xFu];
  }
  return hex;
}

AutomationObject PageAutomation::ShowPopup(int32_t x, int32_t y, int32_t width, int32_t height, TextView content,
                                           std::optional<int32_t> backgroundColour,
                                           std::optional<int32_t> borderWidth,
                                           std::optional<int32_t> borderColour, const AutomationObject* anchor) {
  AutomationObject window = GetObjectProperty(document_, "parentWindow");
  AutomationObject popup = CallObjectMethod(window, "createPopup");
  // The style of the pop-up's own body carries its colours and border.
  AutomationObject body = GetObjectProperty(GetObjectProperty(popup, "document"), "body");
  AutomationObject style = GetObjectProperty(body, "style");
  SetProperty(style, "backgroundColor", PageColour(backgroundColour.value_or(kWhite)));
  // With the defaults the border reads "solid #C0C0C0 1px".
  SetProperty(style, "border",
              ConcatText({"solid ", PageColour(borderColour.value_or(kLightGrey)), " ",
                          IntegerToText(borderWidth.value_or(kDefaultBorderWidth)), "px"}));
  SetProperty(body, "innerHTML", content);
  if (anchor != nullptr) {
    // With an anchor, the anchor is passed as a fifth argument after the position and size.
    CallMethod(popup, "show", {x, y, width, height, *anchor});
  } else {
    CallMethod(popup, "show", {x, y, width, height});
  }
  // The caller keeps the pop-up to hand it to HidePopup later.
  return popup;
}

void PageAutomation::HidePopup(const AutomationObject& popup) { CallMethod(popup, "hide"); }

}  // namespace vesperin
