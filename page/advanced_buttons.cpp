// The advanced-button family: every element of the "CITE" collection, at its place there.
#include "automation/late_bound.h"
#include "page/family_bodies.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

constexpr CollectionSource kCiteCollection[] = {Tag("CITE")};
constexpr ElementSet kAdvancedButtons{kCiteCollection, std::nullopt};

constexpr std::string_view kCountLabelMembers[] = {"innertext"};
constexpr Numbering kCountNumbering{ControlKind::kAdvancedButton, kCountLabelMembers};

}  // namespace

int32_t PageAutomation::GetAdvancedButtonCount(bool markNumbers) {
  return CountElements(document_, kAdvancedButtons, kCountNumbering, markNumbers);
}

}  // namespace vesperin
