// Fast scans of code-page bytes for the byte search (byte_pattern.h): blocks of places are
// compared at once where the machine has the vector unit (the long scan for a literal prefix
// by 64 places, or 128 where the machine compares 64 bytes at once; the short ones by 16),
// one place at a time elsewhere.
#pragma once

#include <cstddef>
#include <span>

#include "text/text.h"

namespace vesperin {

// A byte of a literal: it fits at place p when (text[p + offset] | caseBit) == folded.
struct FoldedByte {
  std::size_t offset = 0;
  unsigned char caseBit = 0;  // 0x20 for a letter whose case is ignored, else 0
  unsigned char folded = 0;
};

// The places p, from <= p <= last, where both bytes fit, in increasing order, into `places`
// until it is full; returns how many it holds then. `scanned` gets where the scan stopped:
// every such place from `from` up to it is among those given (last + 1 at the end). The bytes
// at p + offset must lie in the text for every such p. Two bytes at their distance are far
// rarer than either alone: letters, say, are common among the second bytes of two-byte
// characters. The scan goes by the first byte, so that should be the rarer one: the second is
// compared only where the first fits.
std::size_t FindBytePairs(TextView text, std::size_t from, std::size_t last, FoldedByte first, FoldedByte second,
                          std::span<std::size_t> places, std::size_t& scanned);

// The first place p at or after `from` where `first` (of offset 0) and `second` both fit, or
// that holds `stop`; npos when none. The second byte must lie in the text for a place to fit.
std::size_t FindPairOrStop(TextView text, std::size_t from, FoldedByte first, FoldedByte second, char stop);

// The first place p, from <= p < to, that holds a byte of 0x80 or more; `to` when none.
std::size_t FindNonAscii(TextView text, std::size_t from, std::size_t to);

}  // namespace vesperin
