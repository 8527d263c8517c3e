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

TEST(RemoveLine, RemovesExactlyOneLineInRange) {
  struct {
    Text text;
    int32_t position;
    Text expected;
  } cases[] = {
      {"x\r\ny\r\n", 1, "y"},
      {"x", 1, ""},
      {"", 1, ""},
      {"x\r\n\r\ny", 1, "\r\ny"},
      {"x\r\ny\r\n", 2, "x"},
      {"x\r\ny\r\n", 0, "x\r\ny"},   // nothing removed, trailing break dropped
      {"x\r\ny\r\n", 3, "x\r\ny"},
      {"x\r\ny", -1, "x\r\ny"},
  };
  for (const auto& c : cases) EXPECT_EQ(RemoveLine(c.text, c.position), c.expected) << c.text << c.position;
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
