// The search on code-page bytes against the search on UTF-16: same matches, groups, values
// and UTF-16 positions, or else no result from the bytes (the UTF-16 search then counts).
#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>

#include "automation/byte_pattern.h"
#include "automation/byte_pattern_source.h"
#include "automation/code_page_characters.h"
#include "automation/compiled_pattern.h"
#include "automation/match_results.h"
#include "automation/regex_matcher.h"
#include "automation/searched_text.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

// The first field turns on case folding and the second turns on multiline anchors, as the four
// combinations below are named.
constexpr PatternFlags kPlain{false, false};
constexpr PatternFlags kIgnoreCase{true, false};
constexpr PatternFlags kMultiline{false, true};
constexpr PatternFlags kHarvest{true, true};  // RegexMatcher's omitted options

// One lazy group sits between a literal prefix holding CR, LF and tab and the literal " target.
// With case folding, SourceForBytes takes it as one lazy run followed by " target.
constexpr char kCellPattern[] = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"(.*?)\" target";
// The parenthesis after writebcmt opens a group, not a literal. On
// writebcmt(1,"访客","/space/2/profile", group 1 is "(1" and group 2 is 访客","/space/2/, as the
// RegexMatcher test checks.
constexpr char kCommentPattern[] = "writebcmt(.*?),\"(.*?)profile\",";

// Every match as position and length in UTF-16 units, then each group's value in hex bytes.
std::string Describe(const MatchResults& results) {
  // Describe writes one line per match, so counting newlines gives the match count. Group 0 is the
  // whole match, and hex keeps code-page bytes and control characters exact in the comparison.
  std::string out;
  for (std::size_t m = 0; m < results.Count(); ++m) {
    // Spans are read in UTF-16 units for byte and UTF-16 results alike, so the two searches are
    // compared on one scale.
    const MatchList::Span span = results.Utf16Span(m);
    out += std::to_string(span.start) + "+" + std::to_string(span.end - span.start);
    for (uint32_t g = 0; g <= results.GroupCount(); ++g) {
      const auto value = results.Value(m, g);
      out += value ? " [" : " unset";
      if (value) {
        for (const unsigned char c : *value) {
          char hex[4];
          // The buffer holds four bytes: two hex digits and the terminating zero.
          std::snprintf(hex, sizeof hex, "%02X", c);
          out += hex;
        }
        out += "]";
      }
    }
    out += "\n";
  }
  return out;
}

// This is the reference search, with pattern and text both turned into UTF-16. An empty result
// from FindMatches is written as "failed".
std::string OnUtf16(TextView pattern, PatternFlags flags, TextView text, bool global) {
  const auto compiled = CompiledPattern::Compile(ToUtf16(pattern), flags);
  // The text is held by a shared pointer because MatchResults is handed it and reads group values
  // from it afterwards.
  const auto searched = std::make_shared<const SearchedText>(text);
  auto matches = compiled->FindMatches(searched->Utf16(), global);
  if (!matches) return "failed";
  return Describe(MatchResults(searched, std::move(*matches), MatchResults::Units::kUtf16));
}

// nullopt when the search on bytes left the text to the UTF-16 search.
std::optional<std::string> OnBytes(const BytePattern& compiled, TextView text, bool global) {
  const auto searched = std::make_shared<const SearchedText>(text);
  // There are three outcomes: failed, left to UTF-16 (the caller then has nothing to compare), or
  // byte matches whose spans Describe reads in UTF-16 units.
  auto found = compiled.FindMatches(searched->Bytes(), global);
  if (found.outcome == BytePattern::Search::Outcome::kFailed) return "failed";
  if (found.outcome == BytePattern::Search::Outcome::kLeftToUtf16) return std::nullopt;
  return Describe(MatchResults(searched, std::move(found.matches), MatchResults::Units::kBytes));
}

struct SameResultsCase {
  const char* name;
  std::string pattern;
  PatternFlags flags;
  std::string text;      // code-page bytes
  bool fromBytes;        // whether the bytes give the result, or leave it to UTF-16
  // This is the number of matches a global UTF-16 search finds; a first-only search expects at
  // most one.
  int matches;
};

class BytesAndUtf16 : public ::testing::TestWithParam<SameResultsCase> {};

TEST_P(BytesAndUtf16, GiveTheSameResults) {
  const SameResultsCase& c = GetParam();
  // The byte compiler must accept every table pattern; only the text decides whether bytes answer.
  const auto compiled = BytePattern::Compile(c.pattern, c.flags);
  ASSERT_NE(compiled, nullptr);
  for (const bool global : {true, false}) {
    SCOPED_TRACE(global ? "global" : "first only");
    const std::string expected = OnUtf16(c.pattern, c.flags, c.text, global);
    // A non-global search expects min(matches, 1), so a row of 2 matches expects one line.
    EXPECT_EQ(static_cast<int>(std::count(expected.begin(), expected.end(), '\n')),
              global ? c.matches : std::min(c.matches, 1));
    const auto found = OnBytes(*compiled, c.text, global);
    // Whether bytes answer is fixed only for the global search. The first-only search is compared
    // whenever it answers.
    if (global) {
      EXPECT_EQ(found.has_value(), c.fromBytes);
    }
    if (found) {
      EXPECT_EQ(*found, expected);
    }
  }
}

// Repeated concatenates piece the given number of times; zero or a negative count gives an empty
// string.
std::string Repeated(const std::string& piece, int times) {
  std::string out;
  for (int k = 0; k < times; ++k) out += piece;
  return out;
}

const std::string kSmiley = "😀"_cp;               // 94 39 FC 36: four bytes, two UTF-16 units
const std::string kFourByte = "\x95\x32\x82\x36";  // U+20000, with the digits 2 and 6 inside
const std::string kTwoUnitPair = "\xFE\x51";     // a two-byte character outside the BMP

// Each row's name becomes its test name through the last argument. Traces: in
// digits_inside_a_four_byte_character, the pattern's 2 and 6 sit inside 95 32 82 36, so bytes give
// no answer and UTF-16 finds only the trailing 26. Empty_pattern_steps_one_character has four
// characters, so five empty matches, one before each and one at the end. Prefix_of_common_bytes
// never holds "ab" in its 1400 filler bytes, and of the three later candidates the one with LF
// fails. More_prefix_places_than_a_run gives one match per repeated piece, 90.
INSTANTIATE_TEST_SUITE_P(
    Table, BytesAndUtf16,
    ::testing::Values(
        SameResultsCase{"cell", kCellPattern, kHarvest,
                        "空间<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"/空间/7\" target=\"_blank\">"
                        "<TD ALIGN=\"CENTER\" VALIGN=\"BOTTOM\">\r\n\t<A HREF=\"\" TARGET"_cp,
                        true, 2},
        SameResultsCase{"comment", kCommentPattern, kHarvest,
                        "访客<script>writebcmt(1,\"访客9\",\"http://h/space/9/profile\",\"x\");"
                        "WRITEBCMT(2,\"\",\"PROFILE\",\"y\");</script>"_cp,
                        true, 2},
        // A trail byte that is the pattern's letter: "\x81w" is one character.
        SameResultsCase{"trail_byte_w_before_ritebcmt", kCommentPattern, kHarvest,
                        "\x81" "writebcmt(1,\"a\",\"/s/profile\",", false, 0},
        SameResultsCase{"trail_byte_w_then_a_real_match", kCommentPattern, kHarvest,
                        "\x81" "writebcmt(1,\"a\",\"/s/profile\",writebcmt(2,\"b\",\"/t/profile\",", false, 1},
        SameResultsCase{"trail_byte_p_before_rofile", kCommentPattern, kHarvest,
                        "writebcmt(1,\"a\",\"/s/\x81" "profile\",\"/t/profile\",", false, 1},
        SameResultsCase{"trail_byte_ending_a_dot_run", "a.*b", kPlain, "a\x81" "bc\x81" "b", false, 0},
        SameResultsCase{"trail_byte_after_the_match_is_fine", kCommentPattern, kHarvest,
                        "writebcmt(1,\"a\",\"/s/profile\",\x81" "a", true, 1},
        SameResultsCase{"four_byte_characters_before_and_inside", "<(.*?)>", kPlain,
                        kSmiley + "a<" + kFourByte + "中>"_cp + kSmiley + "<>" + "中"_cp, true, 2},
        SameResultsCase{"two_byte_character_of_two_units", "x(.+)y", kPlain,
                        kTwoUnitPair + "x" + kTwoUnitPair + "y" + kTwoUnitPair + "xay", true, 1},
        SameResultsCase{"digits_inside_a_four_byte_character", "2(.*)6", kPlain, "a" + kFourByte + "b26", false, 1},
        SameResultsCase{"four_byte_character_with_digits_in_a_group", "b(.*)6", kPlain,
                        "a" + kFourByte + "b" + kFourByte + "26", true, 1},
        SameResultsCase{"cr_lf_and_multiline_anchors", "^(.*)$", kMultiline,
                        "中\r\n文a\r\rb\n\n空间"_cp, true, 5},
        SameResultsCase{"anchors_without_multiline", "^a(.+)b$", kPlain, "a中\r文b"_cp, true, 1},
        SameResultsCase{"dot_runs_stop_at_lf_only", "a.+b", kPlain, "a中\rb a\nb"_cp, true, 1},
        SameResultsCase{"empty_groups", "a(.*?)(.*?)b()", kPlain, "ab中ab"_cp, true, 2},
        SameResultsCase{"empty_pattern_steps_one_character", "", kPlain, "中a"_cp + kSmiley + kTwoUnitPair, true, 5},
        SameResultsCase{"lazy_run_ended_by_a_later_letter", "a(.*?)c", kPlain, "ab中c"_cp, true, 1},
        SameResultsCase{"ignore_case_letters_only", "ABC(.+?)D", kIgnoreCase, "abc中d Abc[d"_cp, true, 2},
        SameResultsCase{"prefix_found_where_the_rest_fails", "ab(.*)c", kPlain, "ab\nab中c abc"_cp, true, 1},
        SameResultsCase{"prefix_with_a_rare_byte_inside", "x\\ty(.+)", kPlain, "\tyx\tx\ty1\nx\tY2", true, 1},
        SameResultsCase{"escaped_characters", "\\(\\.\\q(.*)\\n", kPlain, "(.q中\n"_cp, true, 1},
        SameResultsCase{"runaway_dot_runs_leave_it_to_utf16", "a(.*)(.*)(.*)(.*)(.*)(.*)b", kPlain,
                        std::string(300, 'a') + "\nb", false, 0},
        SameResultsCase{"bytes_that_open_no_character_stop_the_bytes", "a(.*)b", kPlain, "a\x81 b", false, 1},
        SameResultsCase{"bytes_that_open_no_character_away_from_matches", "a(.*?)b", kPlain, "\x80\xFF ab", true, 1},
        // Patterns of lazy runs, matched without the engine (lazy_runs.h).
        SameResultsCase{"lazy_runs_whose_literal_stands_on_a_later_line_only", "a(.*?)b(.*?)c", kPlain,
                        "ab\nc ab中c"_cp, true, 1},
        SameResultsCase{"lazy_runs_failing_after_every_place_of_a_literal", "a(.*?)b(.*?)c", kPlain,
                        "ab b\nc", true, 0},
        SameResultsCase{"lazy_runs_of_at_least_one", "x(.+?)y(.+?)", kPlain, "xyyz x\ny xyy xy中"_cp, true, 2},
        SameResultsCase{"lazy_run_literal_overlapping_itself", "a(.*?)aab", kPlain, "aaaab aaab", true, 2},
        SameResultsCase{"lazy_run_literal_past_the_end", "a(.*?)bc", kPlain, "ab", true, 0},
        SameResultsCase{"lazy_runs_ignoring_case", "WRITE(.*?)X.+?", kHarvest, "write1x write2Xy wRiTe\rxz"_cp,
                        true, 3},
        SameResultsCase{"lazy_runs_across_cr_and_characters", "<(.*?)>", kPlain, "<中\r文> <\n> <>"_cp, true, 2},
        SameResultsCase{"lazy_runs_next_to_each_other", "a.*?.+?b", kPlain, "ab aab a中b"_cp, true, 2},
        // Every byte of the prefix common in the text: found by two bytes at their distance.
        SameResultsCase{"prefix_of_common_bytes", "ab(.*?)c", kPlain, Repeated("ba a b ", 200) + "ab中c ab\nc abc"_cp,
                        true, 2},
        // More places of the prefix than one run of them holds (literal_prefix.h), some where only
        // a part of the prefix stands.
        SameResultsCase{"more_prefix_places_than_a_run", "abc(.*?)d", kPlain, Repeated("abx 中abcyd "_cp, 90), true,
                        90}),
    [](const ::testing::TestParamInfo<SameResultsCase>& p) { return p.param.name; });

TEST(BytesAndUtf16, RandomTextsGiveTheSameResults) {
  // Pieces that put letters of the patterns into trail bytes and digits into four-byte
  // characters, line breaks, and bytes that open no character.
  const std::string pieces[] = {"a", "b", "c", "r", "w", "p", "2", "6", ",", "\"", "\r", "\n", " ",
                                "中"_cp, "\x81" "a", "\x81" "w", "\x81" "p", kSmiley, kTwoUnitPair,
                                "\x81", "\x80", "\x95\x32", kFourByte, "writebcmt(", "profile\","};
  const std::pair<const char*, PatternFlags> patterns[] = {
      {kCommentPattern, kHarvest}, {"a(.*?)b", kPlain}, {"^a.+$", kMultiline}, {"a.*c", kIgnoreCase},
      {"w(.+?)p(.*)", kPlain},     {"2(.*?)6", kPlain}, {"", kPlain},
      {"a(.+?)b.*?c", kPlain},     {"W.*?,\"", kIgnoreCase},
  };
  // Seed 7 fixes the texts, so a failure can be reproduced.
  std::mt19937 random(7);
  int fromBytes = 0;
  for (const auto& [pattern, flags] : patterns) {
    const auto compiled = BytePattern::Compile(pattern, flags);
    ASSERT_NE(compiled, nullptr) << pattern;
    for (int round = 0; round < 400; ++round) {
      std::string text;
      // random() % 24 gives 0 to 23 pieces, so the empty text is tried too.
      const int length = static_cast<int>(random() % 24);
      for (int k = 0; k < length; ++k) text += pieces[random() % std::size(pieces)];
      const auto found = OnBytes(*compiled, text, true);
      // Texts that bytes leave to UTF-16 are not compared; only answers from bytes must equal the
      // reference.
      if (!found) continue;
      ++fromBytes;
      ASSERT_EQ(*found, OnUtf16(pattern, flags, text, true))
          << "pattern " << pattern << ", text " << ::testing::PrintToString(text);
    }
  }
  // 9 patterns × 400 rounds give 3600 texts. Requiring more than 1000 byte answers stops the check
  // from passing while bytes almost always step aside.
  EXPECT_GT(fromBytes, 1000);  // most texts are searched on their bytes
}

// Which patterns are matched as lazy runs without the engine: a literal prefix, then only
// lazy dot runs, each a group or a group's whole content, each followed by characters other
// than LF.
TEST(BytePatternSource, LazyRunsAreFoundOnlyInPatternsMadeOfThem) {
  // Each run is (at least one character, literal after). In a.*?b(.+?) followed by an escaped dot,
  // the first run is .*? before b, and the second is .+? before the dot, which the escape makes
  // literal. In a.*?.*? there are two runs with empty literals. Rows with no runs each break a
  // rule: a greedy run, an anchor, LF after the run, no prefix, other text inside the group, or a
  // group beside another.
  const struct {
    const char* pattern;
    bool ignoreCase;
    std::vector<std::pair<bool, std::string>> runs;  // at least one character, literal after
  } cases[] = {
      {kCellPattern, true, {{false, "\" target"}}},
      {kCommentPattern, true, {{false, ",\""}, {false, "profile\","}}},
      {"a.*?b(.+?)\\.", false, {{false, "b"}, {true, "."}}},
      {"a.*?.*?", false, {{false, ""}, {false, ""}}},
      {"a.*b", false, {}},
      {"^a(.*?)b", false, {}},
      {"a(.*?)$", false, {}},
      {"a(.*?)\nb", false, {}},
      {"a(.*?)\n", false, {}},
      {"(.*?)b", false, {}},
      {"a(b.*?)c", false, {}},
      {"a(.*?b)c", false, {}},
      {"a(.*?)(b)", false, {}},
      {"a()(.*?)", false, {}},
      {"abc", false, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const auto source = SourceForBytes(c.pattern, c.ignoreCase);
    // A source exists for every row, even rows without lazy runs; an empty list only means no lazy
    // runs were taken from it.
    ASSERT_TRUE(source.has_value());
    std::vector<std::pair<bool, std::string>> runs;
    for (const auto& run : source->lazyRuns) runs.emplace_back(run.atLeastOne, run.literalAfter);
    EXPECT_EQ(runs, c.runs);
  }
}

TEST(BytePattern, OnlyPatternsOfPlainCharactersAndDotRunsSearchBytes) {
  const struct {
    const char* pattern;
    PatternFlags flags;
    bool forBytes;
  } cases[] = {
      {kCellPattern, kHarvest, true}, {kCommentPattern, kHarvest, true}, {"abc", kPlain, true},
      {"a.*b.+?c.*?d.+", kPlain, true}, {"^x$", kMultiline, true}, {"(a)(.+?)()", kPlain, true},
      {"\\.\\(\\q\\n\\v", kPlain, true}, {"keys", kPlain, true}, {"", kPlain, true},
      {"\\bcat", kPlain, false}, {"\\Bcat", kPlain, false}, {".{2}", kPlain, false}, {"a.", kPlain, false},
      {".", kPlain, false}, {"a|b", kPlain, false}, {"[ab]", kPlain, false}, {"\\d", kPlain, false},
      {"\\W", kPlain, false}, {"\\s", kPlain, false}, {"(a)\\1", kPlain, false}, {"(?=a)", kPlain, false},
      {"(?:a)", kPlain, false}, {"a*", kPlain, false}, {"a+", kPlain, false}, {"a?", kPlain, false},
      {"(a)*", kPlain, false}, {"(.*)+", kPlain, false}, {".*+", kPlain, false}, {".**", kPlain, false},
      {"a{2}", kPlain, false}, {"中", kPlain, false}, {"\\u0041", kPlain, false}, {"\\x41", kPlain, false},
      {"keys", kIgnoreCase, false}, {"\\K", kIgnoreCase, false}, {"(", kPlain, false}, {"a)", kPlain, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(BytePattern::Compile(c.pattern, c.flags) != nullptr, c.forBytes);
  }
}

TEST(CodePageCharacters, StartsAreFoundFromBytesThatStandAlone) {
  const std::string text = "a\x81w" + kFourByte + "\x81 2" + "中"_cp;
  // 0 a | 1 81 77 | 3 95 32 82 36 | 7 81 (opens no character) | 8 blank | 9 "2" | 10 D6 D0 | 12
  const struct {
    std::size_t at;
    bool start;
  } cases[] = {{0, true},  {1, true},  {2, false}, {3, true},  {4, false}, {5, false}, {6, false},
               {7, true},  {8, false},  // not provable: the byte before opens no character
               {9, true},  {10, true}, {11, false}, {12, true}};
  // AreCharacterStarts is true only when every listed position is shown to start a character by
  // scanning from the start given. Positions 2, 4, 5 and 6 sit inside characters, and 8 follows
  // 81, which opens no character, so 8 cannot be shown to be a start.
  for (const auto& c : cases) {
    const std::size_t position[] = {c.at};
    EXPECT_EQ(AreCharacterStarts(text, 0, position), c.start) << c.at;
  }
  const std::size_t several[] = {0, 1, 3, 7};
  EXPECT_TRUE(AreCharacterStarts(text, 0, several));
  const std::size_t acrossTheBadByte[] = {7, 9};
  // 9 alone passes, yet with 7 listed beside it the answer is false.
  EXPECT_FALSE(AreCharacterStarts(text, 0, acrossTheBadByte));
  const std::size_t fromAKnownStart[] = {4};
  // Scanning from 3, the first byte of the four-byte character, places 4 inside that character.
  EXPECT_FALSE(AreCharacterStarts(text, 3, fromAKnownStart));
  // This gives the length of the character at a position: 2 for 81 77, 4 for 95 32 82 36, and 0
  // where the byte opens no character or at the end.
  EXPECT_EQ(ExactCharacterLength(text, 1), 2u);
  EXPECT_EQ(ExactCharacterLength(text, 3), 4u);
  EXPECT_EQ(ExactCharacterLength(text, 7), 0u);
  EXPECT_EQ(ExactCharacterLength(text, text.size()), 0u);
}

TEST(CodePageCharacters, BytesThatStandAloneConvertOnTheirOwn) {
  // The premise of the search on bytes: the conversion never joins such a byte to another.
  std::mt19937 random(3);
  // Seed 3 runs 20000 rounds, each with up to five random bytes on either side of one byte below
  // 0x40. A byte that does not stand alone is replaced by 0x3A.
  for (int round = 0; round < 20000; ++round) {
    std::string before;
    std::string after;
    for (int k = static_cast<int>(random() % 6); k > 0; --k) before += static_cast<char>(random() % 256);
    for (int k = static_cast<int>(random() % 6); k > 0; --k) after += static_cast<char>(random() % 256);
    unsigned char alone = static_cast<unsigned char>(random() % 0x40);
    if (!StandsAlone(alone)) alone = 0x3A;
    const std::string text = before + static_cast<char>(alone) + after;
    // Converting the whole text must equal converting the two sides separately with the byte as
    // its own UTF-16 unit, so no neighbour ever absorbs it.
    ASSERT_EQ(ToUtf16(text), ToUtf16(before) + static_cast<char16_t>(alone) + ToUtf16(after))
        << ::testing::PrintToString(text);
  }
}

TEST(RegexMatcher, ResultsOnBytesAndAfterFallingBackAgree) {
  // The same page with and without a trail byte that makes the bytes fall back.
  const Text page = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"/空间/1\" target "
                    "writebcmt(1,\"访客\",\"/space/2/profile\","_cp;
  // The third text adds a writebcmt led by 81, which joins 81 and w into one character, so the
  // comment count stays 1.
  for (const Text& text : {page, "\x81" + page, page + "\x81" "writebcmt(9,\"\",\"/x/profile\","}) {
    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Create(kCellPattern));
    // Execute returns the match count, and SubMatchText takes a 1-based match number and group
    // number.
    ASSERT_EQ(matcher.Execute(text), 1);
    EXPECT_EQ(matcher.SubMatchText(1, 1), "/空间/1"_cp);
    ASSERT_TRUE(matcher.Create(kCommentPattern));
    ASSERT_EQ(matcher.Execute(text), 1);
    EXPECT_EQ(matcher.SubMatchText(1, 2), "访客\",\"/space/2/"_cp);
  }
}

}  // namespace
}  // namespace vesperin
