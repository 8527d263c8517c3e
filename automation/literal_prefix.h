// Where the characters that every match of a pattern starts with occur in a text: found by
// looking for the prefix's rarest byte in the text, and the next rarest at its distance where
// that one stands (either case of a letter when case is ignored, byte_scan.h), then the whole
// prefix compared at each place found. Much faster than the regex engine's own scan, which
// then only runs, anchored, where the prefix stands.
#pragma once

#include <algorithm>
#include <array>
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
    // Places are found a run at a time, ahead of the questions: fastest when `from` does not
    // go back. Inline: the byte search asks it for every match.
    std::size_t Next(std::size_t from) {
      if (from < searchedFrom_ || from > searchedTo_) FindFrom(from);
      for (;;) {
        while (taken_ < foundCount_ && found_[taken_] < from) ++taken_;
        if (taken_ < foundCount_) return found_[taken_];
        if (atEnd_) return TextView::npos;
        from = std::max(from, searchedTo_);  // none before
        FindFrom(from);
      }
    }

   private:
    // Finds the next run of places, from `from` on.
    void FindFrom(std::size_t from);

    static constexpr std::size_t kRun = 32;

    const FoldedLiteral& literal_;
    TextView text_;
    FoldedByte first_;   // the rarest byte of the prefix
    FoldedByte second_;  // the next rarest at another offset (the same when there is none)
    // Every place of [searchedFrom_, searchedTo_) where the prefix stands: found_[taken_] up
    // to found_[foundCount_ - 1], after the ones already passed.
    std::array<std::size_t, kRun> found_{};
    std::size_t foundCount_ = 0;
    std::size_t taken_ = 0;
    std::size_t searchedFrom_ = 0;
    std::size_t searchedTo_ = 0;
    bool atEnd_ = false;  // searchedTo_ is past the last place the prefix may stand
  };

 private:
  bool ignoreCase_;
  FoldedLiteral literal_;
};

}  // namespace vesperin
