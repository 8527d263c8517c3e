#include "automation/byte_scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VESPERIN_BLOCK_SCAN 1
#define VESPERIN_VECTOR_CODE __attribute__((target("avx2")))
#define VESPERIN_WIDE_VECTOR_CODE __attribute__((target("avx512bw")))
#endif

namespace vesperin {
namespace {

// The places a pair scan gives, in order, while there is room for them.
class PlaceTaker {
 public:
  explicit PlaceTaker(std::span<std::size_t> places) : places_(places) {}

  // The places of bits (bit k for place at + k); false when there was no room for all, the
  // first not taken then being where the scan stopped.
  bool Take(uint64_t bits, std::size_t at) {
    for (; bits != 0; bits &= bits - 1) {
      const std::size_t place = at + static_cast<std::size_t>(std::countr_zero(bits));
      if (count_ == places_.size()) {
        stoppedAt_ = place;
        return false;
      }
      places_[count_++] = place;
    }
    return true;
  }

  std::size_t Count() const { return count_; }
  std::size_t StoppedAt() const { return stoppedAt_; }

 private:
  std::span<std::size_t> places_;
  std::size_t count_ = 0;
  std::size_t stoppedAt_ = 0;
};

#ifdef VESPERIN_BLOCK_SCAN
// The vector units of the machine, read once at start-up rather than behind a guard at every
// scan: a scan made before (by another start-up initializer) compares one place at a time,
// with the same result. VESPERIN_SCAN_UNITS set to "blocks" keeps the scans to 32 bytes at
// once, set to "bytes" to one place at a time, so that one machine can try every scan.
struct VectorUnits {
  bool blocks = false;  // 32 bytes at once
  bool wide = false;    // 64 bytes at once
};
const VectorUnits kVectorUnits = [] {
  __builtin_cpu_init();
  VectorUnits units{__builtin_cpu_supports("avx2") != 0,
                    __builtin_cpu_supports("avx2") != 0 && __builtin_cpu_supports("avx512bw") != 0};
  const char* limit = std::getenv("VESPERIN_SCAN_UNITS");
  const std::string_view given = limit != nullptr ? limit : "";
  if (given == "blocks") units.wide = false;
  if (given == "bytes") units = VectorUnits{};
  return units;
}();

constexpr std::size_t kBlock = 32;
constexpr std::size_t kStep = 2 * kBlock;  // places that the pair scan compares at once

// Bytes of 0xFF for the places of the 32 from `at` that the byte fits, 0 for the others.
VESPERIN_VECTOR_CODE inline __m256i FittingPlaces(const char* at, FoldedByte byte) {
  const __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + byte.offset));
  const __m256i folded = _mm256_or_si256(bytes, _mm256_set1_epi8(static_cast<char>(byte.caseBit)));
  return _mm256_cmpeq_epi8(folded, _mm256_set1_epi8(static_cast<char>(byte.folded)));
}

// Bit k for each byte k of the 32 that has its high bit set.
VESPERIN_VECTOR_CODE inline uint32_t HighBits(__m256i bytes) {
  return static_cast<uint32_t>(_mm256_movemask_epi8(bytes));
}

// The places of a step from `at` (bit k for place at + k) from `compared` on: the places
// before it were compared by the step before, which may overlap this one.
uint64_t PlacesNotBefore(uint64_t places, std::size_t at, std::size_t compared) {
  return at < compared ? places & ~uint64_t{0} << (compared - at) : places;
}

// Takes the places of the pair of steps from `at` where both bytes fit (bit k of `low` for
// place at + k, of `high` for at + 64 + k), none of those before `compared`; false when there
// was no room for all.
bool TakePairOfSteps(PlaceTaker& taker, std::size_t at, std::size_t compared, uint64_t low, uint64_t high) {
  return taker.Take(PlacesNotBefore(low, at, compared), at) && taker.Take(high, at + kStep);
}

// Takes the places of the pairs of steps from `at` (whole pairs up to `end`) where both bytes
// fit, none of those before `compared`. The part of the scan that goes over most of a text,
// with the widest unit the machine has: the second byte is compared only where the first fits
// somewhere. Returns where it stopped: the first place not taken (`stopped` set), else the
// first place that a whole pair no longer covers.
VESPERIN_VECTOR_CODE std::size_t PassPairsOfStepsAvx2(const char* data, std::size_t at, std::size_t end,
                                                     FoldedByte first, FoldedByte second, std::size_t compared,
                                                     PlaceTaker& taker, bool& stopped) {
  for (; at + 2 * kStep <= end; at += 2 * kStep) {
    const char* const bytes = data + at;
    __m256i fit[4];
    for (std::size_t k = 0; k < 4; ++k) fit[k] = FittingPlaces(bytes + k * kBlock, first);
    const __m256i any = _mm256_or_si256(_mm256_or_si256(fit[0], fit[1]), _mm256_or_si256(fit[2], fit[3]));
    if (_mm256_testz_si256(any, any)) continue;
    uint32_t bits[4];
    for (std::size_t k = 0; k < 4; ++k) {
      bits[k] = HighBits(_mm256_and_si256(fit[k], FittingPlaces(bytes + k * kBlock, second)));
    }
    if (!TakePairOfSteps(taker, at, compared, bits[0] | uint64_t{bits[1]} << kBlock,
                         bits[2] | uint64_t{bits[3]} << kBlock)) {
      stopped = true;
      return taker.StoppedAt();
    }
  }
  return at;
}

VESPERIN_WIDE_VECTOR_CODE std::size_t PassPairsOfStepsAvx512(const char* data, std::size_t at, std::size_t end,
                                                            FoldedByte first, FoldedByte second,
                                                            std::size_t compared, PlaceTaker& taker,
                                                            bool& stopped) {
  // A byte as its offset and its case bit and folded value in every place.
  struct Wide {
    std::size_t offset;
    __m512i caseBit;
    __m512i folded;
  };
  const auto wide = [](FoldedByte byte) VESPERIN_WIDE_VECTOR_CODE {
    return Wide{byte.offset, _mm512_set1_epi8(static_cast<char>(byte.caseBit)),
                _mm512_set1_epi8(static_cast<char>(byte.folded))};
  };
  // The places among `where` of the 64 from `bytes` where the byte fits.
  const auto fitting = [](const char* bytes, const Wide& byte, __mmask64 where) VESPERIN_WIDE_VECTOR_CODE {
    const __m512i folded = _mm512_or_si512(_mm512_loadu_si512(bytes + byte.offset), byte.caseBit);
    return _mm512_mask_cmpeq_epi8_mask(where, folded, byte.folded);
  };
  const Wide firstWide = wide(first);
  const Wide secondWide = wide(second);
  constexpr __mmask64 kEvery = ~__mmask64{0};
  for (; at + 2 * kStep <= end; at += 2 * kStep) {
    const __mmask64 low = fitting(data + at, firstWide, kEvery);
    const __mmask64 high = fitting(data + at + kStep, firstWide, kEvery);
    if ((low | high) == 0) continue;
    if (!TakePairOfSteps(taker, at, compared, fitting(data + at, secondWide, low),
                         fitting(data + at + kStep, secondWide, high))) {
      stopped = true;
      return taker.StoppedAt();
    }
  }
  return at;
}

std::size_t PassPairsOfSteps(const char* data, std::size_t at, std::size_t end, FoldedByte first, FoldedByte second,
                             std::size_t compared, PlaceTaker& taker, bool& stopped) {
  return kVectorUnits.wide ? PassPairsOfStepsAvx512(data, at, end, first, second, compared, taker, stopped)
                           : PassPairsOfStepsAvx2(data, at, end, first, second, compared, taker, stopped);
}

// Steps of 64 places: only where the first byte fits somewhere in a step is the second
// compared. After the first step the first byte's loads start on 64-byte boundaries; the
// places where the first two steps overlap count in the first. Returns where it stopped: the
// first place not taken (`stopped` set), else the first place that a whole step no longer
// covers.
VESPERIN_VECTOR_CODE std::size_t PairsInBlocks(const char* data, std::size_t from, std::size_t last, FoldedByte first,
                                              FoldedByte second, PlaceTaker& taker, bool& stopped) {
  // Bit k for place at + k where both fit.
  const auto placesFrom = [&](std::size_t at) VESPERIN_VECTOR_CODE -> uint64_t {
    const __m256i low = FittingPlaces(data + at, first);
    const __m256i high = FittingPlaces(data + at + kBlock, first);
    const __m256i either = _mm256_or_si256(low, high);
    if (_mm256_testz_si256(either, either)) return 0;
    return HighBits(_mm256_and_si256(low, FittingPlaces(data + at, second))) |
           uint64_t{HighBits(_mm256_and_si256(high, FittingPlaces(data + at + kBlock, second)))} << kBlock;
  };
  const auto stop = [&] {
    stopped = true;
    return taker.StoppedAt();
  };
  std::size_t at = from;
  if (at + kStep > last + 1) return at;
  if (!taker.Take(placesFrom(at), at)) return stop();
  const std::size_t compared = at + kStep;  // the places of the first step
  at = compared - (reinterpret_cast<uintptr_t>(data + first.offset) + compared) % kStep;
  at = PassPairsOfSteps(data, at, last + 1, first, second, compared, taker, stopped);
  if (stopped) return at;
  for (; at + kStep <= last + 1; at += kStep) {
    if (!taker.Take(PlacesNotBefore(placesFrom(at), at, compared), at)) return stop();
  }
  return std::max(at, compared);
}

bool HasBlockUnit() { return kVectorUnits.blocks; }
#endif

}  // namespace

std::size_t FindBytePairs(TextView text, std::size_t from, std::size_t last, FoldedByte first, FoldedByte second,
                          std::span<std::size_t> places, std::size_t& scanned) {
  PlaceTaker taker(places);
  std::size_t at = from;
#ifdef VESPERIN_BLOCK_SCAN
  if (HasBlockUnit()) {
    bool stopped = false;
    at = PairsInBlocks(text.data(), from, last, first, second, taker, stopped);
    if (stopped) {
      scanned = at;
      return taker.Count();
    }
  }
#endif
  for (; at <= last; ++at) {
    if (first.FitsAt(text.data() + at) && second.FitsAt(text.data() + at) && !taker.Take(1, at)) break;
  }
  scanned = at;
  return taker.Count();
}

}  // namespace vesperin
