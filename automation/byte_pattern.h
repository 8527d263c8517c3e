// A pattern that searches code-page bytes directly (PCRE2 on 8-bit units, without UTF, JIT
// where the machine allows), for the patterns where that provably gives the results of the
// UTF-16 search (byte_pattern_source.h), so that a page need not be converted.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "automation/compiled_pattern.h"
#include "automation/lazy_runs.h"
#include "automation/literal_prefix.h"
#include "text/text.h"

namespace vesperin {

class BytePattern {
 public:
  // nullptr when the pattern is not one for bytes, or does not compile.
  static std::unique_ptr<const BytePattern> Compile(TextView pattern, PatternFlags flags);
  ~BytePattern();
  BytePattern(const BytePattern&) = delete;
  BytePattern& operator=(const BytePattern&) = delete;

  struct Search {
    enum class Outcome {
      kFound,
      // A match does not lie on character starts with exact characters
      // (code_page_characters.h), or an attempt reached the engine's limits: only the UTF-16
      // search tells what matches.
      kLeftToUtf16,
      // The search budget is spent (search_budget.h): the search failed.
      kFailed,
    };
    Outcome outcome = Outcome::kFound;
    MatchList matches;  // when found
  };

  // The matches in text as CompiledPattern::FindMatches finds them in its UTF-16 form, but
  // with offsets in bytes and groups numbered as in the caller's pattern.
  Search FindMatches(TextView text, bool global) const;

 private:
  struct Code;
  BytePattern(std::unique_ptr<Code> code, std::vector<uint32_t> groupNumbers, LiteralPrefix prefix,
              LazyRuns lazyRuns);

  std::unique_ptr<Code> code_;  // anchored when there is a literal prefix
  std::vector<uint32_t> groupNumbers_;  // the caller's group k is the engine's groupNumbers_[k - 1]
  LiteralPrefix prefix_;
  LazyRuns lazyRuns_;  // not empty: matched without the engine
};

}  // namespace vesperin
