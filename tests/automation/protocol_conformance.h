// One table of the late-bound protocol's conversions and failures, to run against any kind
// of automation object: the in-process classes and the page's document objects alike.
#pragma once

#include <functional>
#include <string>

#include "automation/automation_object.h"

namespace vesperin::testing {

struct ConformanceTarget {
  // Makes a fresh object.
  std::function<AutomationObject()> create;
  // A member of that object that reads back what was written to it, whatever its type.
  std::string member;
};

// Writes each value of the table to the member and reads it back through every conversion;
// then checks the failures every object must report (missing member, empty handle).
// Reports through GoogleTest expectations.
void ExpectProtocolConformance(const ConformanceTarget& target);

}  // namespace vesperin::testing
