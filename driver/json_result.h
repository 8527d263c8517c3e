// A call's outcome as one line of JSON:
//   {"operation":"ListLinks","result":2,"outputs":{"texts":["a","b"],...}}
// Texts in UTF-8; an element as {"tagName":...,"id":...,"name":...}, null when empty.
#pragma once

#include <nlohmann/json.hpp>

#include "page/page_automation.h"

namespace vesperin::driver {

nlohmann::json ValueToJson(const PageValue& value);
nlohmann::json OutcomeToJson(const PageOperation& operation, const OperationOutcome& outcome);

}  // namespace vesperin::driver
