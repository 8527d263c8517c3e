#include "automation/regex_matcher.h"

#include <gtest/gtest.h>

#include "automation/late_bound.h"
#include "automation/regexp_class.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

TEST(RegexMatcher, OperationTableInItsFixedOrder) {
  const std::array<std::string_view, kRegexOperationCount> expected = {
      "Destroy", "Copy", "Create", "GetPattern", "Replace", "Execute",
      "MatchCount", "MatchText", "SubMatchText", "SubMatchCount"};
  EXPECT_EQ(RegexOperationTable(), expected);
}

TEST(RegexMatcher, OmittedOptionsIgnoreCaseAndFindEveryMatch) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Create("a(b)?"));
  EXPECT_EQ(matcher.GetPattern(), "a(b)?");
  EXPECT_EQ(matcher.Execute("ab A"), 2);
  EXPECT_EQ(matcher.MatchCount(), 2);
  EXPECT_EQ(matcher.MatchText(1), "ab");
  EXPECT_EQ(matcher.MatchText(2), "A");
  EXPECT_EQ(matcher.SubMatchText(1, 1), "b");
  EXPECT_EQ(matcher.SubMatchText(2, 1), "");
  EXPECT_EQ(matcher.SubMatchCount(), 1);
  // Outside the matches and groups: the empty text.
  EXPECT_EQ(matcher.MatchText(0), "");
  EXPECT_EQ(matcher.MatchText(3), "");
  EXPECT_EQ(matcher.SubMatchText(1, 0), "");
  EXPECT_EQ(matcher.SubMatchText(1, 2), "");
  EXPECT_EQ(matcher.SubMatchText(3, 1), "");
}

TEST(RegexMatcher, OmittedMultilineAnchorsPerLine) {
  RegexMatcher matcher;
  matcher.Create("^x$");
  EXPECT_EQ(matcher.Execute("x\r\nX\r\ny"), 2);
}

TEST(RegexMatcher, ExplicitFalseOptionsStayFalse) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Create("^a", false, false, false));
  EXPECT_EQ(matcher.Execute("a A\na"), 1);
  ASSERT_TRUE(matcher.Create("a", false));
  EXPECT_EQ(matcher.Execute("a A a"), 2);
  ASSERT_TRUE(matcher.Create("a", true, true, false));
  EXPECT_EQ(matcher.Execute("A a"), 1);
}

TEST(RegexMatcher, ExecuteWithoutAPatternObjectFindsNothing) {
  RegexMatcher matcher;
  EXPECT_EQ(matcher.Execute("abc"), 0);
  EXPECT_EQ(matcher.MatchText(1), "");
  EXPECT_EQ(matcher.SubMatchCount(), 0);
  EXPECT_EQ(matcher.GetPattern(), "");
  EXPECT_EQ(matcher.Replace("abc", "x"), "");
}

TEST(RegexMatcher, FailedCreateKeepsTheCountAndFindsNothing) {
  RegexMatcher matcher;
  matcher.Create("b");
  ASSERT_EQ(matcher.Execute("b b"), 2);
  RegisterClass(kRegExpClassName, [] { return std::shared_ptr<Dispatch>(); });
  EXPECT_FALSE(matcher.Create("a"));
  RegisterClass(kRegExpClassName, CreateRegExpObject);
  EXPECT_EQ(matcher.MatchCount(), 2);
  EXPECT_EQ(matcher.MatchText(1), "");
  EXPECT_EQ(matcher.Execute("a"), 0);
}

TEST(RegexMatcher, SecondCreateDropsThePreviousMatches) {
  RegexMatcher matcher;
  matcher.Create("a");
  ASSERT_EQ(matcher.Execute("aa"), 2);
  ASSERT_TRUE(matcher.Create("b"));
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.MatchText(1), "");
  EXPECT_EQ(matcher.Execute("bab"), 2);
}

TEST(RegexMatcher, CopySharesTheObjectsAndOutlivesTheSource) {
  auto source = std::make_unique<RegexMatcher>();
  source->Create("(中)(文)?"_cp);
  ASSERT_EQ(source->Execute("中文 中"_cp), 2);
  const std::unique_ptr<RegexMatcher> copy = source->Copy();
  EXPECT_EQ(copy->MatchCount(), 2);
  source->Destroy();
  source.reset();
  EXPECT_EQ(copy->MatchText(1), "中文"_cp);
  EXPECT_EQ(copy->SubMatchText(1, 2), "文"_cp);
  EXPECT_EQ(copy->SubMatchText(2, 2), "");
  EXPECT_EQ(copy->SubMatchCount(), 2);
  EXPECT_EQ(copy->GetPattern(), "(中)(文)?"_cp);
}

TEST(RegexMatcher, DestroyOfANewInstanceIsHarmless) {
  RegexMatcher matcher;
  matcher.Destroy();
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.Execute("a"), 0);
}

TEST(RegexMatcher, ReplaceUsesThePlatformSyntax) {
  RegexMatcher matcher;
  matcher.Create("(\\w+)@(\\w+)");
  EXPECT_EQ(matcher.Replace("me@here, 你@there"_cp, "$2/$1"), "here/me, 你@there"_cp);
}

// The two patterns of the harvester, with real CR, LF and TAB characters.
constexpr char kCellPattern[] = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"(.*?)\" target";
constexpr char kCommentPattern[] = "writebcmt(.*?),\"(.*?)profile\",";

TEST(RegexMatcher, HarvestPatternsFindTheirGroups) {
  ASSERT_EQ(std::string_view(kCellPattern).size(), 60u);
  ASSERT_EQ(std::string_view(kCommentPattern).size(), 30u);
  const Text page = "<table><tr><TD ALIGN=\"center\" valign=\"bottom\">\r\n\t<a href=\"/space/7\" target=\"_blank\">"
                    "七</a></td>\r\n<td align=\"center\" valign=\"bottom\">\n\t<a href=\"/space/8\" target=\"x\">"
                    "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"/空间/9\" target=\"x\">"
                    "<script>writebcmt(1,\"a\",\"/space/5/profile\",2);\r\n"
                    "writebcmt(2,\"/space/6/\r\nprofile\",3);</script>"_cp;
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Create(kCellPattern));
  ASSERT_EQ(matcher.Execute(page), 2);
  EXPECT_EQ(matcher.SubMatchText(1, 1), "/space/7");
  EXPECT_EQ(matcher.SubMatchText(2, 1), "/空间/9"_cp);
  ASSERT_TRUE(matcher.Create(kCommentPattern));
  ASSERT_EQ(matcher.Execute(page), 1);
  // The first group is as short as it can be, the second takes the rest up to "profile".
  EXPECT_EQ(matcher.SubMatchText(1, 1), "(1");
  EXPECT_EQ(matcher.SubMatchText(1, 2), "a\",\"/space/5/");
}

}  // namespace
}  // namespace vesperin
