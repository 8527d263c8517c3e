#include "app/address_lists.h"

#include <gtest/gtest.h>

#include <vector>

namespace vesperin {
namespace {

std::vector<Text> Members(const TextList& list) { return {list.begin(), list.end()}; }

TEST(SplitLines, CutsOnlyAtCrLf) {
  struct {
    Text text;
    std::vector<Text> members;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"\r\na", {"", "a"}},
      {"\r\n", {""}},
      {"a\r\n\r\n", {"a", ""}},
      {"a\rb\nc", {"a\rb\nc"}},  // lone CR and LF are text
      {"\r\r\n", {"\r"}},
      // 0x8D 0x0D is one two-byte character: its second byte does not start a break.
      {"x\x8D\r\ny", {"x\x8D\r\ny"}},
      {"x\x8D\r\r\ny", {"x\x8D\r", "y"}},
      {"z\x81", {"z\x81"}},  // a lead byte at the very end stays
  };
  for (const auto& c : cases) EXPECT_EQ(Members(SplitLines(c.text)), c.members) << c.text;
}

TEST(JoinLines, PutsCrLfBetweenNeighboursOnly) {
  TextList list;
  EXPECT_EQ(JoinLines(list), "");
  list.Append("a");
  list.Append("");
  list.Append("b");
  EXPECT_EQ(JoinLines(list), "a\r\n\r\nb");
  EXPECT_EQ(JoinLines(SplitLines("a\r\nb\r\n")), "a\r\nb");  // one trailing break is lost
}

// The first line as a step removes it from the box: with its CR LF, where a character begins.
TEST(FirstLineWithBreak, IsTheFirstLineAndItsBreak) {
  struct {
    Text text;
    Text expected;
  } cases[] = {
      {"x\r\ny\r\n", "x\r\n"},
      {"x", "x"},
      {"", ""},
      {"\r\n\r\ny", "\r\n"},
      {"x\ny\r\nz", "x\ny\r\n"},           // a lone LF is text
      {"\xD5\r\n\r\n", "\xD5\r\n\r\n"},  // a two-byte character's second byte is no CR
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FirstLineWithBreak(c.text), c.expected) << c.text;
    const TextList lines = SplitLines(c.text);
    if (lines.Count() > 0) {
      EXPECT_EQ(SplitLines(c.expected).Item(1), lines.Item(1));
    }
  }
}

TEST(TextList, RemoveAtIgnoresOutOfRange) {
  TextList list;
  list.Append("a");
  list.Append("b");
  list.RemoveAt(0);
  list.RemoveAt(3);
  EXPECT_EQ(list.Count(), 2);
  list.RemoveAt(1);
  ASSERT_EQ(list.Count(), 1);
  EXPECT_EQ(list.Item(1), "b");
}

}  // namespace
}  // namespace vesperin
