// The small text operations the spider and the page library rely on, with exact edges.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "text/text.h"

namespace vesperin {

// Bytes of the parts one after another.
Text ConcatText(std::initializer_list<TextView> parts);
// 0 when equal byte for byte; otherwise the sign of the first differing byte, taken unsigned.
int CompareText(TextView a, TextView b);
// A-Z become a-z; every other byte, and both bytes of a two-byte character, stay.
Text ToLowerCase(TextView text);
// 1-based position of the first needle at or after `start` (character starts only), -1 if none.
int32_t FindText(TextView text, TextView needle, int32_t start = 1, bool ignoreCase = false);
// Leading number after folding full-width forms, as the C library reads it; 0 when none.
double TextToNumber(TextView text);
int32_t TextToInteger(TextView text);
Text IntegerToText(int32_t value);
// "%.13g"
Text RealToText(double value);
// "真" / "假" in the code page.
Text BoolToText(bool value);
// |a - b| <= 1e-7
bool RealEquals(double a, double b);

}  // namespace vesperin
