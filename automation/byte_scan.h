// The scan of code-page bytes for where a literal prefix may stand (literal_prefix.h): blocks
// of places are compared at once where the machine has the vector unit (by 64 places, or 128
// where the machine compares 64 bytes at once), one place at a time elsewhere. The scans of
// short stretches are in short_scan.h.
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

  // Whether it fits at the place that `place` points to.
  bool FitsAt(const char* place) const {
    return (static_cast<unsigned char>(place[offset]) | caseBit) == folded;
  }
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

}  // namespace vesperin
