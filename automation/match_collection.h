// The match collection that "Execute" of the regex class returns, with its match and
// group objects. They share one record of the search (match_results.h); a value is made
// only when it is read.
#pragma once

#include <memory>

#include "automation/dispatch.h"
#include "automation/match_results.h"

namespace vesperin {

// Members: Count; Item(index from 0) -> match object.
std::shared_ptr<Dispatch> MakeMatchCollection(std::shared_ptr<const MatchResults> results);

// The record that a collection made above reads its values from, living as long as the
// collection: a caller reading many groups reads them there, without three member calls for
// each. nullptr for any other object.
const MatchResults* RecordOfCollection(const Dispatch* object);

}  // namespace vesperin
