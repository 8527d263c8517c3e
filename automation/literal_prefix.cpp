#include "automation/literal_prefix.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace vesperin {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }
unsigned char FoldCase(unsigned char c) { return IsAsciiLetter(c) ? static_cast<unsigned char>(c | 0x20) : c; }

// How often each byte (letters folded when case is ignored) occurs in a few samples spread
// over the text: enough to tell a byte that is everywhere in a page from a rare one.
std::array<std::size_t, 256> SampleCounts(TextView text, bool ignoreCase) {
  constexpr std::size_t kSamples = 4;
  constexpr std::size_t kSampleBytes = 1024;
  std::array<std::size_t, 256> counts{};
  for (std::size_t k = 0; k < kSamples; ++k) {
    const std::size_t start = text.size() / kSamples * k;
    const TextView sample = text.substr(start, kSampleBytes);
    for (const char c : sample) {
      const auto byte = static_cast<unsigned char>(c);
      ++counts[ignoreCase ? FoldCase(byte) : byte];
    }
  }
  return counts;
}

}  // namespace

LiteralPrefix::LiteralPrefix(std::string bytes, bool ignoreCase)
    : bytes_(std::move(bytes)), ignoreCase_(ignoreCase), folded_(bytes_), caseBits_(bytes_.size(), '\0') {
  if (!ignoreCase_) return;
  for (std::size_t k = 0; k < bytes_.size(); ++k) {
    if (!IsAsciiLetter(static_cast<unsigned char>(bytes_[k]))) continue;
    folded_[k] = static_cast<char>(bytes_[k] | 0x20);
    caseBits_[k] = 0x20;
  }
}

std::size_t LiteralPrefix::Search::Finder::At(TextView text, std::size_t from) {
  if (searched && searchedFrom <= from && (found == TextView::npos || found >= from)) return found;
  const void* hit = from < text.size() ? std::memchr(text.data() + from, byte, text.size() - from) : nullptr;
  found = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text.data()) : TextView::npos;
  searched = true;
  searchedFrom = from;
  return found;
}

LiteralPrefix::Search::Search(const LiteralPrefix& prefix, TextView text) : prefix_(prefix), text_(text) {
  const std::array<std::size_t, 256> counts = SampleCounts(text, prefix.ignoreCase_);
  // A letter whose case is ignored takes two scans: it counts as somewhat more frequent.
  constexpr std::size_t kSecondScan = 8;
  std::size_t best = SIZE_MAX;
  for (std::size_t k = 0; k < prefix.bytes_.size(); ++k) {
    const auto byte = static_cast<unsigned char>(prefix.bytes_[k]);
    const bool bothCases = prefix.ignoreCase_ && IsAsciiLetter(byte);
    const std::size_t cost = counts[bothCases ? FoldCase(byte) : byte] + (bothCases ? kSecondScan : 0);
    if (cost < best) {
      best = cost;
      offset_ = k;
    }
  }
  const auto byte = static_cast<unsigned char>(prefix.bytes_[offset_]);
  finders_[0] = Finder{static_cast<char>(byte), true};
  if (prefix.ignoreCase_ && IsAsciiLetter(byte)) finders_[1] = Finder{static_cast<char>(byte ^ 0x20), true};
}

bool LiteralPrefix::Search::StandsAt(std::size_t at) const {
  const std::size_t length = prefix_.folded_.size();
  if (at + length > text_.size()) return false;
  const char* const text = text_.data() + at;
  const char* const folded = prefix_.folded_.data();
  const char* const caseBits = prefix_.caseBits_.data();
  std::size_t k = 0;
  for (; k + 8 <= length; k += 8) {
    uint64_t have = 0;
    uint64_t bits = 0;
    uint64_t want = 0;
    std::memcpy(&have, text + k, 8);
    std::memcpy(&bits, caseBits + k, 8);
    std::memcpy(&want, folded + k, 8);
    if ((have | bits) != want) return false;
  }
  for (; k < length; ++k) {
    if ((text[k] | caseBits[k]) != folded[k]) return false;
  }
  return true;
}

std::size_t LiteralPrefix::Search::Next(std::size_t from) {
  for (std::size_t look = from + offset_; look < text_.size();) {
    std::size_t hit = TextView::npos;
    for (Finder& finder : finders_) {
      if (finder.used) hit = std::min(hit, finder.At(text_, look));
    }
    if (hit == TextView::npos) return TextView::npos;
    if (StandsAt(hit - offset_)) return hit - offset_;
    look = hit + 1;
  }
  return TextView::npos;
}

}  // namespace vesperin
