#include "automation/folded_literal.h"

#include <cstdint>
#include <cstring>

namespace vesperin {
namespace {

bool IsAsciiLetter(unsigned char c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }

}  // namespace

FoldedLiteral::FoldedLiteral(std::string bytes, bool ignoreCase)
    : folded_(std::move(bytes)), caseBits_(folded_.size(), '\0') {
  if (!ignoreCase) return;
  for (std::size_t k = 0; k < folded_.size(); ++k) {
    if (!IsAsciiLetter(static_cast<unsigned char>(folded_[k]))) continue;
    folded_[k] = static_cast<char>(folded_[k] | 0x20);
    caseBits_[k] = 0x20;
  }
}

bool FoldedLiteral::StandsAt(TextView text, std::size_t at) const {
  const std::size_t length = folded_.size();
  if (at > text.size() || text.size() - at < length) return false;
  const char* const place = text.data() + at;
  const char* const folded = folded_.data();
  const char* const caseBits = caseBits_.data();
  // Eight bytes at a time, the last eight overlapping the ones before.
  const auto eightFit = [&](std::size_t k) {
    uint64_t have = 0;
    uint64_t bits = 0;
    uint64_t want = 0;
    std::memcpy(&have, place + k, 8);
    std::memcpy(&bits, caseBits + k, 8);
    std::memcpy(&want, folded + k, 8);
    return (have | bits) == want;
  };
  if (length >= 8) {
    for (std::size_t k = 0; k + 8 < length; k += 8) {
      if (!eightFit(k)) return false;
    }
    return eightFit(length - 8);
  }
  for (std::size_t k = 0; k < length; ++k) {
    if ((place[k] | caseBits[k]) != folded[k]) return false;
  }
  return true;
}

}  // namespace vesperin
