// The advanced-button family: every element of the "CITE" collection, at its place there.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/number_labels.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

AutomationObject AdvancedButtons(const AutomationObject& document) { return TagCollection(document, "CITE"); }

}  // namespace

int32_t PageAutomation::GetAdvancedButtonCount(bool markNumbers) {
  int32_t count = 0;
  WalkCollection(AdvancedButtons(document_), [&](const AutomationObject& button, int32_t position) {
    ++count;
    if (markNumbers) SetProperty(button, "innertext", NumberLabel(LabelKind::kAdvancedButton, position));
    return Visit::kGoOn;
  });
  return count;
}

}  // namespace vesperin
