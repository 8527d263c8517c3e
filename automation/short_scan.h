// Scans of short stretches of code-page bytes for the byte search: what ends a lazy run, the
// ASCII bytes of a match. Blocks of 16 places, which every x86-64 machine compares at once
// without asking for a wider unit, one place at a time elsewhere; defined here so that they
// inline into the search, which calls them a few times for every match.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#define VESPERIN_SHORT_BLOCKS 1
#endif

#include "automation/byte_scan.h"
#include "text/text.h"

namespace vesperin {

#ifdef VESPERIN_SHORT_BLOCKS
// The byte in each of 16 places, made from a word of four copies: built byte by byte, the
// compiler passes the byte through memory and reads it back wider, which stalls.
inline __m128i SixteenOf(unsigned char byte) { return _mm_set1_epi32(static_cast<int>(byte * 0x01010101U)); }
#endif

// The first place p at or after `from` where `first` (of offset 0) and `second` both fit, or
// that holds `stop`; npos when none. The second byte must lie in the text for a place to fit.
inline std::size_t FindPairOrStop(TextView text, std::size_t from, FoldedByte first, FoldedByte second, char stop) {
  std::size_t at = from;
#ifdef VESPERIN_SHORT_BLOCKS
  constexpr std::size_t kBlock = 16;
  const __m128i caseBits[] = {SixteenOf(first.caseBit), SixteenOf(second.caseBit)};
  const __m128i folded[] = {SixteenOf(first.folded), SixteenOf(second.folded)};
  const std::size_t offsets[] = {first.offset, second.offset};
  // Where byte k (0: first, 1: second) fits among the 16 places from `place`.
  const auto fitting = [&](const char* place, std::size_t k) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(place + offsets[k]));
    return _mm_cmpeq_epi8(_mm_or_si128(bytes, caseBits[k]), folded[k]);
  };
  const __m128i stops = SixteenOf(static_cast<unsigned char>(stop));
  for (; at + kBlock + second.offset <= text.size(); at += kBlock) {
    const char* const place = text.data() + at;
    const __m128i stopped = _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(place)), stops);
    const __m128i places = _mm_or_si128(_mm_and_si128(fitting(place, 0), fitting(place, 1)), stopped);
    if (const auto bits = static_cast<uint32_t>(_mm_movemask_epi8(places)); bits != 0) {
      return at + static_cast<std::size_t>(std::countr_zero(bits));
    }
  }
#endif
  for (; at < text.size(); ++at) {
    if (text[at] == stop) return at;
    if (at + second.offset < text.size() && first.FitsAt(text.data() + at) && second.FitsAt(text.data() + at)) {
      return at;
    }
  }
  return TextView::npos;
}

// The first place p, from <= p < to, that holds a byte of 0x80 or more; `to` when none.
inline std::size_t FindNonAscii(TextView text, std::size_t from, std::size_t to) {
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t at = from;
#ifdef VESPERIN_SHORT_BLOCKS
  constexpr std::size_t kBlock = 16;
  const auto highBits = [&](std::size_t place) {
    return static_cast<uint32_t>(_mm_movemask_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + place))));
  };
  if (to - from >= kBlock) {
    for (; at + kBlock <= to; at += kBlock) {
      if (const uint32_t high = highBits(at); high != 0) return at + static_cast<std::size_t>(std::countr_zero(high));
    }
    // The last block ends at `to`, overlapping bytes already found below 0x80.
    const uint32_t high = highBits(to - kBlock);
    return high != 0 ? to - kBlock + static_cast<std::size_t>(std::countr_zero(high)) : to;
  }
#endif
  // Eight at a time, then the byte among them.
  for (; at + 8 <= to; at += 8) {
    uint64_t eight = 0;
    std::memcpy(&eight, bytes + at, sizeof eight);
    if ((eight & 0x8080808080808080ULL) != 0) break;
  }
  for (; at < to; ++at) {
    if (bytes[at] >= 0x80) return at;
  }
  return to;
}

}  // namespace vesperin
