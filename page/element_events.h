// Firing an element's event through its "FireEvent" method, with what the element's member of
// the event's name holds (its handler) as the second argument, read in the same request.
#pragma once

#include <vector>

#include "automation/member_steps.h"
#include "automation/variant.h"

namespace vesperin {

// Appends the read of the handler and the firing; the last step's result is the method's
// answer. eventName holds a text and must outlive the steps.
void AppendFireEvent(std::vector<MemberStep>& steps, const Variant& eventName);

}  // namespace vesperin
