// Images and image buttons: image buttons are the "image" inputs, counted among themselves;
// images are every element of the "IMG" collection.
#include <unordered_set>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "page/page_automation.h"
#include "page/pump_step.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr KindFilter kImageButton{ControlKind::kImageButton, TypeCase::kLowered};

AutomationObject Inputs(const AutomationObject& document) { return TagCollection(document, "INPUT"); }

// Keeps the first entry of each text, in order, pumping as it goes.
void RemoveRepeats(TextList& list) {
  std::unordered_set<Text> seen;
  TextList distinct;
  // By position, checked on every step: a handler that runs in the pump step may touch the list.
  for (int32_t i = 1; i <= list.Count(); ++i) {
    if (seen.insert(list.Item(i)).second) distinct.Append(list.Item(i));
    PumpStep();
  }
  list = std::move(distinct);
}

}  // namespace

bool PageAutomation::ClickImageButtonByIndex(int32_t index) {
  return ClickFoundElement(FindByIndex(Inputs(document_), kImageButton, index));
}

void PageAutomation::ClickImageButtonBySource(TextView fragment) {
  WalkKind(Inputs(document_), kImageButton, [&](const AutomationObject& button, int32_t) {
    if (FindText(GetTextProperty(button, "src"), fragment, 1, true) == -1) return Visit::kGoOn;
    CallMethod(button, "click");
    return Visit::kStop;
  });
}

void PageAutomation::ListImageSources(TextList& sources) {
  WalkCollection(TagCollection(document_, "IMG"), [&](const AutomationObject& image, int32_t) {
    sources.Append(GetTextProperty(image, "src"));
    return Visit::kGoOn;
  });
  RemoveRepeats(sources);
}

}  // namespace vesperin
