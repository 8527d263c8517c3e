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
// each text, and a JIT stack serves one search at a time. Either may be missing when memory
// ran out; the engine's defaults then apply.
//
// The limits turn a runaway pattern into "no further match" instead of a hang. The match
// limit counts steps from one start position; a lazy "(.*?)" takes one step per character,
// so the limit grows with the text and a linear scan of a whole long text stays within it.
// The same number bounds the depth.
struct MatchResources {
  static constexpr uint64_t kMatchLimitBase = 10'000'000;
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

  // This thread's context, with the limits for a text of `length` code units.
  static pcre2_match_context* ForText(std::size_t length) {
    thread_local MatchResources resources;
    const auto limit =
        static_cast<uint32_t>(std::min<uint64_t>(kMatchLimitBase + kMatchLimitStepsPerUnit * length, UINT32_MAX));
    if (resources.context) {
      pcre2_set_match_limit(resources.context.get(), limit);
      pcre2_set_depth_limit(resources.context.get(), limit);
    }
    return resources.context.get();
  }
};

}  // namespace
}  // namespace vesperin
