// Where the characters that every match of a pattern starts with occur in a text: found by
// looking for the prefix's rarest byte in the text, and the next rarest at its distance where
// that one stands (either case of a letter when case is ignored, byte_scan.h), then the whole
// prefix compared at each place found. Much faster than the regex engine's own
// scan, which then only runs, anchored, where the prefix stands.
#pragma once

#include <cstddef>
#include <string>

#include "automation/byte_scan.h"
#include "automation/folded_literal.h"
#include "text/text.h"

namespace vesperin {

class LiteralPrefix {
 public:
  LiteralPrefix(std::string bytes, bool ignoreCase);

  bool Empty() const { return literal_.Empty(); }
  std::size_t Size() const { return literal_.Size(); }

  // The places where the prefix stands in one text, in increasing order.
  class Search {
   public:
    // Picks the prefix bytes to look for by how often each occurs in samples of text.
    Search(const LiteralPrefix& prefix, TextView text);
    // The first position at or after `from` where the whole prefix stands; npos when none.
    std::size_t Next(std::size_t from) const;

   private:
    const FoldedLiteral& literal_;
    TextView text_;
    FoldedByte first_;   // the rarest byte of the prefix
    FoldedByte second_;  // the next rarest at another offset (the same when there is none)
  };

 private:
  bool ignoreCase_;
  FoldedLiteral literal_;
};

}  // namespace vesperin
