#include "automation/literal_prefix.h"

#include <algorithm>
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

std::size_t LiteralPrefix::Search::Next(std::size_t from) {
  const std::size_t length = literal_.Size();
  if (length == 0 || text_.size() < length) return TextView::npos;
  const std::size_t last = text_.size() - length;
  for (;;) {
    if (from < searchedFrom_ || from > searchedTo_) FindFrom(from);
    while (taken_ < foundCount_ && found_[taken_] < from) ++taken_;
    if (taken_ < foundCount_) return found_[taken_];
    if (searchedTo_ > last) return TextView::npos;
    from = std::max(from, searchedTo_);  // none before
    FindFrom(from);
  }
}

void LiteralPrefix::Search::FindFrom(std::size_t from) {
  const std::size_t last = text_.size() - literal_.Size();
  searchedFrom_ = from;
  searchedTo_ = from;
  foundCount_ = 0;
  taken_ = 0;
  if (from > last) return;
  std::array<std::size_t, kRun> places;
  const std::size_t count = FindBytePairs(text_, from, last, first_, second_, places, searchedTo_);
  for (std::size_t k = 0; k < count; ++k) {
    if (literal_.StandsAt(text_, places[k])) found_[foundCount_++] = places[k];
  }
}

}  // namespace vesperin
