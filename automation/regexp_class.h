// The regular-expression class, created by the name "VBScript.RegExp".
//
// Members (names in any letter case):
//   Pattern (text), IgnoreCase, Global, Multiline (booleans; all false or empty at first):
//     read and write; a write converts the value as the standard conversions do. A call of
//     a property reads it without arguments and writes it with one.
//   Execute(text) -> match collection (see match_collection.h); only the first match
//     unless Global.
//   Test(text) -> boolean: whether the pattern matches anywhere in text.
//   Replace(source, replacement) -> text, in ECMAScript's replacement syntax (replacement.h);
//     only the first match unless Global.
//
// The pattern language is ECMAScript's, with "." matching every character but LF: captures
// inside a repeated group are reset on every iteration, an iteration beyond the minimum that
// matches the empty text fails, and with Multiline "^" and "$" also hold next to CR, U+2028
// and U+2029 and "^" after a final LF. A character outside the Basic Multilingual Plane
// (a surrogate pair) is one character for "." and quantifiers ("^.$" matches it whole).
// With IgnoreCase, letters match by Unicode's simple case folding, which adds pairs to
// ECMAScript's: "k" and "K" also match the Kelvin sign U+212A, "s" and "S" the long s
// U+017F, "ß" the capital sharp s U+1E9E, "å" the angstrom sign U+212B and "ω" the ohm sign
// U+2126.
//
// Nothing is a silent wrong answer: writing a pattern that does not compile (bad syntax,
// groups nested too deep, a compiled pattern too large) fails; so do Execute, Test and
// Replace with it, and every search that reaches the engine's limits or its time budget
// (search_budget.h), even after some matches were found: the call fails and yields the empty
// value (no collection, no text), never a part of the result.
#pragma once

#include <memory>
#include <string_view>

#include "automation/dispatch.h"

namespace vesperin {

inline constexpr std::string_view kRegExpClassName = "VBScript.RegExp";
// The platform's class id of the same class, so that it can be created by either.
inline constexpr std::string_view kRegExpClassId = "{3F4DACA4-160D-11D2-A8E9-00104B365C9F}";

std::shared_ptr<Dispatch> CreateRegExpObject();

}  // namespace vesperin
