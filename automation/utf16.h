// UTF-16 as the regex engine wants it: every surrogate in a pair.
#pragma once

#include <string>
#include <string_view>

namespace vesperin {

inline bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }
inline bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }

// Replaces every surrogate that stands outside a pair by U+FFFD.
void MakeWellFormed(std::u16string& text);

}  // namespace vesperin
