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

constexpr CollectionSource kInputCollection[] = {Tag("INPUT")};
constexpr ElementSet kImageButtons{kInputCollection, KindFilter{ControlKind::kImageButton, TypeCase::kLowered}};
constexpr CollectionSource kImageCollection[] = {Tag("IMG")};
constexpr std::string_view kSource[] = {"src"};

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
  return ClickFoundElement(FindByIndex(document_, kImageButtons, index));
}

void PageAutomation::ClickImageButtonBySource(TextView fragment) {
  const WalkPlan plan{.sources = kImageButtons.sources, .filter = kImageButtons.filter, .reads = kSource};
  Walk(document_, plan, [&](ElementVisit& button) {
    if (FindText(button.Read("src"), fragment, 1, true) == -1) return Visit::kGoOn;
    CallMethod(button.Element(), "click");
    return Visit::kStop;
  });
}

void PageAutomation::ListImageSources(TextList& sources) {
  const WalkPlan plan{.sources = kImageCollection, .filter = std::nullopt, .reads = kSource, .end = kEndsAfterLastVisit};
  Walk(document_, plan, [&](ElementVisit& image) {
    image.AppendRead("src", sources);
    return Visit::kGoOn;
  });
  RemoveRepeats(sources);
}

}  // namespace vesperin
