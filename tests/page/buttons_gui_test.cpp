// The button family on real fixture pages. Every button records its click in the title and
// stops its default action (no submission, no reset).
#include <gtest/gtest.h>

#include "platform/message_queue.h"
#include "read_ahead_test.h"
#include "text/code_page.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Button order: b1 b2 (the BUTTON elements) then s1 s2 s3 (the INPUT buttons);
// document order: s1 b1 s2 b2 s3.
constexpr const char* kButtonPage = R"(<!DOCTYPE html><html><body><form>
<input type="Submit" id="s1" name="first" value="Go" onclick="document.title += 's1'; return false">
<p>between</p>
<button id="b1" name="bn" onclick="document.title += 'b1'; return false">Press</button>
<input type="text" id="t1" name="2" value="2">
<input type="BUTTON" id="s2" value="2" onclick="document.title += 's2'; return false">
<input type="image" id="i1" name="Go"><input type="checkbox" id="c1" value="Go"><input type="radio" id="r1">
<button type="reset" id="3" onclick="document.title += 'b2'; return false">2</button>
<input type="reSet" id="s3" name="r" value="Reset" onclick="document.title += 's3'; return false">
</form></body></html>)";

class Buttons : public ReadAheadPageTest {};

TEST_P(Buttons, ClickButtonTriesCaptionNameIdThenPosition) {
  Show(kButtonPage);
  struct Case {
    const char* key;
    bool clicked;
    const char* title;  // which buttons ran their handler
  };
  const Case cases[] = {
      {"Press", true, "b1"},       // a BUTTON's caption
      {"Go", false, ""},           // an INPUT's caption is its value, which is not tested
      {"first", true, "s1"},       // name
      {"s2", true, "s2"},          // ID
      {"1", true, "b1"},           // BUTTON elements come first
      {"2", true, "b2"},           // caption and position of the same button
      {"3", true, "b2"},           // the second button's ID comes before the third position
      {"4", true, "s2"},           //
      {"5", true, "s3"},           //
      {"6", false, ""},            // past the end
      {"0", false, ""},            //
      {"-1", false, ""},           //
      {"1e0", true, "b1"},         // read as a number
      {" 4", true, "s2"},          // leading blank skipped by the number reading
      {"4.00000005", true, "s2"},  // within 1e-7
      {"4.000001", false, ""},     // a millionth off
      {"abc", false, ""},          //
      {"", true, "b2"},            // the first button with an empty caption, name or ID: b2 has no name
  };
  for (const auto& c : cases) {
    ClearTitle();
    EXPECT_EQ(page_.ClickButton(c.key), c.clicked) << c.key;
    EXPECT_EQ(Title(), c.title) << c.key;
  }
}

TEST_P(Buttons, ButtonIndexTestsValueNameAndIdWithoutPosition) {
  Show(kButtonPage);
  struct Case {
    const char* key;
    int32_t index;
  };
  const Case cases[] = {
      {"Go", 3},    {"Press", 0}, {"first", 3}, {"s2", 4}, {"bn", 1},  {"r", 5},
      {"2", 4},     // the INPUT's value; the BUTTON captioned 2 is not looked at by caption
      {"3", 2},     // ID
      {"1", 0},     // no position test
      {"", 1},      // b1 has an empty value
      {"Reset", 5}, {" Go", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(page_.GetButtonIndex(c.key), c.index) << c.key;
}

TEST_P(Buttons, RenamingCountsButtonsInDocumentOrder) {
  Show(kButtonPage);
  EXPECT_TRUE(page_.SetButtonIdByIndex(1, "first-in-document"));
  EXPECT_EQ(Read("first-in-document", "value"), "Go");  // s1, the third in button order
  EXPECT_TRUE(page_.SetButtonNameByIndex(2, "renamed"));
  EXPECT_EQ(Read("b1", "name"), "renamed");
  EXPECT_TRUE(page_.SetButtonNameByIndex(4, "新"_cp));
  EXPECT_EQ(Read("3", "name"), "新"_cp);

  for (int32_t index : {0, -1, 6}) {
    EXPECT_FALSE(page_.SetButtonIdByIndex(index, "x")) << index;
    EXPECT_FALSE(page_.SetButtonNameByIndex(index, "x")) << index;
  }
  EXPECT_TRUE(ById("x").IsEmpty());
  EXPECT_EQ(Read("s3", "name"), "r");
}

TEST_P(Buttons, InfoByIndexInButtonOrder) {
  Show(kButtonPage);
  Text value = "v", name = "n", id = "i", type = "t";
  page_.GetButtonInfoByIndex(3, &value, &name, &id, &type);
  EXPECT_EQ(value, "Go");
  EXPECT_EQ(name, "first");
  EXPECT_EQ(id, "s1");
  EXPECT_EQ(type, "submit");  // as the page reports it

  page_.GetButtonInfoByIndex(2, &value, nullptr, &id, &type);
  EXPECT_EQ(value, "");
  EXPECT_EQ(name, "first");  // not given: untouched
  EXPECT_EQ(id, "3");
  EXPECT_EQ(type, "reset");

  for (int32_t index : {0, -1, 6}) {
    Text kept = "kept";
    page_.GetButtonInfoByIndex(index, &kept, &kept, &kept, &kept);
    EXPECT_EQ(kept, "kept") << index;
  }
  page_.GetButtonInfoByIndex(1);
}

TEST_P(Buttons, ListButtonsAppendsSixValuesPerButton) {
  Show(kButtonPage);
  TextList tags, values, names, ids, types, markup;
  EXPECT_EQ(page_.ListButtons(&tags, &values, &names, &ids, &types, &markup), 5);
  EXPECT_EQ(tags, ListOf({"BUTTON", "BUTTON", "INPUT", "INPUT", "INPUT"}));
  EXPECT_EQ(values, ListOf({"", "", "Go", "2", "Reset"}));
  EXPECT_EQ(names, ListOf({"bn", "", "first", "", "r"}));
  EXPECT_EQ(ids, ListOf({"b1", "3", "s1", "s2", "s3"}));
  EXPECT_EQ(types, ListOf({"submit", "reset", "submit", "button", "reset"}));
  EXPECT_EQ(markup.Item(2), R"(<button type="reset" id="3" onclick="document.title += 'b2'; return false">2</button>)");

  // Appended to what the lists held; numbered after reading, so the values are the old ones.
  EXPECT_EQ(page_.ListButtons(&tags, &values, nullptr, nullptr, nullptr, nullptr, true), 10);
  EXPECT_EQ(values.Item(8), "Go");
  EXPECT_EQ(Read("s1", "value"), "按钮3"_cp);
  EXPECT_EQ(Read("b1", "value"), "按钮1"_cp);
  EXPECT_EQ(Read("b1", "innerText"), "Press");  // a BUTTON's caption is its content

  TextList onlyIds;
  EXPECT_EQ(page_.ListButtons(nullptr, nullptr, nullptr, &onlyIds), 0);  // no tag list given
  EXPECT_EQ(onlyIds.Count(), 5);
}

TEST_P(Buttons, CountNumbersTheCaptionsOfInputButtons) {
  Show(kButtonPage);
  EXPECT_EQ(page_.GetButtonCount(), 5);
  EXPECT_EQ(Read("s3", "value"), "Reset");
  EXPECT_EQ(page_.GetButtonCount(true), 5);
  EXPECT_EQ(Read("s1", "value"), "按钮3"_cp);
  EXPECT_EQ(Read("s2", "value"), "按钮4"_cp);
  EXPECT_EQ(Read("s3", "value"), "按钮5"_cp);
  EXPECT_EQ(Read("3", "value"), "按钮2"_cp);
  EXPECT_EQ(Read("c1", "value"), "Go");  // other inputs are no buttons
  EXPECT_EQ(Read("t1", "value"), "2");
}

constexpr const char* kNoButtonPage = R"(<!DOCTYPE html><html><body>
<input type="text" name="1" id="1"><input type="image" name="x"><a href="#">1</a>
</body></html>)";

TEST_P(Buttons, PageWithoutButtons) {
  Show(kNoButtonPage);
  EXPECT_EQ(page_.GetButtonCount(true), 0);
  EXPECT_EQ(Read("1", "value"), "");
  EXPECT_EQ(page_.GetButtonIndex("1"), 0);
  EXPECT_FALSE(page_.ClickButton("1"));
  EXPECT_FALSE(page_.ClickButton(""));
  EXPECT_FALSE(page_.SetButtonIdByIndex(1, "x"));
  TextList tags = ListOf({"kept"});
  EXPECT_EQ(page_.ListButtons(&tags, nullptr, nullptr, nullptr, nullptr, nullptr, true), 1);
  EXPECT_EQ(tags, ListOf({"kept"}));

  PageAutomation unbound;
  EXPECT_EQ(unbound.GetButtonCount(true), 0);
  EXPECT_FALSE(unbound.ClickButton(""));
  EXPECT_EQ(unbound.GetButtonIndex(""), 0);
  EXPECT_FALSE(unbound.SetButtonNameByIndex(1, "x"));
  EXPECT_EQ(unbound.ListButtons(&tags), 1);
}

// A button whose click removes the button after it: the next walk no longer sees it.
constexpr const char* kRemovingPage = R"html(<!DOCTYPE html><html><body>
<button id="b1" onclick="document.getElementById('b2').remove()">one</button>
<button id="b2" onclick="document.title = 'b2'">two</button>
<input type="submit" id="s1" value="three" onclick="document.title = 's1'; return false">
</body></html>)html";

TEST_P(Buttons, ButtonRemovedByAClickHandler) {
  Show(kRemovingPage);
  EXPECT_TRUE(page_.ClickButton("one"));
  EXPECT_TRUE(ById("b2").IsEmpty());
  EXPECT_EQ(page_.GetButtonCount(), 2);
  EXPECT_FALSE(page_.ClickButton("two"));
  ClearTitle();
  EXPECT_TRUE(page_.ClickButton("2"));
  EXPECT_EQ(Title(), "s1");
}

// A handler run by the first pump step removes an INPUT button: the INPUT stage, whose
// length is read when it begins, never sees it.
TEST_P(Buttons, HandlerInTheButtonStageChangesTheInputStage) {
  Show(kButtonPage);
  bool ran = false;
  PostMessageToQueue([&] {
    ran = true;
    page_.RunScript("document.getElementById('s1').remove()");
  });
  TextList ids;
  page_.ListButtons(nullptr, nullptr, nullptr, &ids);
  EXPECT_TRUE(ran);
  EXPECT_EQ(ids, ListOf({"b1", "3", "s2", "s3"}));
}

INSTANTIATE_TEST_SUITE_P(Both, Buttons, ::testing::Bool(), ReadAheadName);

}  // namespace
}  // namespace vesperin::testing
