// The match of a pattern made of a literal prefix and lazy dot runs, each followed by a
// literal without LF (BytePatternSource::lazyRuns), at a place where its prefix stands,
// found without a backtracking engine.
//
// Each run ends where its literal first stands after the run's minimum, if that is before the
// line's end ("." takes every byte but LF). That is the engine's match: a lazy run tries the
// shortest lengths first, and if what follows a run fails after the first place of its
// literal, it fails after every later place on the line too, since whatever matched after a
// later place would match after the earlier one, the runs after it only growing by bytes of
// the same line. So when a run finds no literal on its line, the pattern does not match at
// that place.
#pragma once

#include <cstddef>
#include <vector>

#include "automation/byte_pattern_source.h"
#include "automation/byte_scan.h"
#include "automation/folded_literal.h"
#include "text/text.h"

namespace vesperin {

class LazyRuns {
 public:
  LazyRuns(const std::vector<BytePatternSource::LazyRun>& runs, bool ignoreCase);

  bool Empty() const { return runs_.empty(); }
  std::size_t Count() const { return runs_.size(); }

  // Whether the pattern matches at `start`, where its prefix stands and ends at `runsStart`.
  // Then `groups` (2 * (Count() + 1) places) gets the start and end of the match and of each
  // run, as the engine's output vector would.
  bool MatchAt(TextView text, std::size_t start, std::size_t runsStart, std::size_t* groups) const;

 private:
  struct Run {
    bool atLeastOne;
    FoldedLiteral literal;
    // What the run's scan looks for: the literal's first and last bytes (ignored when it is
    // empty). A literal of one or two bytes stands wherever they both fit.
    FoldedByte first;
    FoldedByte last;
  };
  std::vector<Run> runs_;
};

}  // namespace vesperin
