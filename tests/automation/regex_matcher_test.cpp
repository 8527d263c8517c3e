/*
 * Tests RegexMatcher, a wrapper over the regex class reached through the class registry. Create
 * makes a regex object with a pattern and options, Execute runs it and keeps the match collection,
 * and MatchText and SubMatchText read match i and group j counting from 1, giving "" outside the
 * range. Copy shares the objects, Destroy releases them, and a failed Create keeps the old count
 * but gives no readable matches. One test compares each read with what the class's late-bound
 * Item, Value and SubMatches members give, including the success record.
 */
#include "automation/regex_matcher.h"

#include <gtest/gtest.h>

#include "automation/late_bound.h"
#include "automation/regexp_class.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

TEST(RegexMatcher, OperationTableInItsFixedOrder) {
  // The names and order of the kRegexOperationCount entries are compared as a single array.
  const std::array<std::string_view, kRegexOperationCount> expected = {
      "Destroy", "Copy", "Create", "GetPattern", "Replace", "Execute",
      "MatchCount", "MatchText", "SubMatchText", "SubMatchCount"};
  EXPECT_EQ(RegexOperationTable(), expected);
}

TEST(RegexMatcher, OmittedOptionsIgnoreCaseAndFindEveryMatch) {
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Create("a(b)?"));
  EXPECT_EQ(matcher.GetPattern(), "a(b)?");
  // Case is ignored and every match is found, so "ab A" gives "ab" and "A"; the optional group
  // lets the lone "A" match.
  EXPECT_EQ(matcher.Execute("ab A"), 2);
  EXPECT_EQ(matcher.MatchCount(), 2);
  EXPECT_EQ(matcher.MatchText(1), "ab");
  EXPECT_EQ(matcher.MatchText(2), "A");
  EXPECT_EQ(matcher.SubMatchText(1, 1), "b");
  // Match 2 is "A" with no b, so its group 1 took no part and reads as "".
  EXPECT_EQ(matcher.SubMatchText(2, 1), "");
  // Counts the groups in the pattern rather than per match, so it stays 1 whatever matched.
  EXPECT_EQ(matcher.SubMatchCount(), 1);
  // Outside the matches and groups: the empty text.
  EXPECT_EQ(matcher.MatchText(0), "");
  EXPECT_EQ(matcher.MatchText(3), "");
  EXPECT_EQ(matcher.SubMatchText(1, 0), "");
  EXPECT_EQ(matcher.SubMatchText(1, 2), "");
  // With two matches and one group, valid indices are 1..2 for matches and 1 for groups; 0 and
  // anything beyond give "".
  EXPECT_EQ(matcher.SubMatchText(3, 1), "");
}

TEST(RegexMatcher, OmittedMultilineAnchorsPerLine) {
  RegexMatcher matcher;
  matcher.Create("^x$");
  // With multiline and ignore case on by default, "x" and "X" each fill a line between CR LF
  // breaks, so ^ and $ match around both.
  EXPECT_EQ(matcher.Execute("x\r\nX\r\ny"), 2);
}

TEST(RegexMatcher, ExplicitFalseOptionsStayFalse) {
  RegexMatcher matcher;
  // With every option false, only the first match is taken, case is kept, and ^ holds only at the
  // start, so "a A\na" gives 1.
  ASSERT_TRUE(matcher.Create("^a", false, false, false));
  EXPECT_EQ(matcher.Execute("a A\na"), 1);
  // Only the first option is given here; it keeps case, and the defaults still find every match,
  // giving 2 for "a A a".
  ASSERT_TRUE(matcher.Create("a", false));
  EXPECT_EQ(matcher.Execute("a A a"), 2);
  // The third option decides between the first match and all of them; set to false, "A a" gives
  // one match even though case is ignored.
  ASSERT_TRUE(matcher.Create("a", true, true, false));
  EXPECT_EQ(matcher.Execute("A a"), 1);
}

TEST(RegexMatcher, ExecuteWithoutAPatternObjectFindsNothing) {
  RegexMatcher matcher;
  // Without a Create there is no regex object, so every read gives the empty or zero result.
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
  // Swaps the registered factory for one that yields no object so that Create fails. It is
  // restored straight after, because the registry is shared by every later test.
  RegisterClass(kRegExpClassName, [] { return std::shared_ptr<Dispatch>(); });
  EXPECT_FALSE(matcher.Create("a"));
  RegisterClass(kRegExpClassName, CreateRegExpObject);
  // The count from the earlier Execute is still reported, but its matches can no longer be read.
  EXPECT_EQ(matcher.MatchCount(), 2);
  EXPECT_EQ(matcher.MatchText(1), "");
  EXPECT_EQ(matcher.Execute("a"), 0);
}

TEST(RegexMatcher, SecondCreateDropsThePreviousMatches) {
  RegexMatcher matcher;
  matcher.Create("a");
  ASSERT_EQ(matcher.Execute("aa"), 2);
  ASSERT_TRUE(matcher.Create("b"));
  // A successful Create clears the count and matches of the previous pattern.
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.MatchText(1), "");
  EXPECT_EQ(matcher.Execute("bab"), 2);
}

TEST(RegexMatcher, CopySharesTheObjectsAndOutlivesTheSource) {
  auto source = std::make_unique<RegexMatcher>();
  source->Create("(中)(文)?"_cp);
  ASSERT_EQ(source->Execute("中文 中"_cp), 2);
  // The copy refers to the same objects, so it keeps the matches after the source is destroyed and
  // freed.
  const std::unique_ptr<RegexMatcher> copy = source->Copy();
  EXPECT_EQ(copy->MatchCount(), 2);
  source->Destroy();
  source.reset();
  EXPECT_EQ(copy->MatchText(1), "中文"_cp);
  EXPECT_EQ(copy->SubMatchText(1, 2), "文"_cp);
  // Match 2 is a lone "中", so the optional second group took no part.
  EXPECT_EQ(copy->SubMatchText(2, 2), "");
  EXPECT_EQ(copy->SubMatchCount(), 2);
  EXPECT_EQ(copy->GetPattern(), "(中)(文)?"_cp);
}

// What the late-bound members of the class give for match i's group j (0: the whole match),
// read as RegexMatcher's own reads are documented: Item(i - 1), then Value or
// SubMatches.Item(j - 1); with the success of that last call.
std::pair<Text, bool> ReadThroughMembers(const AutomationObject& matches, int32_t i, int32_t j) {
  // Item counts from 0, so i - 1; the subtraction with 1.0 passes the index as a double.
  const AutomationObject match = GetObjectProperty(matches, "Item", {Variant(i - 1.0)});
  // For j = 0 the whole match comes from Value; otherwise group j is read as SubMatches item j -
  // 1.
  Text value = j == 0 ? GetTextProperty(match, "Value")
                      : VariantToText(GetVariantProperty(GetObjectProperty(match, "SubMatches"), "Item",
                                                         {Variant(j - 1.0)}));
  // The success of the last member read only, to be compared with the record RegexMatcher's own
  // read leaves.
  return {std::move(value), LastCallSucceeded()};
}

TEST(RegexMatcher, ReadsGiveWhatTheCollectionsMembersGive) {
  // Searched on bytes, on UTF-16; with a group that takes no part in a match.
  const struct {
    Text pattern;
    Text text;
  } cases[] = {
      {"(a)(.*?)(b)", "a中b ab x aab"_cp},
      {"(中)(文)?|(x)"_cp, "中文 x 中"_cp},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Create(c.pattern));
    // Both cases have at least two matches, as asserted below, so the loops cover several real
    // matches.
    const int32_t count = matcher.Execute(c.text);
    const int32_t groups = matcher.SubMatchCount();
    ASSERT_GT(count, 1);
    AutomationObject regExp;
    ASSERT_TRUE(CreateObject(regExp, kRegExpClassName));
    // All three options are set true to match what an omitted option gives in Create, as the tests
    // above show.
    for (const char* flag : {"IgnoreCase", "Multiline", "Global"}) SetProperty(regExp, flag, true);
    SetProperty(regExp, "Pattern", Variant(c.pattern));
    const AutomationObject matches = CallObjectMethod(regExp, "Execute", {c.text});
    ASSERT_EQ(GetNumberProperty(matches, "Count"), count);
    // The indices run from -1 to one past each end, so out-of-range reads are compared too,
    // including whether they fail.
    for (int32_t i = -1; i <= count + 1; ++i) {
      for (int32_t j = -1; j <= groups + 1; ++j) {
        SCOPED_TRACE(testing::Message() << "match " << i << ", group " << j);
        const auto [expected, expectedSuccess] = ReadThroughMembers(matches, i, j);
        const Text read = j == 0 ? matcher.MatchText(i) : matcher.SubMatchText(i, j);
        EXPECT_EQ(read, expected);
        // RegexMatcher's read must leave the same success record as the last member read did.
        EXPECT_EQ(LastCallSucceeded(), expectedSuccess);
      }
    }
  }
}

TEST(RegexMatcher, DestroyOfANewInstanceIsHarmless) {
  RegexMatcher matcher;
  // Destroy with nothing created is allowed, and the object stays usable afterwards.
  matcher.Destroy();
  EXPECT_EQ(matcher.MatchCount(), 0);
  EXPECT_EQ(matcher.Execute("a"), 0);
}

TEST(RegexMatcher, ReplaceUsesThePlatformSyntax) {
  RegexMatcher matcher;
  matcher.Create("(\\w+)@(\\w+)");
  // \w takes ASCII only, so "你@there" has no word character before "@" and is left as it is.
  EXPECT_EQ(matcher.Replace("me@here, 你@there"_cp, "$2/$1"), "here/me, 你@there"_cp);
}

// The two patterns of the harvester, with real CR, LF and TAB characters.
constexpr char kCellPattern[] = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"(.*?)\" target";
// The lazy first group stops at the first "," followed by a quote, and the second runs lazily to
// the next "profile" followed by a quote and a comma.
constexpr char kCommentPattern[] = "writebcmt(.*?),\"(.*?)profile\",";

TEST(RegexMatcher, HarvestPatternsFindTheirGroups) {
  // Fixed lengths make sure the CR, LF and TAB in the cell pattern are single characters rather
  // than escape sequences.
  ASSERT_EQ(std::string_view(kCellPattern).size(), 60u);
  ASSERT_EQ(std::string_view(kCommentPattern).size(), 30u);
  const Text page = "<table><tr><TD ALIGN=\"center\" valign=\"bottom\">\r\n\t<a href=\"/space/7\" target=\"_blank\">"
                    "七</a></td>\r\n<td align=\"center\" valign=\"bottom\">\n\t<a href=\"/space/8\" target=\"x\">"
                    "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"/空间/9\" target=\"x\">"
                    "<script>writebcmt(1,\"a\",\"/space/5/profile\",2);\r\n"
                    "writebcmt(2,\"/space/6/\r\nprofile\",3);</script>"_cp;
  RegexMatcher matcher;
  ASSERT_TRUE(matcher.Create(kCellPattern));
  // The upper-case first cell matches because case is ignored by default. The second has LF TAB
  // without CR and fails, and the third gives "/空间/9", so there are 2 matches.
  ASSERT_EQ(matcher.Execute(page), 2);
  EXPECT_EQ(matcher.SubMatchText(1, 1), "/space/7");
  EXPECT_EQ(matcher.SubMatchText(2, 1), "/空间/9"_cp);
  ASSERT_TRUE(matcher.Create(kCommentPattern));
  // The second writebcmt has CR LF before "profile", and the dot does not take LF, so only the
  // first one matches.
  ASSERT_EQ(matcher.Execute(page), 1);
  // The first group is as short as it can be, the second takes the rest up to "profile".
  EXPECT_EQ(matcher.SubMatchText(1, 1), "(1");
  EXPECT_EQ(matcher.SubMatchText(1, 2), "a\",\"/space/5/");
}

}  // namespace
}  // namespace vesperin
