// The result of a member of an in-process object, built in place. (Moving a Variant into
// an optional trips GCC 12's false "may be used uninitialized" under the sanitizers.)
#pragma once

#include <optional>
#include <utility>

#include "automation/variant.h"

namespace vesperin {

// MemberResult() is the empty value.
template <typename... T>
std::optional<Variant> MemberResult(T&&... value) {
  return std::optional<Variant>(std::in_place, std::forward<T>(value)...);
}

}  // namespace vesperin
