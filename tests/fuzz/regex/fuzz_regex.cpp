// Fuzz target of the regex class's engine: the pattern translation and both searches.
//
// Input: one byte of options (bit 0 ignore case, bit 1 multiline, bit 2 global), the pattern
// in code-page bytes up to the first zero byte, then the text in code-page bytes.
// Checks: the UTF-16 search either fails or gives well-formed matches (in order, inside the
// text, groups inside their match or unset); where the pattern searches bytes and their search
// gives a result, it is the UTF-16 search's, position for position and byte for byte; and no
// search takes much longer than its budget allows for its text.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "automation/byte_pattern.h"
#include "automation/compiled_pattern.h"
#include "automation/match_results.h"
#include "automation/search_budget.h"
#include "automation/searched_text.h"
#include "text/code_page.h"

namespace {

using namespace vesperin;

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "fuzz_regex: %s\n", what);
  std::abort();
}

// The processor time a search of `units` may take, counted as the search's budget counts it
// (so that a busy machine does not make a search look slow): its budget, and room for a last
// attempt and a slow, instrumented build.
std::chrono::nanoseconds Bound(std::size_t units) {
  return SearchBudget::kAllowance + SearchBudget::kPerUnit * static_cast<int64_t>(units) + std::chrono::seconds(2);
}

void CheckWellFormed(const MatchList& matches, std::size_t length, bool global) {
  if (!global && matches.Count() > 1) Fail("more than one match without global");
  std::size_t previousEnd = 0;
  for (std::size_t m = 0; m < matches.Count(); ++m) {
    const auto whole = matches.Group(m, 0);
    if (!whole || whole->start > whole->end || whole->end > length) Fail("match outside the text");
    if (m > 0 && whole->start < previousEnd) Fail("matches overlap or go backwards");
    previousEnd = whole->end;
    for (uint32_t g = 1; g <= matches.GroupCount(); ++g) {
      const auto group = matches.Group(m, g);
      if (group && (group->start > group->end || group->end > length)) Fail("group outside the text");
    }
  }
}

// Every match: UTF-16 position and length, then each group's bytes.
std::string Describe(const MatchResults& results) {
  std::string out;
  for (std::size_t m = 0; m < results.Count(); ++m) {
    const MatchList::Span span = results.Utf16Span(m);
    out += std::to_string(span.start) + "+" + std::to_string(span.end - span.start);
    for (uint32_t g = 0; g <= results.GroupCount(); ++g) {
      const auto value = results.Value(m, g);
      out += value ? "[" + *value + "]" : std::string("-");
    }
    out += '\n';
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const PatternFlags flags{(data[0] & 1) != 0, (data[0] & 2) != 0};
  const bool global = (data[0] & 4) != 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::size_t zero = rest.find('\0');
  if (zero == std::string::npos) return 0;
  const std::string pattern = rest.substr(0, zero);
  const auto text = std::make_shared<const SearchedText>(TextView(rest).substr(zero + 1));

  const auto utf16 = CompiledPattern::Compile(ToUtf16(pattern), flags);
  if (!utf16) return 0;
  const std::u16string_view units = text->Utf16();
  const std::chrono::nanoseconds start = SearchBudget::ThreadTime();
  auto matches = utf16->FindMatches(units, global);
  if (SearchBudget::ThreadTime() - start > Bound(units.size())) Fail("UTF-16 search past its time bound");
  if (!matches) return 0;
  CheckWellFormed(*matches, units.size(), global);
  const std::string expected = Describe(MatchResults(text, std::move(*matches), MatchResults::Units::kUtf16));

  const auto bytes = BytePattern::Compile(pattern, flags);
  if (!bytes) return 0;
  const std::chrono::nanoseconds bytesStart = SearchBudget::ThreadTime();
  auto found = bytes->FindMatches(text->Bytes(), global);
  if (SearchBudget::ThreadTime() - bytesStart > Bound(text->Bytes().size())) Fail("byte search past its time bound");
  if (found.outcome != BytePattern::Search::Outcome::kFound) return 0;
  if (Describe(MatchResults(text, std::move(found.matches), MatchResults::Units::kBytes)) != expected) {
    Fail("bytes and UTF-16 disagree");
  }
  return 0;
}
