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

CodePtr CompileCode(std::u16string_view pattern, PatternFlags flags) {
  const CompileContextPtr context(pcre2_compile_context_create(nullptr));
  if (!context) return nullptr;
  pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
  pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);
  uint32_t options = PCRE2_UTF | PCRE2_ALT_BSUX | PCRE2_ALLOW_EMPTY_CLASS | PCRE2_MATCH_UNSET_BACKREF |
                     PCRE2_NEVER_BACKSLASH_C;
  if (flags.ignoreCase) options |= PCRE2_CASELESS;
  options |= flags.multiline ? PCRE2_MULTILINE : PCRE2_DOLLAR_ENDONLY;
  const std::u16string source = TranslatePattern(pattern, flags.multiline);
  int error = 0;
  PCRE2_SIZE errorOffset = 0;
  CodePtr code(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(source.data()), source.size(), options, &error,
                             &errorOffset, context.get()));
  if (code) pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);  // without JIT the interpreter runs
  return code;
}

}  // namespace

std::optional<MatchList::Span> MatchList::Group(std::size_t match, uint32_t group) const {
  if (match >= Count() || group > groupCount_) return std::nullopt;
  const std::size_t at = match * Stride() + 2 * std::size_t{group};
  if (offsets_[at] == kUnset) return std::nullopt;
  return Span{offsets_[at], offsets_[at + 1]};
}

void MatchList::Add(const std::size_t* ovector) {
  for (std::size_t k = 0; k < Stride(); ++k) {
    offsets_.push_back(ovector[k] == PCRE2_UNSET ? kUnset : static_cast<uint32_t>(ovector[k]));
  }
}

struct CompiledPattern::Code {
  CodePtr code;
};

CompiledPattern::CompiledPattern(std::unique_ptr<Code> code, uint32_t groupCount)
    : code_(std::move(code)), groupCount_(groupCount) {}
CompiledPattern::~CompiledPattern() = default;

std::unique_ptr<const CompiledPattern> CompiledPattern::Compile(std::u16string_view pattern, PatternFlags flags) {
  auto code = std::make_unique<Code>();
  code->code = CompileCode(pattern, flags);
  if (!code->code) return nullptr;
  uint32_t groupCount = 0;
  pcre2_pattern_info(code->code.get(), PCRE2_INFO_CAPTURECOUNT, &groupCount);
  return std::unique_ptr<const CompiledPattern>(new CompiledPattern(std::move(code), groupCount));
}

MatchList CompiledPattern::FindMatches(std::u16string_view text, bool global) const {
  MatchList matches(groupCount_);
  // Offsets are kept in 32 bits; a text beyond that is not searched.
  if (text.size() >= UINT32_MAX) return matches;
  const MatchDataPtr data(pcre2_match_data_create_from_pattern(code_->code.get(), nullptr));
  if (!data) return matches;
  pcre2_match_context* const context = MatchResources::ForText(text.size());
  const auto subject = reinterpret_cast<PCRE2_SPTR>(text.data());
  const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
  std::size_t from = 0;
  while (from <= text.size()) {
    // The text is well-formed (see the header): the engine's own check would run on every
    // search, each over the rest of the text.
    const int rc = pcre2_match(code_->code.get(), subject, text.size(), from, PCRE2_NO_UTF_CHECK, data.get(), context);
    if (rc <= 0) break;  // no match, or a limit reached
    const std::size_t start = ovector[0];
    const std::size_t end = ovector[1];
    if (end < start) break;  // only \K in a lookaround does this, and \K is not in the language
    matches.Add(ovector);
    if (!global) break;
    from = end == start ? NextCharacter(text, end) : end;
  }
  return matches;
}

}  // namespace vesperin
