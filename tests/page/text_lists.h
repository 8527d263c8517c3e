// Lists written out in a test.
#pragma once

#include <initializer_list>

#include "text/text_list.h"

namespace vesperin::testing {

inline TextList ListOf(std::initializer_list<TextView> entries) {
  TextList list;
  for (TextView entry : entries) list.Append(entry);
  return list;
}

}  // namespace vesperin::testing
