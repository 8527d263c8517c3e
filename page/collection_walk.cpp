#include "page/collection_walk.h"

#include <cstdint>

#include "automation/late_bound.h"
#include "page/pump_step.h"

namespace vesperin {

bool ClickFoundElement(const WalkStop& stop) {
  if (stop.position == 0) return false;
  CallMethod(stop.element, "click");
  return true;
}

AutomationObject TagCollection(const AutomationObject& document, TextView tag) {
  return CallObjectMethod(document, "getElementsByTagName", {tag});
}

int32_t CollectionLength(const AutomationObject& collection) {
  return TruncateToInteger(GetNumberProperty(collection, "length"));
}

AutomationObject CollectionItem(const AutomationObject& collection, int32_t position) {
  // Computed as a real number, so that the lowest position cannot overflow.
  double index = static_cast<double>(position) - 1.0;
  return CallObjectMethod(collection, "item", {index});
}

WalkStop WalkCollection(const AutomationObject& collection, const ElementVisitor& visit, Pumping pumping) {
  const int32_t length = CollectionLength(collection);
  for (int64_t next = 1; next <= length; ++next) {
    const auto i = static_cast<int32_t>(next);
    AutomationObject element = CollectionItem(collection, i);
    if (visit(element, i) == Visit::kStop) return {std::move(element), i};
    element.Clear();
    if (pumping == Pumping::kPump) PumpStep();
  }
  return {};
}

WalkStop WalkKind(const AutomationObject& collection, const KindFilter& filter, const ElementVisitor& visit,
                  Pumping pumping) {
  int32_t counter = 0;
  WalkStop stop = WalkCollection(
      collection,
      [&](const AutomationObject& element, int32_t) {
        if (!PassesKindFilter(element, filter)) return Visit::kGoOn;
        return visit(element, ++counter);
      },
      pumping);
  if (stop.position != 0) stop.position = counter;
  return stop;
}

}  // namespace vesperin
