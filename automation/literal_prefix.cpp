#include "automation/literal_prefix.h"

#include <array>

namespace vesperin {
namespace {

// How often each byte (letters folded when case is ignored) occurs in a few samples spread
// over the text: enough to tell a byte that is everywhere in a page from a rare one.
std::array<std::size_t, 256> SampleCounts(TextView text, bool ignoreCase) {
  constexpr std::size_t kSamples = 4;
  constexpr std::size_t kSampleBytes = 1024;
  std::array<std::size_t, 256> counts{};
  for (std::size_t k = 0; k < kSamples; ++k) {
    const std::size_t start = text.size() / kSamples * k;
    for (const char c : text.substr(start, kSampleBytes)) ++counts[static_cast<unsigned char>(c)];
  }
  // Folded once at the end rather than byte by byte.
  if (ignoreCase) {
    for (unsigned char upper = 'A'; upper <= 'Z'; ++upper) counts[upper | 0x20] += counts[upper];
  }
  return counts;
}

}  // namespace

LiteralPrefix::LiteralPrefix(std::string bytes, bool ignoreCase)
    : ignoreCase_(ignoreCase), literal_(std::move(bytes), ignoreCase) {}

LiteralPrefix::Search::Search(const LiteralPrefix& prefix, TextView text) : literal_(prefix.literal_), text_(text) {
  const std::array<std::size_t, 256> counts = SampleCounts(text, prefix.ignoreCase_);
  const auto count = [&](std::size_t k) { return counts[literal_.Byte(k).folded]; };
  std::size_t rarest = 0;
  for (std::size_t k = 1; k < literal_.Size(); ++k) {
    if (count(k) < count(rarest)) rarest = k;
  }
  std::size_t next = rarest;
  for (std::size_t k = 0; k < literal_.Size(); ++k) {
    if (k != rarest && (next == rarest || count(k) < count(next))) next = k;
  }
  first_ = literal_.Byte(rarest);
  second_ = literal_.Byte(next);
}

void LiteralPrefix::Search::FindFrom(std::size_t from) {
  searchedFrom_ = from;
  searchedTo_ = from;
  foundCount_ = 0;
  taken_ = 0;
  const std::size_t length = literal_.Size();
  atEnd_ = length == 0 || text_.size() < length || from > text_.size() - length;
  if (atEnd_) return;
  const std::size_t last = text_.size() - length;
  std::array<std::size_t, kRun> places;
  const std::size_t count = FindBytePairs(text_, from, last, first_, second_, places, searchedTo_);
  for (std::size_t k = 0; k < count; ++k) {
    if (literal_.StandsAt(text_, places[k])) found_[foundCount_++] = places[k];
  }
  atEnd_ = searchedTo_ > last;
}

}  // namespace vesperin
