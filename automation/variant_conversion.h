// The standard conversions of variant values, as the automation platform makes them.
// nullopt means the value cannot be converted (an object to text, "abc" to a number).
#pragma once

#include <optional>

#include "automation/variant.h"

namespace vesperin {

// empty -> ""; boolean -> "-1" / "0" (as its number, the platform's conversion without
// the alphabetic-boolean flag); integers in digits; reals with at most 15 significant
// digits ("2.5", "3", 0.1 + 0.2 -> "0.3", "1E+15", "1.5E-07"); text as it is; an object
// or the missing-argument marker fails.
std::optional<Text> ConvertToText(const Variant& value);
// empty -> 0; boolean true -> -1, false -> 0; text holding a decimal number, blanks around
// it allowed; other text and objects fail.
std::optional<double> ConvertToNumber(const Variant& value);
// empty -> false; numbers: non-zero; text: "True" / "False" in any letter case or a number;
// objects fail.
std::optional<bool> ConvertToBool(const Variant& value);

}  // namespace vesperin
