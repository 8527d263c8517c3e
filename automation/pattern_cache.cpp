/*
 * Keeps up to kKeptPatterns compiled patterns per thread, keyed by the pattern text and its
 * ignoreCase and multiline flags, most recently used first. A hit rotates its entry to the front.
 * A miss compiles the pattern, stores the result over the last entry once the list is full, and
 * rotates it to the front.
 */
#include "automation/pattern_cache.h"

#include <algorithm>
#include <vector>

#include "text/code_page.h"

namespace vesperin {
namespace {

constexpr std::size_t kKeptPatterns = 16;

struct CacheEntry {
  Text pattern;
  PatternFlags flags;
  std::shared_ptr<const CompiledRegex> compiled;  // nullptr: the pattern does not compile

  bool Matches(TextView otherPattern, PatternFlags otherFlags) const {
    return flags.ignoreCase == otherFlags.ignoreCase && flags.multiline == otherFlags.multiline &&
           pattern == otherPattern;
  }
};

}  // namespace

std::shared_ptr<const CompiledRegex> CompileCached(TextView pattern, PatternFlags flags) {
  // Most recently used first.
  thread_local std::vector<CacheEntry> entries;
  const auto found = std::find_if(entries.begin(), entries.end(),
                                  [&](const CacheEntry& entry) { return entry.Matches(pattern, flags); });
  if (found != entries.end()) {
    // Moves the hit to the front and keeps the order of the others.
    std::rotate(entries.begin(), found, found + 1);
    return entries.front().compiled;
  }
  std::shared_ptr<const CompiledRegex> compiled;
  // A pattern that fails to compile is cached too, as nullptr, so it is not compiled again.
  if (auto utf16 = CompiledPattern::Compile(ToUtf16(pattern), flags)) {
    auto bytes = BytePattern::Compile(pattern, flags);
    compiled = std::make_shared<const CompiledRegex>(CompiledRegex{std::move(utf16), std::move(bytes)});
  }
  if (entries.size() < kKeptPatterns) entries.emplace_back();
  entries.back() = CacheEntry{Text(pattern), flags, compiled};  // the least recently used goes
  std::rotate(entries.begin(), entries.end() - 1, entries.end());
  return compiled;
}

}  // namespace vesperin
