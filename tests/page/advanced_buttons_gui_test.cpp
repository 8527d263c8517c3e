// The advanced-button family (CITE elements) on real fixture pages. A CITE element has no
// "name" member: its name reads empty, and a write of it fails.
#include <gtest/gtest.h>

#include "read_ahead_test.h"
#include "text/code_page.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

constexpr const char* kCitePage = R"(<!DOCTYPE html><html><body>
<cite id="c1" onclick="document.title += 'c1'">alpha</cite>
<p>between <input type="submit" value="alpha"></p>
<cite id="c2" onclick="document.title += 'c2'">3</cite>
<div><cite id="3" onclick="document.title += 'c3'">gamma <b>bold</b></cite></div>
<cite onclick="document.title += 'c4'"></cite>
</body></html>)";

class AdvancedButtons : public ReadAheadPageTest {};

TEST_P(AdvancedButtons, GetFieldSelectsByTheTestsOfTheField) {
  Show(kCitePage);
  struct Case {
    const char* key;
    int32_t field;
    const char* result;
  };
  const Case cases[] = {
      {"alpha", 0, "alpha"},       // the text is among the tests of the text
      {"c2", 0, "3"},              //
      {"2", 0, "3"},               // position
      {"", 0, "alpha"},            // every name reads empty
      {"alpha", 2, "c1"},          //
      {"c1", 2, ""},               // the ID is not among the tests of the ID
      {"gamma bold", 2, "3"},      //
      {"4", 2, ""},                // the fourth has no ID
      {"alpha", 1, ""},            // found; its name reads empty
      {"gamma bold", 3, "3"},      //
      {"3", 3, "2"},               // the second's text is 3; position is not tested
      {"4", 3, ""},                //
      {"c2", 3, "2"},              //
      {"alpha", 4, ""},            // no such field
      {"alpha", -1, ""},           //
      {"5", 0, ""},                //
      {"0", 0, ""},                //
  };
  for (const auto& c : cases) EXPECT_EQ(page_.GetAdvancedButtonField(c.key, c.field), c.result) << c.key << c.field;
}

TEST_P(AdvancedButtons, SetFieldWritesTheSelectedMember) {
  struct Case {
    const char* key;
    int32_t field;
    bool written;
    const char* texts;  // every CITE's text afterwards
    const char* ids;    // and its ID
  };
  const Case cases[] = {
      {"c1", 0, true, "new|3|gamma bold|", "c1|c2|3|"},
      {"alpha", 0, false, "alpha|3|gamma bold|", "c1|c2|3|"},  // the text is not a test of the text
      {"2", 0, true, "alpha|new|gamma bold|", "c1|c2|3|"},
      {"3", 0, true, "alpha|3|new|", "c1|c2|3|"},              // ID 3 of the third
      {"gamma bold", 2, true, "alpha|3|gamma bold|", "c1|c2|new|"},
      {"c2", 2, false, "alpha|3|gamma bold|", "c1|c2|3|"},     // no ID test when writing the ID
      {"3", 2, true, "alpha|3|gamma bold|", "c1|new|3|"},      // the second's text
      {"alpha", 1, false, "alpha|3|gamma bold|", "c1|c2|3|"},  // a CITE has no name to write
      {"alpha", 3, false, "alpha|3|gamma bold|", "c1|c2|3|"},  // the position is only read
      {"alpha", 5, false, "alpha|3|gamma bold|", "c1|c2|3|"},
      {"9", 0, false, "alpha|3|gamma bold|", "c1|c2|3|"},
  };
  for (const auto& c : cases) {
    Show(kCitePage);
    EXPECT_EQ(page_.SetAdvancedButtonField(c.key, "new", c.field), c.written) << c.key << c.field;
    TextList texts, ids;
    page_.ListAdvancedButtons(nullptr, &texts, nullptr, &ids);
    Text joinedTexts, joinedIds;
    for (int32_t i = 1; i <= texts.Count(); ++i) {
      joinedTexts += texts.Item(i) + (i < texts.Count() ? "|" : "");
      joinedIds += ids.Item(i) + (i < ids.Count() ? "|" : "");
    }
    EXPECT_EQ(joinedTexts, c.texts) << c.key << c.field;
    EXPECT_EQ(joinedIds, c.ids) << c.key << c.field;
  }
}

TEST_P(AdvancedButtons, ClickTriesTextNameIdThenPosition) {
  Show(kCitePage);
  struct Case {
    const char* key;
    bool clicked;
    const char* title;
  };
  const Case cases[] = {
      {"alpha", true, "c1"}, {"3", true, "c2"},  // the second's text before the third's ID and position
      {"c2", true, "c2"},    {"4", true, "c4"},   {"1e0", true, "c1"}, {" 4", true, "c4"},
      {"", true, "c1"},      // every name reads empty
      {"5", false, ""},      {"0", false, ""},    {"-1", false, ""},   {"gamma", false, ""},
  };
  for (const auto& c : cases) {
    ClearTitle();
    EXPECT_EQ(page_.ClickAdvancedButton(c.key), c.clicked) << c.key;
    EXPECT_EQ(Title(), c.title) << c.key;
  }
}

TEST_P(AdvancedButtons, ListAndCountNumberTheTexts) {
  Show(kCitePage);
  TextList tags, texts, names, ids, types, markup;
  EXPECT_EQ(page_.ListAdvancedButtons(&tags, &texts, &names, &ids, &types, &markup), 4);
  EXPECT_EQ(tags, ListOf({"CITE", "CITE", "CITE", "CITE"}));
  EXPECT_EQ(texts, ListOf({"alpha", "3", "gamma bold", ""}));
  EXPECT_EQ(names, ListOf({"", "", "", ""}));
  EXPECT_EQ(ids, ListOf({"c1", "c2", "3", ""}));
  EXPECT_EQ(types, ListOf({"", "", "", ""}));
  EXPECT_EQ(markup.Item(3), R"(<cite id="3" onclick="document.title += 'c3'">gamma <b>bold</b></cite>)");

  EXPECT_EQ(page_.ListAdvancedButtons(&tags, &texts, nullptr, nullptr, nullptr, nullptr, true), 8);
  EXPECT_EQ(texts.Item(7), "gamma bold");  // read before numbering
  EXPECT_EQ(Read("3", "innerText"), "高级按钮3"_cp);
  EXPECT_EQ(Read("c1", "innerText"), "高级按钮1"_cp);
  EXPECT_EQ(page_.ListAdvancedButtons(nullptr, &texts), 0);
  EXPECT_EQ(texts.Item(10), "高级按钮2"_cp);

  Show(kCitePage);
  EXPECT_EQ(page_.GetAdvancedButtonCount(), 4);
  EXPECT_EQ(page_.GetAdvancedButtonCount(true), 4);
  EXPECT_EQ(Read("3", "innerHTML"), "高级按钮3"_cp);  // the content is replaced
  EXPECT_EQ(page_.GetAdvancedButtonField("高级按钮4"_cp, 3), "4");
}

constexpr const char* kNoCitePage = R"(<!DOCTYPE html><html><body>
<button>1</button><q cite="x">quote</q><blockquote cite="y">1</blockquote>
</body></html>)";

TEST_P(AdvancedButtons, PageWithoutAdvancedButtons) {
  Show(kNoCitePage);
  EXPECT_EQ(page_.GetAdvancedButtonCount(true), 0);
  EXPECT_EQ(page_.GetAdvancedButtonField("1", 0), "");
  EXPECT_EQ(page_.GetAdvancedButtonField("", 3), "");
  EXPECT_FALSE(page_.SetAdvancedButtonField("1", "x", 0));
  EXPECT_FALSE(page_.ClickAdvancedButton(""));
  TextList tags = ListOf({"kept"});
  EXPECT_EQ(page_.ListAdvancedButtons(&tags, nullptr, nullptr, nullptr, nullptr, nullptr, true), 1);
  EXPECT_EQ(tags, ListOf({"kept"}));

  PageAutomation unbound;
  EXPECT_EQ(unbound.GetAdvancedButtonCount(true), 0);
  EXPECT_EQ(unbound.GetAdvancedButtonField("", 0), "");
  EXPECT_FALSE(unbound.SetAdvancedButtonField("", "x", 2));
  EXPECT_FALSE(unbound.ClickAdvancedButton(""));
  EXPECT_EQ(unbound.ListAdvancedButtons(&tags), 1);
}

INSTANTIATE_TEST_SUITE_P(Both, AdvancedButtons, ::testing::Bool(), ReadAheadName);

}  // namespace
}  // namespace vesperin::testing
