// Box texts for tests: each line followed by CR LF, as appends leave them.
#pragma once

#include <vector>

#include "text/text.h"

namespace vesperin::testing {

inline Text Lines(const std::vector<Text>& lines) {
  Text text;
  for (const Text& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace vesperin::testing
