// Characters that a pattern stands for literally, ready to be compared with code-page bytes
// where only ASCII letters fold when case is ignored (the byte engine's rule).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "automation/byte_scan.h"
#include "text/text.h"

namespace vesperin {

class FoldedLiteral {
 public:
  FoldedLiteral(std::string bytes, bool ignoreCase);

  std::size_t Size() const { return folded_.size(); }
  bool Empty() const { return folded_.empty(); }
  // The byte at offset k, as the scans take it.
  FoldedByte Byte(std::size_t k) const {
    return FoldedByte{k, static_cast<unsigned char>(caseBits_[k]), static_cast<unsigned char>(folded_[k])};
  }
  // Whether the literal stands in text at `at` (wholly inside the text). Inline: the byte
  // search asks it for every place its scans find.
  bool StandsAt(TextView text, std::size_t at) const {
    const std::size_t length = folded_.size();
    if (at > text.size() || text.size() - at < length) return false;
    const char* const place = text.data() + at;
    // Eight bytes at a time, the last eight overlapping the ones before.
    const auto eightFit = [&](std::size_t k) {
      uint64_t have = 0;
      uint64_t bits = 0;
      uint64_t want = 0;
      std::memcpy(&have, place + k, 8);
      std::memcpy(&bits, caseBits_.data() + k, 8);
      std::memcpy(&want, folded_.data() + k, 8);
      return (have | bits) == want;
    };
    if (length >= 8) {
      for (std::size_t k = 0; k + 8 < length; k += 8) {
        if (!eightFit(k)) return false;
      }
      return eightFit(length - 8);
    }
    for (std::size_t k = 0; k < length; ++k) {
      if ((place[k] | caseBits_[k]) != folded_[k]) return false;
    }
    return true;
  }

 private:
  // A text byte b fits byte k when (b | caseBits_[k]) == folded_[k]: letters whose case is
  // ignored have bit 0x20 in caseBits_ and stand in folded_ in lower case.
  std::string folded_;
  std::string caseBits_;
};

}  // namespace vesperin
