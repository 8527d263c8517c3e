// The regular-expression class, created by the name "VBScript.RegExp".
//
// Members (names in any letter case):
//   Pattern (text), IgnoreCase, Global, Multiline (booleans; all false or empty at first):
//     read and write; a write converts the value as the standard conversions do.
//   Execute(text) -> match collection (see match_collection.h); only the first match
//     unless Global.
//   Test(text) -> boolean: whether the pattern matches anywhere in text.
//   Replace(source, replacement) -> text, in ECMAScript's replacement syntax (replacement.h);
//     only the first match unless Global.
// The pattern language is ECMAScript's, with "." matching every character but LF. A pattern
// that does not compile matches nothing: Execute gives an empty collection, Test false and
// Replace the source unchanged.
#pragma once

#include <memory>
#include <string_view>

#include "automation/dispatch.h"

namespace vesperin {

inline constexpr std::string_view kRegExpClassName = "VBScript.RegExp";

std::shared_ptr<Dispatch> CreateRegExpObject();

}  // namespace vesperin
