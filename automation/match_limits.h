// Bounds that turn a runaway pattern into "no further match" instead of a hang, for both
// engines (UTF-16 and code-page bytes).
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace vesperin {

// The match limit counts steps from one start position; a lazy "(.*?)" takes one step per
// character, so the limit grows with the text and a linear scan of a whole long text stays
// within it. The same number bounds the depth.
inline uint32_t MatchLimitFor(std::size_t textLength) {
  constexpr uint64_t kBase = 10'000'000;
  constexpr uint64_t kStepsPerUnit = 4;
  return static_cast<uint32_t>(std::min<uint64_t>(kBase + kStepsPerUnit * textLength, UINT32_MAX));
}

inline constexpr uint32_t kHeapLimitKiB = 256 * 1024;
inline constexpr std::size_t kJitStackStart = 32 * 1024;
inline constexpr std::size_t kJitStackMax = 256 * 1024 * 1024;  // reserved address space, filled on demand

}  // namespace vesperin
