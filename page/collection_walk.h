// The one walk over a collection of page elements that every family uses: the length is
// read once, items are fetched by position with a real-number index, each element handle
// lives for one visit, and a pump step follows every visit that does not end the walk.
// Families differ only by a kind filter and what their visitor tests.
#pragma once

#include <cstdint>
#include <functional>

#include "automation/automation_object.h"
#include "page/kind_filter.h"
#include "text/text.h"

namespace vesperin {

enum class Visit { kGoOn, kStop };
enum class Pumping { kPump, kNoPump };

// The element a walk stopped at and its position; empty and 0 when the walk ran to the end.
struct WalkStop {
  AutomationObject element;
  int32_t position = 0;
};

// Visits one element at its 1-based position.
using ElementVisitor = std::function<Visit(const AutomationObject& element, int32_t position)>;

// Calls the "click" method of the element a walk stopped at; true when it stopped at one
// (whatever the page then makes of the click).
bool ClickFoundElement(const WalkStop& stop);

// "getElementsByTagName" with tag, on the document.
AutomationObject TagCollection(const AutomationObject& document, TextView tag);
// The collection's "length", truncated.
int32_t CollectionLength(const AutomationObject& collection);
// "item" with position - 1, the index passed as a real number; empty outside the collection.
AutomationObject CollectionItem(const AutomationObject& collection, int32_t position);

// Every item from 1 to the length, the position being the item's place in the collection.
WalkStop WalkCollection(const AutomationObject& collection, const ElementVisitor& visit,
                        Pumping pumping = Pumping::kPump);
// Only the items of the filter's kind, the position being the kind counter (the other
// items are passed over, each still followed by the pump step).
WalkStop WalkKind(const AutomationObject& collection, const KindFilter& filter, const ElementVisitor& visit,
                  Pumping pumping = Pumping::kPump);

}  // namespace vesperin
