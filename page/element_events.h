// Firing an element's event through its "FireEvent" method, with the handler the caller read.
#pragma once

#include "automation/automation_object.h"
#include "automation/variant.h"
#include "text/text.h"

namespace vesperin {

// The method's answer; handler is what the element's member of that name held.
bool FireEventWithHandler(const AutomationObject& element, TextView eventName, const Variant& handler);

}  // namespace vesperin
