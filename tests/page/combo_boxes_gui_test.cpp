// The combo-box family on real fixture pages, with the walk's read-ahead on and off. The
// keyboard route of the selection has its own program (combo_keyboard_gui_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "computed_in_page.h"
#include "page/collection_walk.h"
#include "page_test.h"
#include "text/code_page.h"
#include "text/text_helpers.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Combo boxes 1 to 3 are s1, s2 (no options) and s3; the multiple select between them is none.
constexpr const char* kComboPage = R"(<!DOCTYPE html><html><head><title></title></head><body>
<select id="s1" name="first" onchange="document.title += 'change;'">
  <option value="a">甲</option><option value="b">乙</option><option value="c">丙</option><option value="d">乙</option>
</select>
<select id="m" name="multi" multiple><option value="组合框2">m1</option></select>
<input type="text" id="t" value="组合框1">
<select id="s2" name="second"></select>
<select id="s3"><option value="x">x</option><option value="組">
</option><option value="组合框3">z</option></select>
</body></html>)";

class Combos : public PageTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetReadAhead(GetParam());
    Show(kComboPage);
  }
  void TearDown() override { SetReadAhead(true); }

  int32_t Selected(TextView id) const { return TruncateToInteger(GetNumberProperty(ById(id), "selectedIndex")); }
};

TEST_P(Combos, CountAndOptionReads) {
  EXPECT_EQ(page_.GetComboCount(), 3);
  struct Case {
    int32_t combo, item;
    const char* text;  // UTF-8
    const char* value;
  };
  const Case cases[] = {
      {1, 1, "甲", "a"}, {1, 4, "乙", "d"}, {1, 0, "", ""},  {1, 5, "", ""}, {1, -1, "", ""},
      {2, 1, "", ""},    {3, 3, "z", "组合框3"}, {3, 2, "", "組"}, {4, 1, "", ""}, {0, 1, "", ""},
      {-1, 1, "", ""},   {INT32_MAX, 1, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_.GetComboItemText(c.combo, c.item), FromUtf8(c.text)) << c.combo << "," << c.item;
    EXPECT_EQ(page_.GetComboItemValue(c.combo, c.item), FromUtf8(c.value)) << c.combo << "," << c.item;
  }
  const int32_t options[] = {0, 4, 0, 3, 0};
  for (int32_t combo = 0; combo <= 4; ++combo) EXPECT_EQ(page_.GetComboItemCount(combo), options[combo]) << combo;
  EXPECT_EQ(page_.GetComboItemCount(-3), 0);
}

TEST_P(Combos, SelectedIndexAndSelectionByIndex) {
  EXPECT_EQ(page_.GetComboSelectedIndex(1), 0);
  EXPECT_EQ(page_.GetComboSelectedIndex(2), -1);  // no option, nothing selected
  EXPECT_EQ(page_.GetComboSelectedIndex(4), 0);   // no such combo box: 0 as well

  EXPECT_TRUE(page_.SelectComboItemByIndex(1, 2, false));
  EXPECT_EQ(Selected("s1"), 2);
  EXPECT_EQ(page_.GetComboSelectedIndex(1), 2);
  EXPECT_TRUE(page_.SelectComboItemByIndex(3, 2, false));
  EXPECT_EQ(Selected("s3"), 2);
  // Past the options: written as asked; the list then shows nothing.
  EXPECT_TRUE(page_.SelectComboItemByIndex(1, 9, false));
  EXPECT_EQ(Selected("s1"), -1);
  for (int32_t combo : {0, -1, 4}) EXPECT_FALSE(page_.SelectComboItemByIndex(combo, 0, false)) << combo;
  EXPECT_EQ(Selected("m"), -1);
  EXPECT_EQ(Title(), "");  // a written selection runs no change handler
}

TEST_P(Combos, SelectionByText) {
  struct Case {
    int32_t combo;
    const char* key;  // UTF-8
    bool selected;
    const char* id;
    int32_t index;  // the selected index afterwards
  };
  const Case cases[] = {
      {1, "乙", true, "s1", 1},   // the first of two options of that text
      {1, "丙", true, "s1", 2},   //
      {1, "", false, "s1", 2},    // no option of s1 has an empty text
      {3, "", true, "s3", 1},     // the first option whose text is empty
      {1, "m1", false, "s1", 2},  // an option of the multiple select
      {2, "x", false, "s2", -1},  // no options
      {4, "x", false, "s3", 1},   // no fourth combo box
      {0, "甲", false, "s1", 2},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(page_.SelectComboItemByText(c.combo, FromUtf8(c.key)), c.selected) << c.combo << " " << c.key;
    EXPECT_EQ(Selected(c.id), c.index) << c.combo << " " << c.key;
  }
}

TEST_P(Combos, OptionWrites) {
  EXPECT_TRUE(page_.SetComboItemValue(1, 2, 42));
  EXPECT_EQ(Read("s1", "value"), "a");
  EXPECT_EQ(page_.GetComboItemValue(1, 2), "42");
  EXPECT_TRUE(page_.SetComboItemValue(3, 1, -7));
  EXPECT_EQ(page_.GetComboItemValue(3, 1), "-7");
  EXPECT_FALSE(page_.SetComboItemValue(1, 5, 1));  // no such option
  EXPECT_FALSE(page_.SetComboItemValue(1, 0, 1));
  EXPECT_FALSE(page_.SetComboItemValue(2, 1, 1));
  EXPECT_FALSE(page_.SetComboItemValue(4, 1, 1));
  EXPECT_TRUE(page_.SetComboItemText(1, 3, "改"_cp));
  EXPECT_EQ(page_.GetComboItemText(1, 3), "改"_cp);
}

TEST_P(Combos, CountNumbersTheValueOfEachComboBox) {
  EXPECT_EQ(page_.GetComboCount(true), 3);
  // A list's value selects the option of that value, when it has one.
  EXPECT_EQ(Selected("s1"), -1);
  EXPECT_EQ(Selected("s3"), 2);
  EXPECT_EQ(Read("s3", "value"), "组合框3"_cp);
  EXPECT_EQ(Selected("m"), -1);  // the multiple select was not numbered 2
  EXPECT_EQ(Read("t", "value"), "组合框1"_cp);
}

// What the listing should give, computed by the page itself.
constexpr const char* kListedInPage = R"(
  [...document.getElementsByTagName('select')]
    .filter(e => ['select', 'select-one'].includes(e.type.toLowerCase()))
    .map(e => [e.tagName, e.name, e.id, String(e.length), e.outerHTML].join('|')).join('\n'))";

TEST_P(Combos, ListEqualsThePagesOwnListing) {
  const Text expected = ComputedInPage(page_, Document(), kListedInPage);
  ASSERT_FALSE(expected.empty());
  TextList tags, names, ids, counts, markup;
  EXPECT_EQ(page_.ListComboBoxes(&tags, &names, &ids, &counts, &markup, true), 3);
  EXPECT_EQ(JoinRows({&tags, &names, &ids, &counts, &markup}), expected);
  EXPECT_EQ(counts, ListOf({"4", "0", "3"}));
  EXPECT_EQ(Selected("s3"), 2);  // numbered after the reads
  EXPECT_EQ(page_.ListComboBoxes(&tags, nullptr, nullptr, &counts), 6);
  EXPECT_EQ(counts.Count(), 6);
  TextList onlyIds;
  EXPECT_EQ(page_.ListComboBoxes(nullptr, nullptr, &onlyIds), 0);
  EXPECT_EQ(onlyIds, ListOf({"s1", "s2", "s3"}));
}

TEST_P(Combos, CountAndListEqualThePagesOwnOnALargerPage) {
  std::string page = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < 120; ++i) {
    page += "<div><span>" + std::to_string(i) + "</span>";
    if (i % 4 == 0) page += "<select name=\"c" + std::to_string(i) + "\"><option>a</option><option>b</option></select>";
    if (i % 9 == 0) page += "<select multiple><option>m</option></select>";
    if (i % 5 == 0) page += "<input type=\"checkbox\">";
    page += "</div>";
  }
  page += "</body></html>";
  Show(page);
  EXPECT_EQ(IntegerToText(page_.GetComboCount()),
            ComputedInPage(page_, Document(),
                           "[...document.getElementsByTagName('*')].filter(e => e.type === 'select-one').length"));
  TextList tags, names, ids, counts, markup;
  page_.ListComboBoxes(&tags, &names, &ids, &counts, &markup);
  EXPECT_EQ(JoinRows({&tags, &names, &ids, &counts, &markup}), ComputedInPage(page_, Document(), kListedInPage));
}

TEST_P(Combos, APageWithoutComboBoxes) {
  Show("<!DOCTYPE html><html><body><select multiple><option>m</option></select><input></body></html>");
  TextList tags = ListOf({"kept"});
  EXPECT_EQ(page_.GetComboCount(true), 0);
  EXPECT_EQ(page_.ListComboBoxes(&tags, nullptr, nullptr, nullptr, nullptr, true), 1);
  EXPECT_EQ(page_.GetComboItemCount(1), 0);
  EXPECT_EQ(page_.GetComboItemText(1, 1), "");
  EXPECT_EQ(page_.GetComboSelectedIndex(1), 0);
  EXPECT_FALSE(page_.SelectComboItemByIndex(1, 0, false));
  EXPECT_FALSE(page_.SelectComboItemByText(1, "m"));
  EXPECT_FALSE(page_.SetComboItemValue(1, 1, 1));
}

INSTANTIATE_TEST_SUITE_P(Walks, Combos, ::testing::Bool(), [](const ::testing::TestParamInfo<bool>& run) {
  return run.param ? "ReadAhead" : "LiveReads";
});

}  // namespace
}  // namespace vesperin::testing
