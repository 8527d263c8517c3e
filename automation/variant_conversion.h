// The standard conversions of variant values, as the automation platform makes them.
// nullopt means the value cannot be converted (an object to text, "abc" to a number).
#pragma once

#include <optional>

#include "automation/variant.h"

namespace vesperin {

// empty -> ""; boolean -> "-1" / "0" (as its number, the platform's conversion without
// the alphabetic-boolean flag); numbers in the shortest decimal form that reads back to the
// same value ("2.5", "3"); text as it is; object fails.
std::optional<Text> ConvertToText(const Variant& value);
// empty -> 0; boolean true -> -1, false -> 0; text holding a decimal number, blanks around
// it allowed; other text and objects fail.
std::optional<double> ConvertToNumber(const Variant& value);
// empty -> false; numbers: non-zero; text: "True" / "False" in any letter case or a number;
// objects fail.
std::optional<bool> ConvertToBool(const Variant& value);

}  // namespace vesperin
