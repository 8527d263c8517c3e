#include "automation/utf16.h"

#include <cstdint>

namespace vesperin {
namespace {

bool IsSurrogate(char16_t c) { return (c & 0xF800) == 0xD800; }

// Whether text holds a surrogate. Blocks of fixed length let the compiler use vector
// instructions: this runs over every text the engine reads.
bool HoldsSurrogate(std::u16string_view text) {
  constexpr std::size_t kBlock = 512;
  const char16_t* units = text.data();
  std::size_t i = 0;
  uint16_t found = 0;
  for (; i + kBlock <= text.size(); i += kBlock) {
    uint16_t block = 0;
    for (std::size_t k = 0; k < kBlock; ++k) block |= static_cast<uint16_t>(IsSurrogate(units[i + k]));
    found |= block;
  }
  for (; i < text.size(); ++i) found |= static_cast<uint16_t>(IsSurrogate(units[i]));
  return found != 0;
}

}  // namespace

void MakeWellFormed(std::u16string& text) {
  if (!HoldsSurrogate(text)) return;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!IsSurrogate(text[i])) continue;
    if (IsHighSurrogate(text[i]) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      ++i;
    } else {
      text[i] = u'\uFFFD';
    }
  }
}

}  // namespace vesperin
