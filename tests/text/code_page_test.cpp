#include "text/code_page.h"

#include <gtest/gtest.h>

namespace vesperin {
namespace {

using namespace literals;

TEST(CodePage, GbkTextsKeepTheirGbkBytes) {
  EXPECT_EQ("中文"_cp, "\xD6\xD0\xCE\xC4");
  EXPECT_EQ("已经采集了"_cp, "\xD2\xD1\xBE\xAD\xB2\xC9\xBC\xAF\xC1\xCB");
  EXPECT_EQ("ａ"_cp, "\xA3\xE1");
}

TEST(CodePage, EveryCharacterRoundTrips) {
  // Characters outside GBK take four bytes and are not lost.
  const std::string utf8 = "abc 中文 € 😀 ㄅ ©";
  EXPECT_EQ(ToUtf8(FromUtf8(utf8)), utf8);
  EXPECT_EQ(FromUtf16(ToUtf16(FromUtf8(utf8))), FromUtf8(utf8));
  EXPECT_EQ(ToUtf16("中😀"_cp), u"中😀");
  EXPECT_EQ(FromUtf8("😀").size(), 4u);
}

TEST(CodePage, InvalidInputBecomesReplacementNotLoss) {
  // A lone lead byte at the end, and a lead byte followed by a byte that cannot trail.
  EXPECT_EQ(ToUtf8("a\xD6"), "a\xEF\xBF\xBD");
  EXPECT_EQ(ToUtf8("\xFF" "b"), "\xEF\xBF\xBD" "b");
  // Invalid UTF-8 bytes become '?', the valid neighbours stay.
  EXPECT_EQ(FromUtf8("x\xC3y\xE4\xB8"), "x?y??");
  // A lone surrogate in UTF-16.
  EXPECT_EQ(FromUtf16(std::u16string{u'a', char16_t{0xD800}, u'b'}), "a?b");
  EXPECT_EQ(ToUtf16("\x81"), std::u16string(1, char16_t{0xFFFD}));
}

TEST(CodePage, AsciiAroundOtherCharactersConvertsAtEveryPlace) {
  // A character outside ASCII, or a bad byte, before, inside and after runs of ASCII of
  // every length around a word of eight.
  for (std::size_t before = 0; before <= 17; ++before) {
    for (const char* other : {"中", "😀", "\xC3"}) {
      const std::string ascii(before, 'a');
      const std::string utf8 = ascii + other + ascii;
      SCOPED_TRACE(utf8);
      const Text converted = FromUtf8(utf8);
      if (std::string_view(other) == "\xC3") {
        EXPECT_EQ(converted, ascii + "?" + ascii);
      } else {
        EXPECT_EQ(ToUtf8(converted), utf8);
        EXPECT_EQ(converted.size(), utf8.size() - std::string_view(other).size() + (other[0] == '\xE4' ? 2 : 4));
      }
      EXPECT_EQ(FromUtf8(ascii), ascii);
      EXPECT_EQ(ToUtf8(ascii), ascii);
    }
  }
  // The invalid bytes of the code page are not ASCII either.
  EXPECT_EQ(ToUtf8("abcdefgh\xFF"), "abcdefgh\xEF\xBF\xBD");
}

TEST(CodePage, LargeTextConvertsWholly) {
  Text big;
  for (int i = 0; i < 100000; ++i) big += "中a";
  EXPECT_EQ(ToUtf16(big).size(), 200000u);
  EXPECT_EQ(FromUtf8(ToUtf8(big)), big);
}

}  // namespace
}  // namespace vesperin
