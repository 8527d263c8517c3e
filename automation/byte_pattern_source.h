// Which patterns may search code-page bytes directly, and the pattern that does it.
//
// On bytes, a pattern gives the results it gives on the UTF-16 form of the text when it is
// made only of: ASCII characters standing for themselves (escaped or not); "." only in a run
// ".*", ".+", ".*?" or ".+?"; "^" and "$"; capture groups without a quantifier. So no other
// quantifier, alternation, character class, \d \w \s \b and their opposites, back-reference
// or lookaround. Then every match is a sequence of ASCII characters and runs of characters
// other than LF (neither LF nor CR is ever inside a multi-byte character), and a match found
// on bytes is the one found on UTF-16 whenever its start, its end and the ends of every dot
// run are character starts (code_page_characters.h): the search checks that for each match
// and leaves the bytes otherwise. Each dot run is therefore put in a group of its own, so that
// its ends are known, unless it is a group's whole content already.
//
// Ignoring case: ECMAScript, without its unicode flag, never lets a character outside ASCII
// match one inside it, so folding ASCII letters alone (the byte engine without UTF) is exact.
// The UTF-16 engine, though, also lets K and S match the Kelvin sign and the long s: patterns
// with those letters stay with it when case is ignored, so that both give the same results.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "text/text.h"

namespace vesperin {

struct BytePatternSource {
  std::u16string pattern;  // ECMAScript syntax, to be translated as every pattern is
  // Group k (from 1) of the caller's pattern is group groupNumbers[k - 1] of `pattern`.
  std::vector<uint32_t> groupNumbers;
  uint32_t groupCount = 0;  // of `pattern`, dot-run groups included
  // The characters every match starts with (letters in either case when case is ignored);
  // empty when the pattern starts with anything else.
  std::string literalPrefix;
  // When the pattern is its literal prefix (not empty) followed by nothing but lazy dot runs
  // (".*?", ".+?"), each one a group of its own or a group's whole content, and each followed
  // by characters other than LF: those runs in order, their groups being the pattern's groups
  // 1, 2, ... Empty otherwise. Such a pattern needs no backtracking engine (lazy_runs.h).
  struct LazyRun {
    bool atLeastOne = false;  // ".+?"
    std::string literalAfter;
  };
  std::vector<LazyRun> lazyRuns;
};

// nullopt when the pattern is not of the kind above.
std::optional<BytePatternSource> SourceForBytes(TextView pattern, bool ignoreCase);

}  // namespace vesperin
