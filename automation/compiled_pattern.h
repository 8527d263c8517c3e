// A pattern compiled by PCRE2 for UTF-16 texts (JIT where the machine allows), and the
// left-to-right search for its matches by ECMAScript's rules. A compiled pattern does not
// change once made, so one may serve several RegExp objects (see pattern_cache.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vesperin {

// Where the matches found in one text lie, in UTF-16 units.
class MatchList {
 public:
  struct Span {
    uint32_t start;
    uint32_t end;
  };

  explicit MatchList(uint32_t groupCount = 0) : groupCount_(groupCount) {}

  uint32_t GroupCount() const { return groupCount_; }
  std::size_t Count() const { return count_; }
  // Group 0 is the whole match; nullopt for a group that took no part in the match.
  std::optional<Span> Group(std::size_t match, uint32_t group) const {
    if (match >= Count() || group > groupCount_) return std::nullopt;
    const std::size_t at = match * Stride() + 2 * std::size_t{group};
    if (offsets_[at] == kUnset) return std::nullopt;
    return Span{offsets_[at], offsets_[at + 1]};
  }
  // One match: start and end of group 0 to GroupCount(), SIZE_MAX for an unset group.
  void Add(const std::size_t* ovector);

 private:
  static constexpr uint32_t kUnset = UINT32_MAX;
  std::size_t Stride() const { return 2 * (std::size_t{groupCount_} + 1); }

  uint32_t groupCount_;
  std::size_t count_ = 0;  // matches
  std::vector<uint32_t> offsets_;
};

struct PatternFlags {
  bool ignoreCase = false;
  bool multiline = false;
};

class CompiledPattern {
 public:
  // nullptr when the pattern is not valid ECMAScript as PCRE2 reads it after translation.
  static std::unique_ptr<const CompiledPattern> Compile(std::u16string_view pattern, PatternFlags flags);
  ~CompiledPattern();
  CompiledPattern(const CompiledPattern&) = delete;
  CompiledPattern& operator=(const CompiledPattern&) = delete;

  // The groups of the caller's pattern.
  uint32_t GroupCount() const;
  // The matches in text, which must be well-formed UTF-16 (MakeWellFormed), from its start,
  // each search beginning where the last match ended, one character further after an empty
  // match; only the first unless global. nullopt when the search failed: it reached the
  // engine's limits or the search budget (search_budget.h), or memory ran out. Never a part
  // of the matches.
  std::optional<MatchList> FindMatches(std::u16string_view text, bool global) const;

 private:
  struct Code;
  explicit CompiledPattern(std::unique_ptr<Code> code);
  std::unique_ptr<Code> code_;
};

}  // namespace vesperin
