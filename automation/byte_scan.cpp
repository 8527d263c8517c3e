#include "automation/byte_scan.h"

#include <bit>
#include <cstdint>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VESPERIN_BLOCK_SCAN 1
#endif

namespace vesperin {
namespace {

bool Fits(const char* place, FoldedByte byte) {
  return (static_cast<unsigned char>(place[byte.offset]) | byte.caseBit) == byte.folded;
}

#ifdef VESPERIN_BLOCK_SCAN
constexpr std::size_t kBlock = 32;

// Which of the 32 places from `at` a byte fits (bit k for place at + k).
__attribute__((target("avx2"))) inline uint32_t FittingPlaces(const char* at, FoldedByte byte) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + byte.offset));
  const __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(static_cast<char>(byte.caseBit)));
  return static_cast<uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(folded, _mm256_set1_epi8(static_cast<char>(byte.folded)))));
}

// The block scans below return where they stopped: the place found (found set), else the
// first place that a whole block no longer covers.
__attribute__((target("avx2"))) std::size_t PairInBlocks(const char* data, std::size_t from, std::size_t last,
                                                        FoldedByte first, FoldedByte second, bool& found) {
  std::size_t at = from;
  for (; at + kBlock <= last + 1; at += kBlock) {
    const uint32_t places = FittingPlaces(data + at, first) & FittingPlaces(data + at, second);
    if (places != 0) {
      found = true;
      return at + static_cast<std::size_t>(std::countr_zero(places));
    }
  }
  return at;
}

__attribute__((target("avx2"))) std::size_t ByteInBlocks(const char* data, std::size_t from, std::size_t last,
                                                        FoldedByte byte, bool& found) {
  std::size_t at = from;
  for (; at + kBlock <= last + 1; at += kBlock) {
    const uint32_t places = FittingPlaces(data + at, byte);
    if (places != 0) {
      found = true;
      return at + static_cast<std::size_t>(std::countr_zero(places));
    }
  }
  return at;
}

__attribute__((target("avx2"))) std::size_t ByteOrStopInBlocks(const char* data, std::size_t from, std::size_t size,
                                                              FoldedByte byte, char stop, bool& found) {
  const FoldedByte stopByte{0, 0, static_cast<unsigned char>(stop)};
  std::size_t at = from;
  for (; at + kBlock <= size; at += kBlock) {
    const uint32_t places = FittingPlaces(data + at, byte) | FittingPlaces(data + at, stopByte);
    if (places != 0) {
      found = true;
      return at + static_cast<std::size_t>(std::countr_zero(places));
    }
  }
  return at;
}

bool HasBlockUnit() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}
#endif

}  // namespace

std::size_t FindBytePair(TextView text, std::size_t from, std::size_t last, FoldedByte first, FoldedByte second) {
  std::size_t at = from;
#ifdef VESPERIN_BLOCK_SCAN
  if (HasBlockUnit()) {
    bool found = false;
    at = PairInBlocks(text.data(), from, last, first, second, found);
    if (found) return at;
  }
#endif
  for (; at <= last; ++at) {
    if (Fits(text.data() + at, first) && Fits(text.data() + at, second)) return at;
  }
  return TextView::npos;
}

std::size_t FindByte(TextView text, std::size_t from, std::size_t last, FoldedByte byte) {
  std::size_t at = from;
#ifdef VESPERIN_BLOCK_SCAN
  if (HasBlockUnit()) {
    bool found = false;
    at = ByteInBlocks(text.data(), from, last, byte, found);
    if (found) return at;
  }
#endif
  for (; at <= last; ++at) {
    if (Fits(text.data() + at, byte)) return at;
  }
  return TextView::npos;
}

std::size_t FindByteOrStop(TextView text, std::size_t from, FoldedByte byte, char stop) {
  std::size_t at = from;
#ifdef VESPERIN_BLOCK_SCAN
  if (HasBlockUnit()) {
    bool found = false;
    at = ByteOrStopInBlocks(text.data(), from, text.size(), byte, stop, found);
    if (found) return at;
  }
#endif
  for (; at < text.size(); ++at) {
    if (Fits(text.data() + at, byte) || text[at] == stop) return at;
  }
  return TextView::npos;
}

}  // namespace vesperin
