// Owners of PCRE2's objects, and what a search needs besides the compiled code, for the code
// unit width of the file that includes this right after <pcre2.h>: the UTF-16 search
// (compiled_pattern.cpp, width 16) and the search on code-page bytes (byte_pattern.cpp, 8).
// Each of them gets its own copy of these definitions, for its width.
#pragma once

#ifndef PCRE2_CODE_UNIT_WIDTH
#error "define PCRE2_CODE_UNIT_WIDTH and include <pcre2.h> before this file"
#endif

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "automation/search_budget.h"

namespace vesperin {
namespace {

struct CodeFree { void operator()(pcre2_code* p) const { pcre2_code_free(p); } };
struct CompileContextFree { void operator()(pcre2_compile_context* p) const { pcre2_compile_context_free(p); } };
struct MatchContextFree { void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); } };
struct MatchDataFree { void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); } };
struct JitStackFree { void operator()(pcre2_jit_stack* p) const { pcre2_jit_stack_free(p); } };

using CodePtr = std::unique_ptr<pcre2_code, CodeFree>;
using CompileContextPtr = std::unique_ptr<pcre2_compile_context, CompileContextFree>;
using MatchContextPtr = std::unique_ptr<pcre2_match_context, MatchContextFree>;
using MatchDataPtr = std::unique_ptr<pcre2_match_data, MatchDataFree>;
using JitStackPtr = std::unique_ptr<pcre2_jit_stack, JitStackFree>;

// What a search needs besides the compiled code, one set per thread: the limits change with
// each text, and a JIT stack serves one search at a time. Without the JIT stack the
// engine's own small one serves.
//
// The limits turn a runaway attempt into a failed search instead of a hang. The match limit
// counts steps from one start position; a lazy "(.*?)" takes one step per character, so the
// limit grows with the text and a linear scan of a whole long text stays within it. The same
// number bounds the depth. What all attempts together may take is the search budget's
// (search_budget.h), asked through the callouts of the translated pattern.
struct MatchResources {
  static constexpr uint64_t kMatchLimitBase = 50'000'000;
  static constexpr uint64_t kMatchLimitStepsPerUnit = 4;
  static constexpr uint32_t kHeapLimitKiB = 256 * 1024;
  static constexpr std::size_t kJitStackStart = 32 * 1024;
  static constexpr std::size_t kJitStackMax = 256 * 1024 * 1024;  // reserved address space, filled on demand

  MatchContextPtr context;
  JitStackPtr jitStack;

  MatchResources()
      : context(pcre2_match_context_create(nullptr)),
        jitStack(pcre2_jit_stack_create(kJitStackStart, kJitStackMax, nullptr)) {
    if (!context) return;
    pcre2_set_heap_limit(context.get(), kHeapLimitKiB);
    if (jitStack) pcre2_jit_stack_assign(context.get(), nullptr, jitStack.get());
  }

  // This thread's context, with the limits for a text of `length` code units and the
  // callout that asks `budget` and checks the iterations of repeated groups. nullptr when
  // memory ran out: a search without its limits is not made.
  template <typename Callout>
  static pcre2_match_context* ForText(std::size_t length, Callout callout, void* budget) {
    thread_local MatchResources resources;
    const auto limit =
        static_cast<uint32_t>(std::min<uint64_t>(kMatchLimitBase + kMatchLimitStepsPerUnit * length, UINT32_MAX));
    if (!resources.context) return nullptr;
    pcre2_set_match_limit(resources.context.get(), limit);
    pcre2_set_depth_limit(resources.context.get(), limit);
    pcre2_set_callout(resources.context.get(), callout, budget);
    return resources.context.get();
  }
};

// The callout of translated patterns (pattern_translation.h), with the search's budget as
// data: the search fails once the budget is spent. After an iteration of a repeated group,
// named by the groups in the callout's text, the iteration fails when it took no characters
// and is not the first of a repetition that needs one.
//
// Before a back-reference inside a repeated group ("f,G,I1,I2..." and "s,G,I1,I2..."): G is
// the referenced group, I1... the groups holding where the iterations of the repeated groups
// around it started, innermost first. G's value is current when it lies after each of them:
// "f" lets the reference through only then, "s" (the empty branch) only otherwise.
inline int SearchCallout(pcre2_callout_block* block, void* budget) {
  if (static_cast<SearchBudget*>(budget)->Spent()) return PCRE2_ERROR_CALLOUT;
  if (block->callout_string == nullptr) return 0;  // the start of an attempt
  const auto start = [&](uint32_t group) {
    return group != 0 && group < block->capture_top ? block->offset_vector[2 * group] : PCRE2_UNSET;
  };
  const auto kind = static_cast<uint32_t>(block->callout_string[0]);
  if (kind == 'f' || kind == 's') {
    bool current = true;
    PCRE2_SIZE inner = PCRE2_UNSET;
    uint32_t number = 0;
    bool first = true;
    for (PCRE2_SIZE i = 2; i <= block->callout_string_length; ++i) {
      const uint32_t c = i < block->callout_string_length ? static_cast<uint32_t>(block->callout_string[i]) : ',';
      if (c != ',') {
        number = number * 10 + (c - '0');
        continue;
      }
      const PCRE2_SIZE at = start(number);
      if (at == PCRE2_UNSET || (!first && inner < at)) current = false;
      inner = at;
      first = false;
      number = 0;
    }
    return current == (kind == 'f') ? 0 : 1;
  }
  uint32_t groups[2] = {0, 0};
  std::size_t k = 0;
  for (PCRE2_SIZE i = 0; i < block->callout_string_length && k < 2; ++i) {
    const auto c = static_cast<uint32_t>(block->callout_string[i]);
    if (c == ',') {
      ++k;
    } else {
      groups[k] = groups[k] * 10 + (c - '0');
    }
  }
  const PCRE2_SIZE iterationStart = start(groups[0]);
  if (iterationStart == PCRE2_UNSET || block->current_position != iterationStart) return 0;
  if (start(groups[1]) == iterationStart) return 0;
  return 1;
}

// Whether the code unit that every match holds at or after its start (the engine's "last
// code unit") still occurs at or after a place in a text: no match can start past its last
// occurrence. The JIT looks for it only near each start: on a long text without it, a
// pattern like "(?:a|b)*c" would scan the rest of the text from every start.
template <typename Unit>
class RequiredUnit {
 public:
  // Nothing to look for when the pattern has no such unit or, ignoring case, when other
  // characters than the two ASCII cases of a letter could stand for it (k, s and beyond ASCII).
  RequiredUnit(const pcre2_code* code, bool ignoreCase) {
    uint32_t type = 0;
    uint32_t unit = 0;
    if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODETYPE, &type) != 0 || type != 1) return;
    if (pcre2_pattern_info(code, PCRE2_INFO_LASTCODEUNIT, &unit) != 0) return;
    const uint32_t lower = unit | 0x20;
    const bool letter = lower >= 'a' && lower <= 'z';
    if (ignoreCase && (unit >= 0x80 || lower == 'k' || lower == 's')) return;
    units_.push_back(static_cast<Unit>(unit));
    if (ignoreCase && letter) units_.push_back(static_cast<Unit>(unit ^ 0x20));
  }

  // False when no match can start at or after `from`.
  bool MayMatchFrom(std::basic_string_view<Unit> text, std::size_t from) {
    if (units_.empty()) return true;
    if (!searched_) {
      // The last occurrence of any of the units, found from the end of the text: usually at once.
      for (std::size_t at = text.size(); at > 0 && last_ == 0; --at) {
        for (const Unit unit : units_) {
          if (text[at - 1] == unit) last_ = at;
        }
      }
      searched_ = true;
    }
    return from < last_;
  }

 private:
  std::vector<Unit> units_;
  bool searched_ = false;
  std::size_t last_ = 0;  // one past the last occurrence; 0 when there is none
};

}  // namespace
}  // namespace vesperin
