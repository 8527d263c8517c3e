/*
 * Checks the code-page text helpers against exact edge cases. FindText runs through a
 * parameterized table of FindCase rows driven by FindTextTest, and the other helpers run through
 * plain tests. The cases pin down 1-based results, how `start` is clamped, that matches fall only
 * on character starts, and that case folding touches only single-byte ASCII letters. Literals with
 * _cp are converted from UTF-8 at run time, so every expectation is written in the code page.
 */
#include "text/text_helpers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

// One row of the FindText table: `name` labels the generated test, `start` is passed through
// unchanged, and `expected` is a 1-based byte position or -1.
struct FindCase {
  const char* name;
  Text text;
  Text needle;
  int32_t start;
  bool ignoreCase;
  int32_t expected;
};

class FindTextTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(FindTextTest, FindsAtCharacterStarts) {
  const FindCase& c = GetParam();
  EXPECT_EQ(FindText(c.text, c.needle, c.start, c.ignoreCase), c.expected);
}

// "中" is D6 D0 in the code page, "文" is CE C4: their second bytes are never a place.
INSTANTIATE_TEST_SUITE_P(
    Cases, FindTextTest,
    ::testing::Values(
        FindCase{"EmptyNeedle", "abc", "", 1, false, 1},
        FindCase{"EmptyNeedleLaterStartStillOne", "abc", "", 3, false, 1},
        FindCase{"EmptyNeedleNothingLeft", "abc", "", 4, false, -1},
        FindCase{"EmptyNeedleEmptyText", "", "", 1, false, -1},
        FindCase{"CaseSensitiveMiss", "http://x/ERROR", "error", 1, false, -1},
        FindCase{"IgnoreCaseHit", "http://x/ERROR", "error", 1, true, 10},
        FindCase{"StartCountsFromWholeText", "abcabc", "abc", 2, false, 4},
        FindCase{"StartZeroOrNegativeIsOne", "abc", "a", -5, false, 1},
        FindCase{"NeverInsideTwoByteCharacter", "\xD6\xD0" "\xD0", "\xD0", 1, false, 3},
        FindCase{"SecondByteAloneNotFound", "\xD6\xD0\xCE\xC4", "\xD0", 1, false, -1},
        FindCase{"ChineseNeedle", "a\xD6\xD0\xCE\xC4" "b", "\xCE\xC4", 1, false, 4},
        FindCase{"NeedleLongerThanRest", "ab", "abc", 1, false, -1},
        FindCase{"IgnoreCaseOnlyAsciiLetters", "\xC1", "\xE1", 1, true, -1},
        FindCase{"LeadByteLastEndsSearch", "x\xD6", "y", 1, false, -1},
        // 0x81 0x41 is one character whose second byte reads as 'A' alone: it never folds.
        FindCase{"IgnoreCaseLeavesSecondByteAlone", "\x81\x41", "\x81\x61", 1, true, -1},
        FindCase{"IgnoreCaseSecondByteExact", "x\x81\x41Y", "\x81\x41y", 1, true, 2},
        FindCase{"IgnoreCaseSingleByteAfterTwoByte", "\x81\x41" "A", "\x81\x41" "a", 1, true, 1}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(TextHelpers, CompareTextIsBytewiseUnsigned) {
  // An empty view and an empty literal compare equal.
  EXPECT_EQ(CompareText({}, ""), 0);
  EXPECT_EQ(CompareText("abc", "abc"), 0);
  EXPECT_LT(CompareText("abc", "abd"), 0);
  EXPECT_GT(CompareText("\x80", "a"), 0);  // taken unsigned
  // All shared bytes match, so length decides and the shorter text sorts first.
  EXPECT_LT(CompareText("ab", "abc"), 0);
  // Case is not folded: 'A' (0x41) is below 'a' (0x61).
  EXPECT_NE(CompareText("ABC", "abc"), 0);
}

TEST(TextHelpers, ToLowerCaseLeavesTwoByteCharactersAlone) {
  // 0x81 0x41 is one two-byte character whose second byte reads as 'A' alone.
  Text mixed = "中ABC"_cp + "\x81\x41" + "文Z"_cp;
  // ToLowerCase skips the byte after each byte of 0x80 or more, so the 0x41 after 0x81 stays 'A'
  // while the 'Z' at the end still becomes 'z'.
  EXPECT_EQ(ToLowerCase(mixed), "中abc"_cp + "\x81\x41" + "文z"_cp);
}

TEST(TextHelpers, TextToNumberFoldsFullWidthAndReadsLikeC) {
  struct {
    Text text;
    double number;
    // Integer reading takes no fraction or exponent, so "-2.5e2x" gives -2, and out-of-range
    // values saturate at the int32 bounds; "inf" and "0x10" yield no number beyond a leading 0.
    int32_t integer;
  } cases[] = {
      {"３"_cp, 3, 3},
      {"１２"_cp, 12, 12},
      {" 12abc", 12, 12},
      {"abc", 0, 0},
      {"2.5", 2.5, 2},
      {"-2.5e2x", -250, -2},
      {"　－７"_cp, -7, -7},  // ideographic space, full-width minus
      {"+.5", 0.5, 0},
      {".", 0, 0},
      {"1e", 1, 1},
      {"0x10", 0, 0},
      {"inf", 0, 0},
      {"99999999999", 99999999999.0, 2147483647},
      {"-99999999999", -99999999999.0, -2147483647 - 1},
      {"", 0, 0},
  };
  // Each row checks both readers; ToUtf8 makes a failing row's text readable in the log.
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(TextToNumber(c.text), c.number) << ToUtf8(c.text);
    EXPECT_EQ(TextToInteger(c.text), c.integer) << ToUtf8(c.text);
  }
}

TEST(TextHelpers, NumbersToText) {
  EXPECT_EQ(IntegerToText(0), "0");
  EXPECT_EQ(IntegerToText(-42), "-42");
  // The lowest int32 prints whole, sign included.
  EXPECT_EQ(IntegerToText(-2147483647 - 1), "-2147483648");
  EXPECT_EQ(RealToText(4), "4");
  // Thirteen significant digits round the sum's binary error away.
  EXPECT_EQ(RealToText(0.1 + 0.2), "0.3");
  EXPECT_EQ(RealToText(101), "101");
  // Twenty-one digits exceed the precision, so the general format switches to an exponent.
  EXPECT_EQ(RealToText(1e20), "1e+20");
  EXPECT_EQ(RealToText(2.5), "2.5");
  EXPECT_EQ(BoolToText(true), "真"_cp);
  EXPECT_EQ(BoolToText(false), "假"_cp);
}

TEST(TextHelpers, RealEqualsWithinOneTenMillionth) {
  EXPECT_TRUE(RealEquals(2, 2.00000005));
  // A difference of 1e-6 is ten times the tolerance.
  EXPECT_FALSE(RealEquals(2, 2.000001));
  // A difference at the bound itself, up to the rounding of 2 + 1e-7, still counts as equal.
  EXPECT_TRUE(RealEquals(2, 2 + 1e-7));
  EXPECT_TRUE(RealEquals(-3, -3));
}

TEST(TextHelpers, ConcatText) {
  EXPECT_EQ(ConcatText({"已经采集了"_cp, IntegerToText(4), "个地址"_cp}), "已经采集了4个地址"_cp);
  // No parts give an empty text.
  EXPECT_EQ(ConcatText({}), "");
}

}  // namespace
}  // namespace vesperin
