/*
 * Matches a prefix followed by lazy dot runs with a forward scan. The constructor folds each run's
 * trailing literal and keeps its first and last bytes. MatchAt then walks the runs in order,
 * ending each where its literal first stands on the line.
 */
#include "automation/lazy_runs.h"

#include <utility>

#include "automation/short_scan.h"

namespace vesperin {

LazyRuns::LazyRuns(const std::vector<BytePatternSource::LazyRun>& runs, bool ignoreCase) {
  runs_.reserve(runs.size());
  for (const BytePatternSource::LazyRun& run : runs) {
    FoldedLiteral literal(run.literalAfter, ignoreCase);
    const FoldedByte first = literal.Empty() ? FoldedByte{} : literal.Byte(0);
    const FoldedByte last = literal.Empty() ? FoldedByte{} : literal.Byte(literal.Size() - 1);
    runs_.push_back(Run{run.atLeastOne, std::move(literal), first, last});
  }
}

bool LazyRuns::MatchAt(TextView text, std::size_t start, std::size_t runsStart, std::size_t* groups) const {
  std::size_t at = runsStart;
  for (std::size_t k = 0; k < runs_.size(); ++k) {
    const Run& run = runs_[k];
    std::size_t end = at;
    if (run.atLeastOne) {
      // A run of at least one byte must take a byte that is not LF before its literal can start.
      if (end >= text.size() || text[end] == '\n') return false;
      ++end;
    }
    if (!run.literal.Empty()) {
      for (;; ++end) {
        end = FindPairOrStop(text, end, run.first, run.last, '\n');
        if (end == TextView::npos || text[end] == '\n') return false;
        // The pair scan already proves a literal of one or two bytes; longer ones are compared
        // whole.
        if (run.literal.Size() <= 2 || run.literal.StandsAt(text, end)) break;
      }
    }
    // Run k fills slots 2k+2 and 2k+3 (run 0 fills 2 and 3), after the whole match's 0 and 1.
    groups[2 * k + 2] = at;
    groups[2 * k + 3] = end;
    at = end + run.literal.Size();
  }
  groups[0] = start;
  groups[1] = at;
  return true;
}

}  // namespace vesperin
