// The match collection that "Execute" of the regex class returns, with its match and
// group objects. They share one record of the searched text (in UTF-16) and the offsets
// of every match; a value is converted back to the code page only when it is read.
#pragma once

#include <memory>

#include "automation/compiled_pattern.h"
#include "automation/dispatch.h"
#include "automation/matching_text.h"

namespace vesperin {

struct MatchResults {
  MatchingText text;
  MatchList matches;
};

// Members: Count; Item(index from 0) -> match object.
std::shared_ptr<Dispatch> MakeMatchCollection(std::shared_ptr<const MatchResults> results);

}  // namespace vesperin
