// The list of operations that --help shows, written from the operation table.
#pragma once

#include <string>

namespace vesperin::driver {

std::string OperationsHelp();

}  // namespace vesperin::driver
