// Settings fixed when the program is built (CMake cache variables startAddress,
// helpAddress and siteRoot), in the code page.
#pragma once

#include "text/text.h"

namespace vesperin {

struct Settings {
  Text startAddress;
  Text helpAddress;
  Text siteRoot;
};

// The values the program was built with.
const Settings& BuiltInSettings();

}  // namespace vesperin
