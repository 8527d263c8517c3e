// Where the characters that every match of a pattern starts with occur in a text: found with
// memchr on the rarest of those bytes (both cases of a letter when case is ignored), then the
// whole prefix compared at each place. Much faster than the regex engine's own scan, which
// then only runs, anchored, where the prefix stands.
#pragma once

#include <cstddef>
#include <string>

#include "text/text.h"

namespace vesperin {

class LiteralPrefix {
 public:
  LiteralPrefix(std::string bytes, bool ignoreCase);

  bool Empty() const { return bytes_.empty(); }

  // The places where the prefix stands in one text, in increasing order.
  class Search {
   public:
    // Picks the prefix byte to look for by how often each occurs in samples of text.
    Search(const LiteralPrefix& prefix, TextView text);
    // The first position at or after `from` where the whole prefix stands; npos when none.
    std::size_t Next(std::size_t from);

   private:
    // The next place of `byte` at or after `from`, remembered until passed.
    struct Finder {
      char byte = 0;
      bool used = false;
      bool searched = false;
      std::size_t searchedFrom = 0;
      std::size_t found = 0;  // npos: none at or after searchedFrom
      std::size_t At(TextView text, std::size_t from);
    };

    bool StandsAt(std::size_t at) const;

    const LiteralPrefix& prefix_;
    TextView text_;
    std::size_t offset_ = 0;  // of the byte looked for, within the prefix
    Finder finders_[2];       // the byte, and its other letter case
  };

 private:
  std::string bytes_;
  bool ignoreCase_;
  // A text byte b fits prefix byte k when (b | caseBits_[k]) == folded_[k]: letters whose case
  // is ignored have bit 0x20 in caseBits_ and stand in folded_ in lower case.
  std::string folded_;
  std::string caseBits_;
};

}  // namespace vesperin
