#include "automation/compiled_pattern.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include "automation/pcre2_owners.h"  // after <pcre2.h>, for its width
#include "automation/pattern_translation.h"
#include "automation/utf16.h"

namespace vesperin {
namespace {

// The position one character after `at`: a surrogate pair is one character.
std::size_t NextCharacter(std::u16string_view text, std::size_t at) {
  if (at + 1 < text.size() && IsHighSurrogate(text[at]) && IsLowSurrogate(text[at + 1])) return at + 2;
  return at + 1;
}

// The engine's default of 250, with room for the group around the whole pattern and one
// around each repeated group (pattern_translation.h).
constexpr uint32_t kParenthesesNestLimit = 2 * 250 + 1;

CodePtr CompileCode(const std::u16string& source, PatternFlags flags) {
  const CompileContextPtr context(pcre2_compile_context_create(nullptr));
  if (!context) return nullptr;
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);
  pcre2_set_parens_nest_limit(context.get(), kParenthesesNestLimit);
  uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_ALT_CIRCUMFLEX | PCRE2_ALLOW_EMPTY_CLASS |
                     PCRE2_MATCH_UNSET_BACKREF | PCRE2_NEVER_BACKSLASH_C;
  if (flags.ignoreCase) options |= PCRE2_CASELESS;
  options |= flags.multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error,
                             &errorOffset, context.get()));
  if (code) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs
  return code;
}

}  // namespace

void MatchList::Add(const std::size_t* ovector) {
  // Offsets fit in 32 bits (the searches take no longer texts), and PCRE2_UNSET, all ones,
  // keeps its low 32 bits: kUnset. Appended in one piece, with one check for room.
  static_assert(static_cast<uint32_t>(PCRE2_UNSET) == kUnset);
  offsets_.insert(offsets_.end(), ovector, ovector + Stride());
  ++count_;
}

struct CompiledPattern::Code {
  CodePtr code;
  TranslatedPattern translated;
  bool ignoreCase = false;

  // The caller's groups of one match from the engine's: a group set in an earlier iteration
  // of a repeated group around it is unset, as ECMAScript resets it on every iteration.
  void CallerGroups(const PCRE2_SIZE* ovector, std::vector<PCRE2_SIZE>& engine, std::vector<std::size_t>& caller) const {
    const uint32_t groups = translated.engineGroupCount;
    engine.assign(ovector, ovector + 2 * (std::size_t{groups} + 1));
    for (uint32_t e = 1; e <= groups; ++e) {
      const uint32_t start = translated.iterationStartOf[e];
      if (start == 0 || engine[2 * e] == PCRE2_UNSET) continue;
      if (engine[2 * start] == PCRE2_UNSET || engine[2 * e] < engine[2 * start]) {
        engine[2 * e] = PCRE2_UNSET;
        engine[2 * e + 1] = PCRE2_UNSET;
      }
    }
    caller.assign(2 * (translated.groupNumbers.size() + 1), PCRE2_UNSET);
    caller[0] = engine[0];
    caller[1] = engine[1];
    for (std::size_t k = 0; k < translated.groupNumbers.size(); ++k) {
      caller[2 * k + 2] = engine[2 * translated.groupNumbers[k]];
      caller[2 * k + 3] = engine[2 * translated.groupNumbers[k] + 1];
    }
  }
};

CompiledPattern::CompiledPattern(std::unique_ptr<Code> code) : code_(std::move(code)) {}
CompiledPattern::~CompiledPattern() = default;

uint32_t CompiledPattern::GroupCount() const { return static_cast<uint32_t>(code_->translated.groupNumbers.size()); }

std::unique_ptr<const CompiledPattern> CompiledPattern::Compile(std::u16string_view pattern, PatternFlags flags) {
  auto code = std::make_unique<Code>();
  code->translated = TranslatePattern(pattern, TranslationOptions{flags.multiline, false});
  code->ignoreCase = flags.ignoreCase;
  if (!code->translated.valid) return nullptr;
  code->code = CompileCode(code->translated.source, flags);
  if (!code->code) return nullptr;
  uint32_t engineGroups = 0;
  pcre2_pattern_info(code->code.get(), PCRE2_INFO_CAPTURECOUNT, &engineGroups);
  if (engineGroups != code->translated.engineGroupCount) return nullptr;  // the translation misread the pattern
  return std::unique_ptr<const CompiledPattern>(new CompiledPattern(std::move(code)));
}

std::optional<MatchList> CompiledPattern::FindMatches(std::u16string_view text, bool global) const {
  MatchList matches(GroupCount());
  // Offsets are kept in 32 bits; a text beyond that is not searched.
  if (text.size() >= UINT32_MAX) return std::nullopt;
  const MatchDataPtr data(pcre2_match_data_create_from_pattern(code_->code.get(), nullptr));
  if (!data) return std::nullopt;
  SearchBudget budget(text.size());
  pcre2_match_context* const context = MatchResources::ForText(text.size(), &SearchCallout, &budget);
  if (!context) return std::nullopt;
  RequiredUnit<char16_t> required(code_->code.get(), code_->ignoreCase);
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  std::vector<PCRE2_SIZE> engineGroups;
  std::vector<std::size_t> callerGroups;
  std::size_t from = 0;
  while (from <= text.size() && required.MayMatchFrom(text, from)) {
    // The text is well-formed (see the header): the engine's own check would run on every
    // search, each over the rest of the text.
    const int rc = pcre2_match(code_->code.get(), subject, text.size(), from, PCRE2_NO_UTF_CHECK, data.get(), context);
    if (rc == PCRE2_ERROR_NOMATCH) break;
    if (rc <= 0) return std::nullopt;  // a limit reached, the budget spent, or no memory
    const std::size_t start = ovector[0];
    const std::size_t end = ovector[1];
    if (end < start) return std::nullopt;  // only \K in a lookaround does this, and \K is not in the language
    code_->CallerGroups(ovector, engineGroups, callerGroups);
    matches.Add(callerGroups.data());
    if (!global) break;
    from = end == start ? NextCharacter(text, end) : end;
  }
  return matches;
}

}  // namespace vesperin
