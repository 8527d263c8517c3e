// Characters that a pattern stands for literally, ready to be compared with code-page bytes
// where only ASCII letters fold when case is ignored (the byte engine's rule).
#pragma once

#include <cstddef>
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
  // Whether the literal stands in text at `at` (wholly inside the text).
  bool StandsAt(TextView text, std::size_t at) const;

 private:
  // A text byte b fits byte k when (b | caseBits_[k]) == folded_[k]: letters whose case is
  // ignored have bit 0x20 in caseBits_ and stand in folded_ in lower case.
  std::string folded_;
  std::string caseBits_;
};

}  // namespace vesperin
