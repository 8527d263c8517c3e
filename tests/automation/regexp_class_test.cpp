/*
 * Tests the regex class created as "VBScript.RegExp", entirely through late-bound calls. It covers
 * the Pattern, IgnoreCase, Global and Multiline properties, the Execute, Test and Replace methods,
 * and the match collection with Item, Count, Value, FirstIndex, Length and SubMatches.
 * Parameterized tables check match semantics against ECMAScript rules, replacement syntax, group
 * resets and back-references, and calls that must fail as a whole. NewRegExp builds an object from
 * a pattern and Flags, while Execute and MatchesWithGroups turn a search into comparable values in
 * UTF-8, with positions and lengths in UTF-16 units.
 */
#include "automation/regexp_class.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/late_bound.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

// The field order sets the meaning of the constants below, so kGlobal{false, true, false} means
// Global alone.
struct Flags {
  bool ignoreCase = false;
  bool global = false;
  bool multiline = false;
};
constexpr Flags kGlobal{false, true, false};
constexpr Flags kGlobalIgnoreCase{true, true, false};
constexpr Flags kGlobalMultiline{false, true, true};
constexpr Flags kFirstOnly{false, false, false};

// Each write is checked with EXPECT, so a failed write is reported and the object is still
// returned.
AutomationObject NewRegExp(std::string_view patternUtf8, Flags flags) {
  AutomationObject regExp;
  EXPECT_TRUE(CreateObject(regExp, "VBScript.RegExp"));
  EXPECT_TRUE(SetProperty(regExp, "Pattern", FromUtf8(patternUtf8)));
  EXPECT_TRUE(SetProperty(regExp, "IgnoreCase", flags.ignoreCase));
  EXPECT_TRUE(SetProperty(regExp, "Global", flags.global));
  EXPECT_TRUE(SetProperty(regExp, "Multiline", flags.multiline));
  return regExp;
}

// A match as the match object reports it; value in UTF-8 for readable failures.
struct Found {
  std::string value;
  int first;
  int length;
  bool operator==(const Found&) const = default;
};

// Found by GoogleTest through argument-dependent lookup, so a failure prints a match as
// "value"@first+length.
void PrintTo(const Found& f, std::ostream* os) { *os << '"' << f.value << "\"@" << f.first << "+" << f.length; }

// Item counts from 0, and Count is read once as a double, which the int loop compares against.
std::vector<Found> Execute(const AutomationObject& regExp, std::string_view subjectUtf8) {
  const AutomationObject matches = CallObjectMethod(regExp, "Execute", {FromUtf8(subjectUtf8)});
  EXPECT_TRUE(LastCallSucceeded());
  std::vector<Found> found;
  const double count = GetNumberProperty(matches, "Count");
  for (int i = 0; i < count; ++i) {
    const AutomationObject match = GetObjectProperty(matches, "Item", {Variant(static_cast<double>(i))});
    // FirstIndex and Length are in UTF-16 units, so in "😀b" the b is at 2.
    found.push_back({ToUtf8(GetTextProperty(match, "Value")), static_cast<int>(GetNumberProperty(match, "FirstIndex")),
                     static_cast<int>(GetNumberProperty(match, "Length"))});
  }
  return found;
}

// Whole match of length n in UTF-16 units at first.
Found F(std::string value, int first, int length) { return {std::move(value), first, length}; }
// The length is derived in UTF-16 units, so "中文中文" gives 4 and "😀" gives 2.
Found F(std::string value, int first) {
  const int length = static_cast<int>(ToUtf16(FromUtf8(value)).size());
  return {std::move(value), first, length};
}

// "abab..." of n bytes.
std::string RepeatedAb(std::size_t n) {
  // Grows two bytes at a time, so an odd n gives n + 1 bytes; the even sizes used here come out
  // exact.
  std::string text;
  text.reserve(n);
  while (text.size() < n) text += "ab";
  return text;
}

struct SemanticsCase {
  const char* name;
  const char* pattern;
  Flags flags;
  std::string subject;
  std::vector<Found> expected;
};

class PatternSemantics : public ::testing::TestWithParam<SemanticsCase> {};

// Each case builds a fresh object, so no state carries over from one case to the next.
TEST_P(PatternSemantics, MatchesAsEcmaScriptDoes) {
  const SemanticsCase& c = GetParam();
  EXPECT_EQ(Execute(NewRegExp(c.pattern, c.flags), c.subject), c.expected);
}

// After an empty match, the search moves on by one character. For example, "x*" on "ab" finds
// empty matches at 0, 1 and 2, and on "a😀b" at 0, 1, 3 and 4, stepping over both units of the
// pair. Each case's name becomes its test name, so names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Table, PatternSemantics,
    ::testing::Values(
        SemanticsCase{"lazy", "a.*?b", kGlobal, "aXbYb", {F("aXb", 0)}},
        SemanticsCase{"greedy", "a.*b", kGlobal, "aXbYb", {F("aXbYb", 0)}},
        SemanticsCase{"lookahead", R"(\w+(?=!))", kGlobal, "hi! yo", {F("hi", 0)}},
        SemanticsCase{"negative_lookahead", "foo(?!bar)", kGlobal, "foobar foobaz", {F("foo", 7)}},
        SemanticsCase{"backreference", R"((\w)\1)", kGlobal, "aabcc", {F("aa", 0), F("cc", 3)}},
        SemanticsCase{"unset_backreference_matches_empty", R"((a)?\1b)", kGlobal, "b", {F("b", 0)}},
        SemanticsCase{"word_boundary", R"(\bcat\b)", kGlobal, "cat concat cat.", {F("cat", 0), F("cat", 11)}},
        SemanticsCase{"digits_are_ascii_only", R"(\d+)", kGlobal, "ab12 ３4", {F("12", 2), F("4", 6)}},
        SemanticsCase{"word_characters_are_ascii_only", R"(\w+)", kGlobal, "中文abc_1", {F("abc_1", 2)}},
        SemanticsCase{"blanks", R"(a\sb)", kGlobal, "a b a\tb a\vb a中b", {F("a b", 0), F("a\tb", 4), F("a\vb", 8)}},
        SemanticsCase{"v_escape_is_vertical_tab_only", R"(a\vb)", kGlobal, "a\nb a\vb", {F("a\vb", 4)}},
        SemanticsCase{"case_folds_around_chinese", "ABC中文", kGlobalIgnoreCase, "xabc中文y", {F("abc中文", 1)}},
        SemanticsCase{"case_folds_full_width", "ａ+", kGlobalIgnoreCase, "ＡａＡ", {F("ＡａＡ", 0)}},
        SemanticsCase{"case_kept_without_ignore_case", "ABC中文", kGlobal, "abc中文", {}},
        SemanticsCase{"dot_takes_cr_not_lf", "a.b", kGlobal, "a\rb a\nb", {F("a\rb", 0)}},
        SemanticsCase{"caret_per_line_with_multiline", "^b", kGlobalMultiline, "a\nb\r\nb", {F("b", 2), F("b", 5)}},
        SemanticsCase{"caret_at_start_only_otherwise", "^b", kGlobal, "a\nb", {}},
        SemanticsCase{"caret_after_cr_with_multiline", "^", kGlobalMultiline, "a\rb", {F("", 0), F("", 2)}},
        SemanticsCase{"dollar_before_cr_with_multiline", "a$", kGlobalMultiline, "a\r\na", {F("a", 0), F("a", 3)}},
        SemanticsCase{"dollar_at_very_end_only_otherwise", "a$", kGlobal, "a\n", {}},
        SemanticsCase{"empty_matches_advance", "x*", kGlobal, "ab", {F("", 0), F("", 1), F("", 2)}},
        SemanticsCase{"empty_match_steps_over_surrogate_pair", "x*", kGlobal, "a😀b",
                      {F("", 0), F("", 1), F("", 3), F("", 4)}},
        SemanticsCase{"lazy_empty_never_retried_longer", "a*?", kGlobal, "aa", {F("", 0), F("", 1), F("", 2)}},
        SemanticsCase{"match_after_empty_match", "a|", kGlobal, "ba", {F("", 0), F("a", 1), F("", 2)}},
        SemanticsCase{"unicode_escape", R"(\u4E2D)", kGlobal, "文中", {F("中", 1)}},
        SemanticsCase{"hex_escape", R"(\x41\x4)", kGlobal, "Ax4", {F("Ax4", 0)}},
        SemanticsCase{"negated_empty_class_takes_anything", "a[^]b", kGlobal, "a\nb", {F("a\nb", 0)}},
        SemanticsCase{"empty_class_takes_nothing", "a[]", kGlobal, "a", {}},
        SemanticsCase{"bracket_in_class_is_plain", "[[:alpha:]]", kGlobal, "p]", {F("p]", 0)}},
        SemanticsCase{"escaped_plain_letters", R"(\q\h\K)", kGlobal, "qhK", {F("qhK", 0)}},
        SemanticsCase{"first_match_only_without_global", R"(\d)", kFirstOnly, "1 2 3", {F("1", 0)}},
        SemanticsCase{"chinese_value_and_first_index", "(中文)+", kGlobal, "ab中文中文cd", {F("中文中文", 2, 4)}},
        SemanticsCase{"four_byte_character_counts_two_units", "b", kGlobal, "😀b", {F("b", 2)}},
        // Patterns searched on bytes where they allow it (byte_path_test.cpp), on UTF-16 otherwise.
        SemanticsCase{"counted_dot_over_chinese", ".{2}", kGlobal, "中文字", {F("中文", 0)}},
        SemanticsCase{"word_boundary_next_to_chinese", R"(\bab)", kGlobal, "中ab 文ab", {F("ab", 1), F("ab", 5)}},
        SemanticsCase{"dot_run_over_chinese_positions", "a(.*?)b", kGlobal, "😀中a文😀b", {F("a文😀b", 3)}}),
    [](const ::testing::TestParamInfo<SemanticsCase>& p) { return p.param.name; });

struct ReplaceCase {
  const char* name;
  const char* pattern;
  Flags flags;
  std::string source;
  std::string replacement;
  std::string expected;
};

class ReplaceSyntax : public ::testing::TestWithParam<ReplaceCase> {};

// The source and replacement are converted from UTF-8, and the result is converted back for the
// comparison.
TEST_P(ReplaceSyntax, ExpandsAsEcmaScriptDoes) {
  const ReplaceCase& c = GetParam();
  const AutomationObject regExp = NewRegExp(c.pattern, c.flags);
  EXPECT_EQ(ToUtf8(CallTextMethod(regExp, "Replace", {FromUtf8(c.source), FromUtf8(c.replacement)})), c.expected);
  EXPECT_TRUE(LastCallSucceeded());
}

// "$10" with one group falls back to $1 followed by "0", giving "ab0c". "$01" is group 1, so b is
// replaced by b. With ten groups, "$10$1" gives "ja". Group numbers the pattern lacks, and $0,
// stay as written.
INSTANTIATE_TEST_SUITE_P(
    Table, ReplaceSyntax,
    ::testing::Values(ReplaceCase{"groups", R"((\w+)\s(\w+))", kGlobal, "John Smith", "$2, $1", "Smith, John"},
                      ReplaceCase{"whole_match", "b", kGlobal, "abcb", "[$&]", "a[b]c[b]"},
                      ReplaceCase{"before", "b", kGlobal, "abc", "[$`]", "a[a]c"},
                      ReplaceCase{"after", "b", kGlobal, "abc", "[$']", "a[c]c"},
                      ReplaceCase{"dollar", "b", kGlobal, "abc", "$$", "a$c"},
                      ReplaceCase{"lone_dollar_at_end", "b", kGlobal, "abc", "$", "a$c"},
                      ReplaceCase{"group_beyond_pattern_stays", "(b)", kGlobal, "abc", "$2", "a$2c"},
                      ReplaceCase{"dollar_zero_stays", "(b)", kGlobal, "abc", "$0", "a$0c"},
                      ReplaceCase{"two_digits_fall_back_to_one", "(b)", kGlobal, "abc", "$10", "ab0c"},
                      ReplaceCase{"two_digit_form", "(b)", kGlobal, "abc", "$01", "abc"},
                      ReplaceCase{"group_ten", "(a)(b)(c)(d)(e)(f)(g)(h)(i)(j)", kGlobal, "abcdefghij", "$10$1", "ja"},
                      ReplaceCase{"unset_group_is_empty", "(x)?b", kGlobal, "abc", "[$1]", "a[]c"},
                      ReplaceCase{"first_only_without_global", "b", kFirstOnly, "abab", "X", "aXab"},
                      ReplaceCase{"empty_matches", "x*", kGlobal, "abc", "-", "-a-b-c-"},
                      ReplaceCase{"chinese", "中", kGlobal, "中文中", "汉$&", "汉中文汉中"},
                      ReplaceCase{"nothing_matches", "z", kGlobal, "中文", "x", "中文"}),
    [](const ::testing::TestParamInfo<ReplaceCase>& p) { return p.param.name; });

TEST(RegExpClass, MembersStartEmptyAndTakeConvertedWrites) {
  AutomationObject regExp;
  ASSERT_TRUE(CreateObject(regExp, "VBScript.RegExp"));
  // The pattern starts as "" and each flag as 0.
  EXPECT_EQ(GetTextProperty(regExp, "pattern"), "");
  for (const char* flag : {"IgnoreCase", "Global", "Multiline"}) {
    SCOPED_TRACE(flag);
    EXPECT_EQ(GetNumberProperty(regExp, flag), 0);
    // "True" converts to a boolean and reads back as -1.
    EXPECT_TRUE(SetProperty(regExp, flag, "True"));
    EXPECT_EQ(GetNumberProperty(regExp, flag), -1);
    // A text that is no boolean fails the write, and the flag keeps -1.
    EXPECT_FALSE(SetProperty(regExp, flag, "perhaps"));
    EXPECT_EQ(GetNumberProperty(regExp, flag), -1);
  }
  // An integer written to the pattern is converted to the text "12".
  EXPECT_TRUE(SetProperty(regExp, "PATTERN", Variant(int32_t{12})));
  EXPECT_EQ(GetTextProperty(regExp, "Pattern"), "12");
  // An object has no text form, so the write fails.
  EXPECT_FALSE(SetProperty(regExp, "Pattern", Variant(regExp)));
  // Execute is a method and NoSuchMember is unknown, so neither can be written.
  EXPECT_FALSE(SetProperty(regExp, "Execute", "x"));
  EXPECT_FALSE(SetProperty(regExp, "NoSuchMember", "x"));
}

TEST(RegExpClass, TestFindsAndANewPatternIsUsed) {
  const AutomationObject regExp = NewRegExp("b", kFirstOnly);
  EXPECT_TRUE(CallBoolMethod(regExp, "Test", {"abc"}));
  EXPECT_FALSE(CallBoolMethod(regExp, "test", {"xyz"}));
  // A new pattern is used by the next Test, and a change of IgnoreCase is also taken up.
  SetProperty(regExp, "Pattern", "y");
  EXPECT_TRUE(CallBoolMethod(regExp, "Test", {"xyz"}));
  SetProperty(regExp, "Pattern", "Y");
  EXPECT_FALSE(CallBoolMethod(regExp, "Test", {"xyz"}));
  SetProperty(regExp, "IgnoreCase", true);
  EXPECT_TRUE(CallBoolMethod(regExp, "Test", {"xyz"}));
}

TEST(RegExpClass, MethodsWantTheirArguments) {
  const AutomationObject regExp = NewRegExp("b", kGlobal);
  // Execute without a subject fails.
  CallObjectMethod(regExp, "Execute");
  EXPECT_FALSE(LastCallSucceeded());
  // Replace given one argument fails.
  CallTextMethod(regExp, "Replace", {"abc"});
  EXPECT_FALSE(LastCallSucceeded());
  // An object as the subject fails.
  CallObjectMethod(regExp, "Execute", {Variant(regExp)});
  EXPECT_FALSE(LastCallSucceeded());
  // A read with arguments calls the method.
  EXPECT_EQ(GetNumberProperty(GetObjectProperty(regExp, "Execute", {"abcb"}), "Count"), 2);
}

// Every match with its groups: "value" or "-" for a group that took no part, in UTF-8.
std::vector<std::string> MatchesWithGroups(const AutomationObject& regExp, std::string_view subjectUtf8) {
  // Each line is "value@FirstIndex" followed by its groups. Groups are read from SubMatches in
  // order, and Count is re-read on each pass of the inner loop.
  const AutomationObject matches = CallObjectMethod(regExp, "Execute", {FromUtf8(subjectUtf8)});
  EXPECT_TRUE(LastCallSucceeded());
  std::vector<std::string> found;
  const double count = GetNumberProperty(matches, "Count");
  for (int i = 0; i < count; ++i) {
    const AutomationObject match = GetObjectProperty(matches, "Item", {Variant(static_cast<double>(i))});
    std::string line = ToUtf8(GetTextProperty(match, "Value")) + "@" +
                       std::to_string(static_cast<int>(GetNumberProperty(match, "FirstIndex")));
    const AutomationObject groups = GetObjectProperty(match, "SubMatches");
    for (int j = 0; j < GetNumberProperty(groups, "Count"); ++j) {
      const Variant group = GetVariantProperty(groups, "Item", {Variant(static_cast<double>(j))});
      // An empty variant means the group took no part and is written as "-". A group that matched
      // the empty text gives "" and is written as "\"\"".
      line += group.IsEmpty() ? std::string(" -") : " \"" + ToUtf8(VariantToText(group)) + "\"";
    }
    found.push_back(line);
  }
  return found;
}

struct GroupsCase {
  const char* name;
  const char* pattern;
  Flags flags;
  std::string subject;
  std::vector<std::string> expected;  // as MatchesWithGroups gives them
};

class EcmaScriptRules : public ::testing::TestWithParam<GroupsCase> {};

// Each case builds a fresh object, so no state carries over between cases.
TEST_P(EcmaScriptRules, MatchesAndGroupsAsEcmaScriptGivesThem) {
  const GroupsCase& c = GetParam();
  EXPECT_EQ(MatchesWithGroups(NewRegExp(c.pattern, c.flags), c.subject), c.expected);
}

// In "(a(b)?)+" on "aba", the second iteration takes "a" alone and resets the inner group, so
// group 2 is "-". In "(a*)*b" on "aab", a further iteration that matches empty fails, so the group
// keeps "aa". In "(a*)+b" on "b", the first iteration is required, so its empty match is kept as
// "".
INSTANTIATE_TEST_SUITE_P(
    Table, EcmaScriptRules,
    ::testing::Values(
        // Groups inside a repeated group are reset on every iteration.
        GroupsCase{"inner_group_reset_per_iteration", "(a(b)?)+", kFirstOnly, "aba", {"aba@0 \"a\" -"}},
        GroupsCase{"inner_group_of_a_lazy_repetition", "(?:(x)|(y))+?z", kFirstOnly, "xyz", {"xyz@0 - \"y\""}},
        GroupsCase{"nested_repetitions_reset_inside_out", "((a)|(b))+", kFirstOnly, "ab", {"ab@0 \"b\" - \"b\""}},
        GroupsCase{"group_kept_from_the_last_iteration", "(?:(a)|b)*(?:c)", kFirstOnly, "abac", {"abac@0 \"a\""}},
        // An iteration beyond the minimum that matches the empty text fails.
        GroupsCase{"empty_iteration_fails_and_keeps_the_last", "(a*)*b", kFirstOnly, "aab", {"aab@0 \"aa\""}},
        GroupsCase{"empty_alternative_is_passed_over", "(?:|a)*", kFirstOnly, "aa", {"aa@0"}},
        GroupsCase{"empty_assertion_alternative", "(?:\\B| )*.", kFirstOnly, " \t", {" \t@0"}},
        GroupsCase{"optional_empty_group_takes_no_part", "(\\B)?", kFirstOnly, "", {"@0 -"}},
        GroupsCase{"required_empty_iteration_is_kept", "(a*)+b", kFirstOnly, "b", {"b@0 \"\""}},
        GroupsCase{"counted_repetition_of_an_empty_group", "(?:(a)|()){1,3}x", kFirstOnly, "aax",
                   {"aax@0 \"a\" -"}},
        // Multiline anchors: after a final LF, and at U+2028 and U+2029.
        GroupsCase{"caret_after_a_final_line_feed", "^", kGlobalMultiline, "a\n", {"@0", "@2"}},
        GroupsCase{"caret_after_line_separator", "^b", kGlobalMultiline, "a\u2028b", {"b@2"}},
        GroupsCase{"dollar_before_paragraph_separator", "a$", kGlobalMultiline, "a\u2029a", {"a@0", "a@2"}},
        GroupsCase{"separators_are_not_lines_otherwise", "^b", kGlobal, "a\u2028b", {}},
        // Numbered back-references still name the caller's group beside hidden ones.
        GroupsCase{"backreference_after_a_repeated_group", "(?:(a)|b)*(c)\\2", kFirstOnly, "abcc",
                   {"abcc@0 - \"c\""}},
        // A back-reference to a group reset in this iteration matches the empty text.
        GroupsCase{"backreference_to_a_group_of_an_earlier_iteration", "(?:(a)|b\\1)+", kFirstOnly, "aba",
                   {"aba@0 \"a\""}},
        GroupsCase{"named_backreference_to_an_earlier_iteration", "(?:(?<n>a)|(b)\\k<n>)+", kFirstOnly, "abab",
                   {"abab@0 - \"b\""}},
        GroupsCase{"backreference_within_the_same_iteration", "(?:(a)(?:b\\1)?)+", kFirstOnly, "abaa",
                   {"abaa@0 \"a\""}},
        GroupsCase{"octal_escape_where_no_group", "\\101\\8", kFirstOnly, "A8", {"A8@0"}},
        // Case folding adds the pairs of Unicode's simple folding.
        GroupsCase{"kelvin_sign", "k", kGlobalIgnoreCase, "K\u212A", {"K@0", "\u212A@1"}},
        GroupsCase{"long_s", "s", kGlobalIgnoreCase, "\u017F", {"\u017F@0"}},
        GroupsCase{"capital_sharp_s", "ß", kGlobalIgnoreCase, "\u1E9E", {"\u1E9E@0"}},
        GroupsCase{"angstrom_sign", "å", kGlobalIgnoreCase, "\u212B", {"\u212B@0"}},
        GroupsCase{"ohm_sign", "ω", kGlobalIgnoreCase, "\u2126", {"\u2126@0"}},
        // A character outside the Basic Multilingual Plane is one character.
        GroupsCase{"dot_takes_a_whole_pair", "^.$", kFirstOnly, "😀", {"😀@0"}},
        GroupsCase{"quantifier_repeats_a_whole_pair", "^😀{2}$", kFirstOnly, "😀😀", {"😀😀@0"}},
        GroupsCase{"class_holds_a_whole_pair", "[😀]+", kFirstOnly, "a😀😀", {"😀😀@1"}}),
    [](const ::testing::TestParamInfo<GroupsCase>& p) { return p.param.name; });

// A call that cannot give the right result fails and yields the empty value, never a part.
struct FailedCallCase {
  const char* name;
  std::string pattern;
  Flags flags;
  std::string subject;
  // Whether the Pattern write itself succeeds; the pattern reads back either way.
  bool compiles;  // whether writing the pattern succeeds
  // Only true where Test succeeds because its first match comes before the search fails.
  bool firstMatchFound = false;  // Test looks no further than a first match
};

// Wraps "a" in depth pairs of parentheses; for example, Nested(3) is "(((a)))".
std::string Nested(int depth) { return std::string(depth, '(') + "a" + std::string(depth, ')'); }

class FailedCalls : public ::testing::TestWithParam<FailedCallCase> {};

TEST_P(FailedCalls, ExecuteTestAndReplaceFail) {
  const FailedCallCase& c = GetParam();
  AutomationObject regExp;
  ASSERT_TRUE(CreateObject(regExp, "VBScript.RegExp"));
  // IgnoreCase is not written, so it keeps its default of false.
  SetProperty(regExp, "Global", c.flags.global);
  SetProperty(regExp, "Multiline", c.flags.multiline);
  EXPECT_EQ(SetProperty(regExp, "Pattern", c.pattern), c.compiles);
  EXPECT_EQ(LastCallSucceeded(), c.compiles);
  // A pattern that fails to compile is still kept, so it reads back as written.
  EXPECT_EQ(GetTextProperty(regExp, "Pattern"), c.pattern);  // kept, so that it reads back
  const AutomationObject matches = CallObjectMethod(regExp, "Execute", {c.subject});
  EXPECT_FALSE(LastCallSucceeded());
  // A failed Execute gives an empty handle, never a partial collection.
  EXPECT_TRUE(matches.IsEmpty());
  EXPECT_EQ(CallBoolMethod(regExp, "Test", {c.subject}), c.firstMatchFound);
  EXPECT_EQ(LastCallSucceeded(), c.firstMatchFound);
  // Replace fails with "", never a partly replaced text.
  EXPECT_EQ(CallTextMethod(regExp, "Replace", {c.subject, "x"}), "");
  EXPECT_FALSE(LastCallSucceeded());
  // The object stays usable.
  ASSERT_TRUE(SetProperty(regExp, "Pattern", "a"));
  CallObjectMethod(regExp, "Execute", {c.subject});
  EXPECT_TRUE(LastCallSucceeded());
}

// In "limit_reached_after_a_match", the line "aaa" matches before the 30-letter line fails, so
// Execute fails as a whole while Test succeeds. In the quadratic cases, RepeatedAb(1 << 20) holds
// 2^19 letters a, and each attempt scans to the LF without finding c.
INSTANTIATE_TEST_SUITE_P(
    Table, FailedCalls,
    ::testing::Values(
        FailedCallCase{"unclosed_group", "(", kGlobal, "a(b", false},
        FailedCallCase{"reversed_count", "a{2,1}", kGlobal, "a(b", false},
        FailedCallCase{"reversed_range", "[b-a]", kGlobal, "a(b", false},
        FailedCallCase{"lone_backslash", "\\", kGlobal, "a(b", false},
        // What PCRE2 alone reads after "(?" is no ECMAScript: inline options, callouts, comments.
        FailedCallCase{"inline_options", "(?i)a", kGlobal, "A", false},
        FailedCallCase{"callout", "(?C1)a", kGlobal, "a", false},
        FailedCallCase{"comment_group", "a(?#x)", kGlobal, "a", false},
        FailedCallCase{"groups_nested_too_deep", Nested(1000), kGlobal, "a", false},
        FailedCallCase{"compiled_pattern_too_large", std::string(70000, 'a'), kGlobal, "a", false},
        FailedCallCase{"nested_repetition_runs_away", "^(a+)+$", kGlobal, std::string(30, 'a') + "!", true},
        FailedCallCase{"repeated_alternation_runs_away", "(a|aa)+$", kGlobal, std::string(60, 'a') + "!", true},
        // A global search that reaches a limit after a first match fails as a whole.
        FailedCallCase{"limit_reached_after_a_match", "^(a+)+$", kGlobalMultiline,
                       "aaa\n" + std::string(30, 'a') + "!", true, true},
        // Each attempt scans to the line end and there is an attempt at every "a": past
        // the time budget, on bytes and on UTF-16.
        FailedCallCase{"quadratic_search_on_bytes", "a.*c", kGlobal, RepeatedAb(1 << 20) + "\nc", true},
        FailedCallCase{"quadratic_search_on_utf16", "a[^\\n]*c", kGlobal, RepeatedAb(1 << 20) + "\nc", true},
        // The same with a lazy run, which the bytes match without the engine.
        FailedCallCase{"quadratic_lazy_search_on_bytes", "a(.*?)c", kGlobal, RepeatedAb(1 << 20) + "\nc", true}),
    [](const ::testing::TestParamInfo<FailedCallCase>& p) { return p.param.name; });

// A call of a member that is no method reads the property, or writes it with one argument.
TEST(RegExpClass, CallsOfPropertiesReadAndWriteThem) {
  AutomationObject regExp;
  ASSERT_TRUE(CreateObject(regExp, "VBScript.RegExp"));
  // A one-argument call on a property writes it.
  CallMethod(regExp, "Pattern", {"ab"});
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(GetTextProperty(regExp, "Pattern"), "ab");
  // A call with no arguments reads it, and the member name may be in any case.
  EXPECT_EQ(CallTextMethod(regExp, "pattern"), "ab");
  CallMethod(regExp, "Global", {true});
  EXPECT_TRUE(CallBoolMethod(regExp, "GLOBAL"));
  // With Global written through a call, "ab" is found twice in "abab".
  EXPECT_EQ(GetNumberProperty(CallObjectMethod(regExp, "Execute", {"abab"}), "Count"), 2);
  // A pattern that does not compile is a failed write here too; two arguments are no write.
  CallMethod(regExp, "Pattern", {"("});
  EXPECT_FALSE(LastCallSucceeded());
  // A pattern that does not compile fails here, and so does a call with two arguments on a
  // property.
  CallMethod(regExp, "Pattern", {"a", "b"});
  EXPECT_FALSE(LastCallSucceeded());
  // An unknown member fails when called too.
  CallMethod(regExp, "NoSuchMember", {"a"});
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(RegExpClass, GroupsNestedAsDeepAsTheEngineAllowsWork) {
  // 250 levels of nesting compile and match, while 1000 fail, as in the FailedCalls table.
  EXPECT_EQ(Execute(NewRegExp(Nested(250), kGlobal), "a"), std::vector<Found>{F("a", 0)});
}

TEST(RegExpClass, ManyOptionalLettersBeforeAsManyLettersAreFound) {
  std::string pattern;
  for (int i = 0; i < 24; ++i) pattern += "a?";
  const std::string subject(24, 'a');
  // The only match has every a? take nothing, leaving all 24 letters for the required a's, so the
  // result is one match of the whole subject at 0.
  EXPECT_EQ(Execute(NewRegExp(pattern + subject, kGlobal), subject), std::vector<Found>{F(subject, 0)});
}

// A long text without the character every match needs is searched in linear time.
TEST(RegExpClass, TextsWithoutARequiredCharacterAreSearchedQuickly) {
  // Contains 2^20 bytes of "ab" and no c, so none of the patterns below can match it.
  const std::string text = RepeatedAb(1 << 20);
  for (const char* pattern : {"(?:a|b)*c", "a.*c", "A.*C"}) {
    SCOPED_TRACE(pattern);
    // Each pattern needs a c, or a C with case ignored, so the text gives no match.
    EXPECT_EQ(Execute(NewRegExp(pattern, kGlobalIgnoreCase), text), std::vector<Found>{});
    // With "c" appended, each pattern gives exactly one match.
    EXPECT_EQ(Execute(NewRegExp(pattern, kGlobalIgnoreCase), text + "c").size(), 1u);
  }
}

// The index is truncated: 1.9 gives item 1 ("2"), -0.5 gives item 0 ("1"), and the text "1"
// converts to 1. The indices 3 and -1, the text "x", and 1e300 all fail.
TEST(MatchCollection, ItemsCountFromZeroAndTakeTruncatedNumbers) {
  const AutomationObject matches = CallObjectMethod(NewRegExp(R"(\d)", kGlobal), "Execute", {"1 2 3"});
  ASSERT_EQ(GetNumberProperty(matches, "count"), 3);
  const struct {
    Variant index;
    const char* value;  // nullptr: the read fails
  } cases[] = {
      {Variant(0.0), "1"}, {Variant(1.9), "2"}, {Variant(int32_t{2}), "3"}, {Variant("1"), "2"}, {Variant(-0.5), "1"},
      {Variant(3.0), nullptr}, {Variant(-1.0), nullptr}, {Variant("x"), nullptr}, {Variant(1e300), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(VariantToText(c.index));
    const AutomationObject match = GetObjectProperty(matches, "Item", {c.index});
    EXPECT_EQ(LastCallSucceeded(), c.value != nullptr);
    // After a failed read the handle is empty, so reading Value gives "".
    EXPECT_EQ(GetTextProperty(match, "Value"), c.value ? c.value : "");
  }
  GetObjectProperty(matches, "Item");
  // Item with no index also fails.
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(MatchCollection, GroupsThatTookNoPartAreEmptyValues) {
  const AutomationObject matches = CallObjectMethod(NewRegExp("(a)|(b)", kGlobal), "Execute", {"ab"});
  // The second match is "b", so in "(a)|(b)" group 1 took no part.
  const AutomationObject second = GetObjectProperty(matches, "Item", {Variant(1.0)});
  const AutomationObject groups = GetObjectProperty(second, "SubMatches");
  EXPECT_EQ(GetNumberProperty(groups, "Count"), 2);
  const Variant unset = GetVariantProperty(groups, "Item", {Variant(0.0)});
  EXPECT_TRUE(LastCallSucceeded());
  // The read succeeds but gives the empty value rather than "".
  EXPECT_TRUE(unset.IsEmpty());
  EXPECT_EQ(GetTextProperty(groups, "Item", {Variant(1.0)}), "b");
  GetVariantProperty(groups, "Item", {Variant(2.0)});
  // The groups count from 0, so index 2 is past the two groups and fails.
  EXPECT_FALSE(LastCallSucceeded());
  GetTextProperty(second, "NoSuchMember");
  // A match object fails on an unknown member.
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(MatchCollection, OutlivesTheRegExpAndLaterExecutions) {
  AutomationObject regExp = NewRegExp("(中)(.)", kGlobal);
  const AutomationObject first = CallObjectMethod(regExp, "Execute", {"中文"_cp});
  CallObjectMethod(regExp, "Execute", {"中国"_cp});
  // Clearing the handle drops the regex object; the first collection must still read afterwards.
  regExp.Clear();
  const AutomationObject groups = GetObjectProperty(GetObjectProperty(first, "Item", {Variant(0.0)}), "SubMatches");
  // Item 1 of the first match's groups is "文" from the first text, so the later Execute did not
  // change this collection.
  EXPECT_EQ(GetTextProperty(groups, "Item", {Variant(1.0)}), "文"_cp);
}

// Match and group objects of many matches, read in any order, one after another or all held
// at once, each keep their own match; a match object held on its own keeps the results alive.
TEST(MatchCollection, ObjectsOfManyMatchesKeepTheirOwnMatch) {
  std::string text;
  constexpr int kMatches = 1000;
  // The text runs "<0><1>...<999>", one match per number.
  for (int i = 0; i < kMatches; ++i) text += "<" + std::to_string(i) + ">";
  AutomationObject matches = CallObjectMethod(NewRegExp("<(\\d+)>", kGlobal), "Execute", {text});
  ASSERT_EQ(GetNumberProperty(matches, "Count"), kMatches);
  std::vector<AutomationObject> held;
  // The items are read out of order.
  for (const int i : {999, 0, 255, 256, 511, 512, 257, 998, 1}) {
    SCOPED_TRACE(i);
    const AutomationObject match = GetObjectProperty(matches, "Item", {Variant(static_cast<double>(i))});
    const AutomationObject groups = GetObjectProperty(match, "SubMatches");
    EXPECT_EQ(GetTextProperty(groups, "Item", {Variant(0.0)}), std::to_string(i));
    // The text is ASCII, so the byte offset from find equals the UTF-16 FirstIndex.
    EXPECT_EQ(GetNumberProperty(match, "FirstIndex"), static_cast<double>(text.find("<" + std::to_string(i) + ">")));
    held.push_back(match);
  }
  // Clearing the collection handle leaves the held match objects readable.
  matches.Clear();
  EXPECT_EQ(GetTextProperty(held.front(), "Value"), "<999>");
  EXPECT_EQ(GetTextProperty(held.back(), "Value"), "<1>");
  // held[3] is the match for 256, and its groups object alone keeps the results readable after
  // every match is released.
  const AutomationObject groups = GetObjectProperty(held[3], "SubMatches");
  held.clear();
  EXPECT_EQ(GetTextProperty(groups, "Item", {Variant(0.0)}), "256");
}

}  // namespace
}  // namespace vesperin
