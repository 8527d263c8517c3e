/*
 * Tests CompileCached, which returns shared compiled code for a pattern and its PatternFlags. An
 * equal pattern with equal flags gives the same pointer, any difference gives another, and a
 * pattern that does not compile gives nullptr on each request. Code that has left the cache stays
 * usable through its holders' pointers. The compiled result holds a UTF-16 matcher and a byte
 * matcher, and the last test runs both from two threads at once.
 */
#include "automation/pattern_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace vesperin {
namespace {

TEST(PatternCache, SamePatternAndFlagsShareTheCompiledCode) {
  const auto first = CompileCached("a(b)", PatternFlags{true, true});
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(CompileCached("a(b)", PatternFlags{true, true}), first);
  // Each of the two flag fields is part of what makes two requests equal.
  EXPECT_NE(CompileCached("a(b)", PatternFlags{false, true}), first);
  EXPECT_NE(CompileCached("a(b)", PatternFlags{true, false}), first);
  // The pattern text is compared exactly, so a change of letter case gives separate compiled code.
  EXPECT_NE(CompileCached("a(B)", PatternFlags{true, true}), first);
  EXPECT_EQ(CompileCached("a(", PatternFlags{}), nullptr);
  // Asked twice, so that a second request for a bad pattern is seen to give nullptr as well.
  EXPECT_EQ(CompileCached("a(", PatternFlags{}), nullptr);
}

TEST(PatternCache, EvictedCodeLivesOnWithItsHolder) {
  const auto held = CompileCached("x+", PatternFlags{});
  // Forty other patterns are compiled in between; the expectations below require that this many
  // requests is enough to push "x+" out of the cache.
  for (int i = 0; i < 40; ++i) ASSERT_NE(CompileCached("y" + std::to_string(i), PatternFlags{}), nullptr);
  const auto again = CompileCached("x+", PatternFlags{});
  EXPECT_NE(again, held);  // compiled anew after it left the cache
  // The held pointer still searches after eviction: "axxb" has the single match "xx".
  EXPECT_EQ(held->utf16->FindMatches(u"axxb", true)->Count(), 1u);
  // Once compiled again, "x+" is cached, so the next request returns the new code.
  EXPECT_EQ(CompileCached("x+", PatternFlags{}), again);
}

TEST(PatternCache, SharedCodeSearchesOnSeveralThreadsAtOnce) {
  const auto compiled = CompileCached("<(.*?)>", PatternFlags{});
  ASSERT_NE(compiled->bytes, nullptr);
  std::u16string text;
  Text bytes;
  for (int i = 0; i < 2000; ++i) {
    // Each piece is "<", then i % 7 x's, then ">", then one non-ASCII character. That character is
    // one UTF-16 unit in text and a two-byte sequence in bytes.
    text += u"<" + std::u16string(i % 7, u'x') + u">中";
    bytes += "<" + std::string(i % 7, 'x') + ">\xD6\xD0";
  }
  const auto isRight = [](const std::optional<MatchList>& matches) {
    if (!matches || matches->Count() != 2000) return false;
    // Group 1 of the last match holds the x's of piece 1999, and 1999 % 7 = 4, so its span must be
    // 4 long in either form, since x is ASCII.
    const MatchList::Span last = *matches->Group(1999, 1);
    return last.end - last.start == 1999 % 7;
  };
  const auto search = [&] {
    int wrong = 0;
    for (int round = 0; round < 50; ++round) {
      if (!isRight(compiled->utf16->FindMatches(text, true))) ++wrong;
      const auto onBytes = compiled->bytes->FindMatches(bytes, true);
      // The byte search reports an outcome besides its matches, and only kFound with the right
      // matches counts as correct.
      if (onBytes.outcome != BytePattern::Search::Outcome::kFound || !isRight(onBytes.matches)) ++wrong;
    }
    return wrong;
  };
  int wrongOnThread = -1;
  std::thread other([&] { wrongOnThread = search(); });
  // Both threads run 50 rounds on the same compiled object at the same time, and neither may see a
  // single wrong result.
  const int wrongHere = search();
  other.join();
  EXPECT_EQ(wrongHere, 0);
  EXPECT_EQ(wrongOnThread, 0);
}

}  // namespace
}  // namespace vesperin
