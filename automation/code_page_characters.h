// Where characters start in code-page (GB18030) bytes, for searching the bytes directly.
//
// In GB18030 a character is one byte below 0x80, or two bytes (lead 0x81-0xFE, trail
// 0x40-0x7E or 0x80-0xFE), or four bytes (0x81-0xFE, 0x30-0x39, 0x81-0xFE, 0x30-0x39).
// Bytes 0x00-0x2F and 0x3A-0x3F are never part of a multi-byte character: such a byte is a
// character of its own, also among bytes that open no character (the conversion skips those
// one byte at a time), so the position after it always starts a character. Whether another
// position starts one is found by going back to the nearest such byte (or the start of the
// text, or a position known to start a character) and reading characters forward again.
#pragma once

#include <cstddef>
#include <span>

#include "text/text.h"

namespace vesperin {

inline bool StandsAlone(unsigned char byte) { return byte < 0x30 || (byte >= 0x3A && byte <= 0x3F); }

// The length in bytes of the character at `at`, when it is one whose UTF-16 form converts
// back to the same bytes (ToUtf16, FromUtf16); 0 at the end of the text and for bytes that
// open no such character.
std::size_t ExactCharacterLength(TextView text, std::size_t at);

// Whether each of `positions` (ascending, none before `knownStart`, none past the end) starts a
// character, all characters from the nearest known start up to the last position being
// exact ones (above). `knownStart` is a position known to start a character, 0 at least.
bool AreCharacterStarts(TextView text, std::size_t knownStart, std::span<const std::size_t> positions);

}  // namespace vesperin
