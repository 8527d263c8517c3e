// The multi-line text box family on real fixture pages.
#include <gtest/gtest.h>

#include "read_ahead_test.h"
#include "text/code_page.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Multi-line text boxes, in order: a, b, 2 (ID t3), and one with an ID only; a text box
// named b between them.
constexpr const char* kAreaPage = R"(<!DOCTYPE html><html><body>
<textarea name="a"
  onfocus="document.title += 'focus|'" onclick="document.title += 'click|'">one</textarea>
<input type="text" name="b" value="box">
<textarea name="b">two</textarea>
<p><textarea name="2" id="t3">three</textarea></p>
<textarea id="noname" maxlength="4">four</textarea>
<textarea id="locked" readonly>five</textarea>
</body></html>)";

// Every text area's value, in document order, joined by "|".
Text AreaValues(const AutomationObject& document) {
  // The collection's item() takes a 0-based index, while the library's positions start at 1.
  AutomationObject areas = CallObjectMethod(document, "querySelectorAll", {"textarea"});
  const int n = static_cast<int>(GetNumberProperty(areas, "length"));
  Text values;
  for (int i = 0; i < n; ++i) {
    if (i > 0) values += '|';
    values += GetTextProperty(CallObjectMethod(areas, "item", {static_cast<double>(i)}), "value");
  }
  return values;
}

// Parameterised on a bool (see the instantiation), so every test below runs twice.
class TextAreas : public ReadAheadPageTest {};

// Each area is tested in turn against name, ID and 1-based position, and the first area that
// matches any of them wins. So "2" hits the second area (position 2) before reaching the one named
// 2. Numeric keys are parsed loosely: "1e0" is 1, " 3" is 3, "4.00000005" is 4. "0", "-2", "7" and
// "abc" match nothing.
TEST_P(TextAreas, FillAndReadSelectTheSameAreaElementByElement) {
  struct Case {
    const char* key;
    const char* read;    // GetTextAreaValue before the fill
    const char* values;  // every text area's value after the fill
  };
  const Case cases[] = {
      {"a", "one", "new|two|three|four|five"},
      {"b", "two", "one|new|three|four|five"},     // the text box named b is passed over
      {"2", "two", "one|new|three|four|five"},     // the second area, before the one named 2
      {"t3", "three", "one|two|new|four|five"},    //
      {"", "one", "new|two|three|four|five"},      // the first area without an ID
      {"4", "four", "one|two|three|new|five"},     //
      {"4.00000005", "four", "one|two|three|new|five"},
      {"1e0", "one", "new|two|three|four|five"},   //
      {" 3", "three", "one|two|new|four|five"},    //
      {"7", "", "one|two|three|four|five"},
      {"0", "", "one|two|three|four|five"},
      {"-2", "", "one|two|three|four|five"},
      {"abc", "", "one|two|three|four|five"},
  };
  // The page is reloaded each time, so every case starts from the original values.
  for (const auto& c : cases) {
    Show(kAreaPage);
    EXPECT_EQ(page_.GetTextAreaValue(c.key), c.read) << c.key;
    ClearTitle();
    // A fill succeeds exactly when the read found an area, i.e. when the expected read is
    // non-empty.
    EXPECT_EQ(page_.FillTextArea(c.key, "new"), *c.read != '\0') << c.key;
    EXPECT_EQ(AreaValues(Document()), c.values) << c.key;
    // Unlike the text-box fill, an area fill fires neither focus nor click here.
    EXPECT_EQ(Title(), "") << c.key;  // no focus, no click
  }
}

// A readonly area refuses the value; maxlength 4 cuts "line1\nline2" to "line".
TEST_P(TextAreas, FillMeetsReadOnlyAndMaxLengthAsTypingWould) {
  Show(kAreaPage);
  EXPECT_FALSE(page_.FillTextArea("locked", "x"));
  EXPECT_EQ(Read("locked", "value"), "five");
  EXPECT_TRUE(page_.FillTextArea("noname", "line1\nline2"));
  EXPECT_EQ(Read("noname", "value"), "line");
}

// Only name, then ID, are tested, element by element; positions never are, so "1" gives 0. ""
// matches the first area, which has no ID.
TEST_P(TextAreas, IndexTestsNameThenIdElementByElementWithoutPosition) {
  Show(kAreaPage);
  struct Case {
    const char* key;
    int32_t index;
  };
  const Case cases[] = {{"2", 3}, {"b", 2}, {"t3", 3}, {"noname", 4}, {"", 1}, {"1", 0}, {"box", 0}, {"locked", 5}};
  for (const auto& c : cases) EXPECT_EQ(page_.GetTextAreaIndex(c.key), c.index) << c.key;
}

TEST_P(TextAreas, InfoListAndCount) {
  Show(kAreaPage);
  Text value = "v", name = "n", id = "i", type = "t";
  page_.GetTextAreaInfoByIndex(3, &value, &name, &id, &type);
  EXPECT_EQ(value, "three");
  EXPECT_EQ(name, "2");
  EXPECT_EQ(id, "t3");
  EXPECT_EQ(type, "textarea");
  // Positions 0, -1 and 6 are out of range (5 areas), so the outputs keep their old contents.
  for (int32_t index : {0, -1, 6}) {
    Text kept = "kept";
    page_.GetTextAreaInfoByIndex(index, &kept, &kept, &kept, &kept);
    EXPECT_EQ(kept, "kept") << index;
  }

  TextList tags, values, names, ids, types, markup;
  EXPECT_EQ(page_.ListTextAreas(&tags, &values, &names, &ids, &types, &markup), 5);
  EXPECT_EQ(tags, ListOf({"TEXTAREA", "TEXTAREA", "TEXTAREA", "TEXTAREA", "TEXTAREA"}));
  EXPECT_EQ(values, ListOf({"one", "two", "three", "four", "five"}));
  EXPECT_EQ(names, ListOf({"a", "b", "2", "", ""}));
  EXPECT_EQ(ids, ListOf({"", "", "t3", "noname", "locked"}));
  EXPECT_EQ(types, ListOf({"textarea", "textarea", "textarea", "textarea", "textarea"}));
  EXPECT_EQ(markup.Item(3), R"(<textarea name="2" id="t3">three</textarea>)");

  // The lists are appended to, not cleared: the tag count is 5 + 5 = 10, and entry 6 is the first
  // area's value, read before the numbering relabels it.
  EXPECT_EQ(page_.ListTextAreas(&tags, &values, nullptr, nullptr, nullptr, nullptr, true), 10);
  EXPECT_EQ(values.Item(6), "one");  // read before numbering
  EXPECT_EQ(Read("t3", "value"), "多行文本框3"_cp);
  EXPECT_EQ(Read("locked", "value"), "多行文本框5"_cp);  // a label is no typing

  // Without the flag, counting leaves values alone; with true, it writes numbered labels.
  Show(kAreaPage);
  EXPECT_EQ(page_.GetTextAreaCount(), 5);
  EXPECT_EQ(Read("t3", "value"), "three");
  EXPECT_EQ(page_.GetTextAreaCount(true), 5);
  EXPECT_EQ(Read("noname", "value"), "多行文本框4"_cp);
}

constexpr const char* kNoAreaPage = R"(<!DOCTYPE html><html><body>
<input type="text" name="a"><input type="text" name="1"><div name="a">not an area</div>
</body></html>)";

// Nothing matches, and the given list is left unchanged, so its count of 2 is returned.
TEST_P(TextAreas, PageWithoutTextAreas) {
  Show(kNoAreaPage);
  EXPECT_EQ(page_.GetTextAreaCount(true), 0);
  EXPECT_FALSE(page_.FillTextArea("a", "x"));
  EXPECT_FALSE(page_.FillTextArea("1", "x"));
  EXPECT_EQ(page_.GetTextAreaValue(""), "");
  EXPECT_EQ(page_.GetTextAreaIndex("a"), 0);
  Text kept = "kept";
  page_.GetTextAreaInfoByIndex(1, nullptr, &kept);
  EXPECT_EQ(kept, "kept");
  TextList tags = ListOf({"x", "y"});
  EXPECT_EQ(page_.ListTextAreas(&tags), 2);
  EXPECT_EQ(tags, ListOf({"x", "y"}));

  // A PageAutomation attached to no window gives the same empty answers.
  PageAutomation unbound;
  EXPECT_EQ(unbound.GetTextAreaCount(true), 0);
  EXPECT_FALSE(unbound.FillTextArea("", "x"));
  EXPECT_EQ(unbound.GetTextAreaValue(""), "");
  EXPECT_EQ(unbound.GetTextAreaIndex(""), 0);
  EXPECT_EQ(unbound.ListTextAreas(&tags), 2);
}

INSTANTIATE_TEST_SUITE_P(Both, TextAreas, ::testing::Bool(), ReadAheadName);

}  // namespace
}  // namespace vesperin::testing
