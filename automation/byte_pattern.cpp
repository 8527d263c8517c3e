#include "automation/byte_pattern.h"

#include <algorithm>

#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

#include "automation/pcre2_owners.h"  // after <pcre2.h>, for its width
#include "automation/byte_pattern_source.h"
#include "automation/code_page_characters.h"
#include "automation/pattern_translation.h"
#include "automation/short_scan.h"

namespace vesperin {
namespace {

// The options of the UTF-16 engine without UTF: the source is ASCII, and letters fold as
// ASCII letters only. Anchored: matches are tried only where they may start.
CodePtr CompileCode(std::u16string_view translated, PatternFlags flags, bool anchored, bool& jit) {
  std::string source;
  for (const char16_t c : translated) {
    if (c >= 0x80) return nullptr;
    source += static_cast<char>(c);
  }
  const CompileContextPtr context(pcre2_compile_context_create(nullptr));
  if (!context) return nullptr;
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);
  uint32_t options = PCRE2_ALT_BSUX | PCRE2_ALT_CIRCUMFLEX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                     PCRE2_NEVER_BACKSLASH_C | PCRE2_NEVER_UTF | PCRE2_NEVER_UCP;
  if (flags.ignoreCase) options |= PCRE2_CASELESS;
  if (anchored) options |= PCRE2_ANCHORED;
  options |= flags.multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error,
                             &errorOffset, context.get()));
  jit = code && pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE) == 0;  // else the interpreter runs
  return code;
}

}  // namespace

struct BytePattern::Code {
  CodePtr code;
  bool jit = false;  // then searched through the JIT's own entry, without the general checks
  bool ignoreCase = false;

  int Match(PCRE2_SPTR subject, std::size_t length, std::size_t start, pcre2_match_data* data,
            pcre2_match_context* context) const {
    return jit ? pcre2_jit_match(code.get(), subject, length, start, 0, data, context)
               : pcre2_match(code.get(), subject, length, start, 0, data, context);
  }
};

BytePattern::BytePattern(std::unique_ptr<Code> code, std::vector<uint32_t> groupNumbers, LiteralPrefix prefix,
                         LazyRuns lazyRuns)
    : code_(std::move(code)),
      groupNumbers_(std::move(groupNumbers)),
      prefix_(std::move(prefix)),
      lazyRuns_(std::move(lazyRuns)) {}
BytePattern::~BytePattern() = default;

std::unique_ptr<const BytePattern> BytePattern::Compile(TextView pattern, PatternFlags flags) {
  const auto source = SourceForBytes(pattern, flags.ignoreCase);
  if (!source) return nullptr;
  LiteralPrefix prefix(source->literalPrefix, flags.ignoreCase);
  auto code = std::make_unique<Code>();
  const TranslatedPattern translated = TranslatePattern(source->pattern, TranslationOptions{flags.multiline, true});
  code->code = CompileCode(translated.source, flags, !prefix.Empty(), code->jit);
  if (!code->code) return nullptr;
  code->ignoreCase = flags.ignoreCase;
  uint32_t groupCount = 0;
  pcre2_pattern_info(code->code.get(), PCRE2_INFO_CAPTURECOUNT, &groupCount);
  if (groupCount != source->groupCount) return nullptr;
  LazyRuns lazyRuns(source->lazyRuns, flags.ignoreCase);
  return std::unique_ptr<const BytePattern>(
      new BytePattern(std::move(code), source->groupNumbers, std::move(prefix), std::move(lazyRuns)));
}

BytePattern::Search BytePattern::FindMatches(TextView text, bool global) const {
  using Outcome = Search::Outcome;
  Search search{Outcome::kFound, MatchList(static_cast<uint32_t>(groupNumbers_.size()))};
  MatchList& matches = search.matches;
  const Search leftToUtf16{Outcome::kLeftToUtf16, MatchList()};
  if (text.size() >= UINT32_MAX) return leftToUtf16;
  const MatchDataPtr data(pcre2_match_data_create_from_pattern(code_->code.get(), nullptr));
  if (!data) return leftToUtf16;
  SearchBudget budget(text.size());
  pcre2_match_context* const context = MatchResources::ForText(text.size(), &SearchCallout, &budget);
  if (!context) return leftToUtf16;
  RequiredUnit<char> required(code_->code.get(), code_->ignoreCase);
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  // Patterns of lazy runs are matched without the engine, into runGroups; the budget is asked
  // before every 16th attempt then, where the engine's start callout asks it before each: an
  // attempt passes over its line at most once per run, and the budget's question costs as much
  // as a short attempt.
  constexpr uint32_t kAttemptsPerQuestion = 16;
  uint32_t attempts = 0;
  std::vector<std::size_t> runGroups(2 * (lazyRuns_.Count() + 1));
  const PCRE2_SIZE* const ovector = lazyRuns_.Empty() ? pcre2_get_ovector_pointer(data.get()) : runGroups.data();
  const std::size_t ovectorLength =
      lazyRuns_.Empty() ? 2 * std::size_t{pcre2_get_ovector_count(data.get())} : runGroups.size();
  std::vector<std::size_t> boundaries;  // of one match, every group's ends included
  std::vector<std::size_t> callerGroups(2 * (groupNumbers_.size() + 1));
  std::optional<LiteralPrefix::Search> places;
  if (!prefix_.Empty()) places.emplace(prefix_, text);
  std::size_t from = 0;   // always a character start
  std::size_t place = 0;  // where to look for the prefix next
  while (from <= text.size()) {
    // With a prefix, the anchored code runs at each place where the prefix stands, from the
    // first; without, the code finds where to start itself.
    std::size_t tryAt = from;
    if (places) {
      tryAt = places->Next(std::max(from, place));
      if (tryAt == TextView::npos) break;
    }
    if (!required.MayMatchFrom(text, tryAt)) break;
    int rc = 0;
    if (lazyRuns_.Empty()) {
      rc = code_->Match(subject, text.size(), tryAt, data.get(), context);
    } else if (++attempts % kAttemptsPerQuestion == 0 && budget.Spent()) {
      rc = PCRE2_ERROR_CALLOUT;
    } else {
      rc = lazyRuns_.MatchAt(text, tryAt, tryAt + prefix_.Size(), runGroups.data()) ? 1 : PCRE2_ERROR_NOMATCH;
    }
    if (rc == PCRE2_ERROR_NOMATCH && places) {
      place = tryAt + 1;
      continue;
    }
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc == PCRE2_ERROR_CALLOUT) return Search{Outcome::kFailed, MatchList()};
    if (rc <= 0) return leftToUtf16;  // a limit reached, or no memory
    const std::size_t start = ovector[0];
    const std::size_t end = ovector[1];
    // Every group takes part in every match (no quantified group, no alternation) and lies
    // inside it. A match of ASCII bytes from a character start has characters of one byte
    // each, so every place in it starts one; other matches are read character by character.
    const bool startsCharacter =
        start == from || (start > from && StandsAlone(static_cast<unsigned char>(text[start - 1])));
    if (end > text.size() || end < start || !startsCharacter || FindNonAscii(text, start, end) != end) {
      // The match's start, the groups' ends, then the match's end: in order already when the
      // groups follow each other, as lazy runs always do.
      boundaries.clear();
      boundaries.push_back(start);
      for (std::size_t k = 2; k < ovectorLength; ++k) boundaries.push_back(ovector[k]);
      boundaries.push_back(end);
      if (!std::is_sorted(boundaries.begin(), boundaries.end())) std::sort(boundaries.begin(), boundaries.end());
      if (boundaries.back() > text.size() || !AreCharacterStarts(text, from, boundaries)) return leftToUtf16;
    }
    callerGroups[0] = start;
    callerGroups[1] = end;
    for (std::size_t k = 0; k < groupNumbers_.size(); ++k) {
      callerGroups[2 * k + 2] = ovector[2 * groupNumbers_[k]];
      callerGroups[2 * k + 3] = ovector[2 * groupNumbers_[k] + 1];
    }
    matches.Add(callerGroups.data());
    if (!global) break;
    if (end != start) {
      from = end;
    } else if (end == text.size()) {
      break;
    } else {
      // One character further, as the UTF-16 search goes one character further.
      const std::size_t length = ExactCharacterLength(text, end);
      if (length == 0) return leftToUtf16;
      from = end + length;
    }
  }
  return search;
}

}  // namespace vesperin
