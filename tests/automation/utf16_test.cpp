/*
 * Checks that MakeWellFormed turns each lone surrogate, high or low, into U+FFFD and keeps a high
 * surrogate directly followed by a low one. Every case runs twice: on its own, and again after
 * 5,000 plain characters.
 */
#include "automation/utf16.h"

#include <gtest/gtest.h>

namespace vesperin {
namespace {

TEST(MakeWellFormed, ReplacesOnlySurrogatesOutsidePairs) {
  const char16_t high = 0xD83D;
  const char16_t low = 0xDE00;
  const struct {
    std::u16string in;
    std::u16string out;
  } cases[] = {
      {u"abc", u"abc"},
      {{u'a', high, low, u'b'}, {u'a', high, low, u'b'}},
      {{u'a', high, u'b'}, u"a\uFFFDb"},
      {{u'a', low, high}, u"a\uFFFD\uFFFD"},
      {{low, high, low}, {u'\uFFFD', high, low}},
  };
  for (const auto& c : cases) {
    std::u16string text = c.in;
    MakeWellFormed(text);
    EXPECT_EQ(text, c.out);
    // The same far into a long text, past the quick scan's blocks.
    std::u16string longText = std::u16string(5000, u'x') + c.in;
    MakeWellFormed(longText);
    EXPECT_EQ(longText, std::u16string(5000, u'x') + c.out);
  }
}

}  // namespace
}  // namespace vesperin
