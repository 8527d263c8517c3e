/*
 * Prepares a literal for case-blind byte comparison: with ignoreCase, each ASCII letter is stored
 * lowered with case bit 0x20, and every other byte keeps bit 0.
 */
#include "automation/folded_literal.h"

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

}  // namespace vesperin
