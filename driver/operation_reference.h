// The reference of the operation table as an HTML page: every entry in table order, with its
// inputs and their defaults, its outputs and its result. Written at build time from the
// table itself, so it cannot drift from it.
#pragma once

#include <string>

namespace vesperin::driver {

std::string OperationReferenceHtml();

}  // namespace vesperin::driver
