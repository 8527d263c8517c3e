// Radio buttons and check boxes on real fixture pages: one set of tests for both families,
// since they do the same operation by operation, each run with the walk's read-ahead on and
// off (the results must not differ).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "computed_in_page.h"
#include "page/collection_walk.h"
#include "page_test.h"
#include "text/code_page.h"
#include "text/text_helpers.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// The operations of one family, and what tells it from the other.
struct ToggleFamily {
  const char* name;
  const char* type;
  const char* otherType;
  const char* label;                     // UTF-8
  std::vector<std::string> countLabels;  // members the count's numbering writes
  int32_t (PageAutomation::*count)(bool);
  Text (PageAutomation::*info)(int32_t, Text*, Text*, Text*, Text*);
  bool (PageAutomation::*setValue)(int32_t, TextView);
  bool (PageAutomation::*setName)(int32_t, TextView);
  bool (PageAutomation::*check)(TextView);
  bool (PageAutomation::*uncheck)(TextView);
  int32_t (PageAutomation::*list)(TextList*, TextList*, TextList*, TextList*, TextList*, TextList*, bool);
};

const ToggleFamily kFamilies[] = {
    {"Radios", "radio", "checkbox", "单选框", {"name"}, &PageAutomation::GetRadioCount,
     &PageAutomation::GetRadioInfoByIndex, &PageAutomation::SetRadioValueByIndex,
     &PageAutomation::SetRadioNameByIndex, &PageAutomation::CheckRadio, &PageAutomation::UncheckRadio,
     &PageAutomation::ListRadios},
    {"CheckBoxes", "checkbox", "radio", "复选框", {"value", "name", "id"}, &PageAutomation::GetCheckBoxCount,
     &PageAutomation::GetCheckBoxInfoByIndex, &PageAutomation::SetCheckBoxValueByIndex,
     &PageAutomation::SetCheckBoxNameByIndex, &PageAutomation::CheckCheckBox, &PageAutomation::UncheckCheckBox,
     &PageAutomation::ListCheckBoxes},
};

// Three elements of the family among other inputs: the second named "n2", the third named
// and identified "2"; inputs of the other family, a text box and a button named "2" between.
std::string FamilyPage(const ToggleFamily& family) {
  std::string page = R"html(<!DOCTYPE html><html><head><title></title><script>
function hit(id) { document.title += id + '=' + document.getElementById(id).checked + ';'; }
</script></head><body>
<input type="OTHER" id="o1" name="2" onclick="hit('o1')">
<input type="TYPE" id="k1" name="n1" value="v1" onclick="hit('k1')">
<input type="text" id="t1" name="2" value="2">
<input type="OTHER" id="o2" name="n2" checked onclick="hit('o2')">
<input type="TYPE" id="k2" name="n2" value="v2" checked onclick="hit('k2')">
<button name="2">2</button>
<label><input type="TYPE" id="2" name="2" onclick="hit('2')">三</label>
<select><option>1</option></select>
<div id="out"></div>
</body></html>)html";
  auto replaceAll = [&](const std::string& from, const std::string& to) {
    for (std::size_t at = page.find(from); at != std::string::npos; at = page.find(from, at + to.size())) {
      page.replace(at, from.size(), to);
    }
  };
  replaceAll("OTHER", family.otherType);
  replaceAll("TYPE", family.type);
  return page;
}

class Toggles : public PageTest, public ::testing::WithParamInterface<std::tuple<int, bool>> {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    SetReadAhead(std::get<1>(GetParam()));
  }
  void TearDown() override { SetReadAhead(true); }

  const ToggleFamily& family() const { return kFamilies[std::get<0>(GetParam())]; }
  void ShowFamilyPage() { Show(FamilyPage(family())); }
  void SetAll(bool checked) {
    page_.RunScript(std::string("for (const e of document.querySelectorAll('input')) e.checked = ") +
                    (checked ? "true" : "false") + "; document.title = '';");
  }
  bool Checked(TextView id) const { return Read(id, "checked") == "-1"; }
  Text Label(int position) const { return ConcatText({FromUtf8(family().label), IntegerToText(position)}); }
};

TEST_P(Toggles, CheckAndUncheckTryTextNameIdThenPosition) {
  ShowFamilyPage();
  struct Case {
    const char* key;
    const char* target;  // id of the element found, "" for none
  };
  const Case cases[] = {
      {"2", "k2"},           // the second's position comes before the third's name and ID
      {"2.00000005", "k2"},  // within 1e-7 of a position
      {"2.000001", ""},      // a millionth away
      {"", "k1"},            // an input's text reads empty: the first of the family
      {"0", ""},             //
      {"abc", ""},           //
      {"n2", "k2"},          // by name
      {"v1", ""},            // the value is not tried
      {"k1", "k1"},          // by ID
      {"o1", ""},            // the other family's elements are none of these
      {"3", "2"},            //
      {"4", ""},             //
  };
  for (const Case& c : cases) {
    SetAll(false);
    const bool found = *c.target != '\0';
    EXPECT_EQ((page_.*family().check)(c.key), found) << c.key;
    // The handler ran once, after the state had changed.
    EXPECT_EQ(Title(), found ? std::string(c.target) + "=true;" : "") << c.key;
    if (found) {
      EXPECT_TRUE(Checked(c.target)) << c.key;
    }
    EXPECT_FALSE(Checked("o1")) << c.key;

    SetAll(true);
    EXPECT_EQ((page_.*family().uncheck)(c.key), found) << c.key;
    EXPECT_EQ(Title(), "") << c.key;  // unchecking fires nothing
    if (found) {
      EXPECT_FALSE(Checked(c.target)) << c.key;
    }
    EXPECT_TRUE(Checked("o1")) << c.key;
  }
}

TEST_P(Toggles, CheckingACheckedElementWritesAgainAndFiresOnce) {
  ShowFamilyPage();
  ASSERT_TRUE(Checked("k2"));
  EXPECT_TRUE((page_.*family().check)("n2"));
  EXPECT_EQ(Title(), "k2=true;");
  EXPECT_TRUE(Checked("k2"));
}

TEST_P(Toggles, InfoByIndexReadsTextNameIdAndState) {
  ShowFamilyPage();
  Text text = "old", name = "old", id = "old", state = "old";
  EXPECT_EQ((page_.*family().info)(2, &text, &name, &id, &state), "");
  EXPECT_EQ(text, "");
  EXPECT_EQ(name, "n2");
  EXPECT_EQ(id, "k2");
  EXPECT_EQ(state, "真"_cp);
  (page_.*family().info)(3, &text, &name, &id, &state);
  EXPECT_EQ(id, "2");
  EXPECT_EQ(state, "假"_cp);
  // No element at the position: the outputs keep what they held.
  for (int32_t index : {0, -1, 4, INT32_MIN}) {
    text = name = id = state = "kept";
    (page_.*family().info)(index, &text, &name, &id, &state);
    EXPECT_EQ(name, "kept") << index;
    EXPECT_EQ(state, "kept") << index;
  }
  // Outputs not given are skipped.
  (page_.*family().info)(1, nullptr, nullptr, &id, nullptr);
  EXPECT_EQ(id, "k1");
}

TEST_P(Toggles, ValueAndNameByIndex) {
  ShowFamilyPage();
  EXPECT_TRUE((page_.*family().setValue)(3, "新值"_cp));
  EXPECT_EQ(Read("2", "value"), "新值"_cp);
  EXPECT_TRUE((page_.*family().setName)(1, "renamed"));
  EXPECT_EQ(Read("k1", "name"), "renamed");
  EXPECT_EQ(Read("o1", "name"), "2");
  for (int32_t index : {0, -1, 4}) {
    EXPECT_FALSE((page_.*family().setValue)(index, "x")) << index;
    EXPECT_FALSE((page_.*family().setName)(index, "x")) << index;
  }
  EXPECT_EQ(Read("t1", "value"), "2");
}

TEST_P(Toggles, CountNumbersItsOwnMembers) {
  ShowFamilyPage();
  EXPECT_EQ((page_.*family().count)(false), 3);
  EXPECT_EQ(Read("k1", "name"), "n1");
  EXPECT_EQ((page_.*family().count)(true), 3);
  const char* ids[] = {"k1", "k2", "2"};
  for (int position = 1; position <= 3; ++position) {
    // Found by its new id where the numbering wrote one.
    const bool idWritten = std::find(family().countLabels.begin(), family().countLabels.end(), "id") !=
                           family().countLabels.end();
    const Text id = idWritten ? Label(position) : Text(ids[position - 1]);
    for (const char* member : {"value", "name", "id"}) {
      const bool written = std::find(family().countLabels.begin(), family().countLabels.end(), member) !=
                           family().countLabels.end();
      EXPECT_EQ(Read(id, member) == Label(position), written) << member << position;
    }
  }
  EXPECT_EQ(Read("o1", "name"), "2");  // the other family keeps its names
}

// What the listing should give, computed by the page itself.
constexpr const char* kListedInPage = R"(
  [...document.getElementsByTagName('input')].filter(e => e.type.toLowerCase() === 'TYPE')
    .map(e => [e.tagName, e.name, e.id, e.checked ? '真' : '假', e.innerText, e.outerHTML].join('|'))
    .join('\n'))";

TEST_P(Toggles, ListEqualsThePagesOwnListingAndNumbersNamesOnly) {
  ShowFamilyPage();
  std::string script = kListedInPage;
  script.replace(script.find("TYPE"), 4, family().type);
  const Text expected = ComputedInPage(page_, Document(), script);
  ASSERT_FALSE(expected.empty());

  TextList tags, names, ids, states, texts, markup;
  EXPECT_EQ((page_.*family().list)(&tags, &names, &ids, &states, &texts, &markup, true), 3);
  EXPECT_EQ(JoinRows({&tags, &names, &ids, &states, &texts, &markup}), expected);
  // Numbering wrote the names after they were read, and nothing else.
  EXPECT_EQ(names, ListOf({"n1", "n2", "2"}));
  EXPECT_EQ(Read("k2", "name"), Label(2));
  EXPECT_EQ(Read("k2", "value"), "v2");
  EXPECT_EQ(Read("o2", "name"), "n2");

  // A second call appends again and sees the names written by the first.
  EXPECT_EQ((page_.*family().list)(&tags, &names, &ids, &states, &texts, &markup, false), 6);
  EXPECT_EQ(names.Item(4), Label(1));
  EXPECT_EQ(tags.Count(), 6);
  EXPECT_EQ(markup.Count(), 6);
  // The result is the size of the tag list, 0 when none is given.
  TextList onlyStates;
  EXPECT_EQ((page_.*family().list)(nullptr, nullptr, nullptr, &onlyStates, nullptr, nullptr, false), 0);
  EXPECT_EQ(onlyStates, ListOf({"假"_cp, "真"_cp, "假"_cp}));
}

TEST_P(Toggles, CountEqualsThePagesOwnCount) {
  // A larger page: many inputs of all kinds, some checked.
  std::string page = "<!DOCTYPE html><html><body>";
  const char* kinds[] = {"radio", "checkbox", "text", "button", "hidden"};
  for (int i = 0; i < 300; ++i) {
    page += std::string("<input type=\"") + kinds[(i * 7) % 5] + "\" name=\"g" + std::to_string(i % 11) + "\"" +
            (i % 3 == 0 ? " checked" : "") + ">";
  }
  page += "<div id=\"out\"></div></body></html>";
  Show(page);
  std::string script = R"(
    String([...document.getElementsByTagName('input')].filter(e => e.type === 'TYPE').length))";
  script.replace(script.find("TYPE"), 4, family().type);
  const Text expected = ComputedInPage(page_, Document(), script);
  EXPECT_EQ(IntegerToText((page_.*family().count)(false)), expected);

  std::string listing = kListedInPage;
  listing.replace(listing.find("TYPE"), 4, family().type);
  TextList tags, names, ids, states, texts, markup;
  (page_.*family().list)(&tags, &names, &ids, &states, &texts, &markup, false);
  EXPECT_EQ(JoinRows({&tags, &names, &ids, &states, &texts, &markup}), ComputedInPage(page_, Document(), listing));
}

TEST_P(Toggles, APageWithoutTheFamily) {
  Show("<!DOCTYPE html><html><body><input type=\"text\" name=\"a\"><select></select></body></html>");
  TextList tags = ListOf({"kept"});
  EXPECT_EQ((page_.*family().count)(true), 0);
  EXPECT_EQ((page_.*family().list)(&tags, nullptr, nullptr, nullptr, nullptr, nullptr, true), 1);
  EXPECT_EQ(tags, ListOf({"kept"}));
  EXPECT_FALSE((page_.*family().check)(""));
  EXPECT_FALSE((page_.*family().uncheck)("1"));
  EXPECT_FALSE((page_.*family().setValue)(1, "x"));
  EXPECT_FALSE((page_.*family().setName)(1, "x"));
  Text kept = "kept";
  (page_.*family().info)(1, &kept, nullptr, nullptr, nullptr);
  EXPECT_EQ(kept, "kept");
}

INSTANTIATE_TEST_SUITE_P(Families, Toggles, ::testing::Combine(::testing::Values(0, 1), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<int, bool>>& run) {
                           return std::string(kFamilies[std::get<0>(run.param)].name) +
                                  (std::get<1>(run.param) ? "ReadAhead" : "LiveReads");
                         });

}  // namespace
}  // namespace vesperin::testing
