// The text box family on real fixture pages.
#include <gtest/gtest.h>
#include <webkit2/webkit2.h>

#include <string>

#include "browser/gobject_owner.h"
#include "page_host.h"
#include "platform/message_queue.h"
#include "read_ahead_test.h"
#include "text/code_page.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Text boxes, in order: a (ID b), b, 2, untyped (no ID; an input without a type is a text
// box), f (a file input). Between them inputs of other kinds, some with the same names.
constexpr const char* kBoxPage = R"(<!DOCTYPE html><html><body><form onsubmit="return false">
<input type="TEXT" name="a" id="b" value="va">
<input type="checkbox" name="2" id="c2"><input type="hidden" name="h" value="hv">
<input type="Password" name="b" id="pw" value="vb">
<input type="radio" name="c"><input type="submit" name="2" value="x"><input type="email" name="e">
<input type="text" name="2" id="last" value="v2">
<input name="untyped" value="vu">
<textarea name="a">area</textarea>
<input type="FILE" name="f" id="file">
</form></body></html>)";

// Every input's value, in document order, joined by "|".
Text InputValues(const AutomationObject& document) {
  AutomationObject inputs = CallObjectMethod(document, "querySelectorAll", {"input"});
  const int n = static_cast<int>(GetNumberProperty(inputs, "length"));
  Text values;
  for (int i = 0; i < n; ++i) {
    if (i > 0) values += '|';
    values += GetTextProperty(CallObjectMethod(inputs, "item", {static_cast<double>(i)}), "value");
  }
  return values;
}

class TextBoxes : public ReadAheadPageTest {};

TEST_P(TextBoxes, FillTextBoxTriesNameIdThenPositionPerBox) {
  struct Case {
    const char* key;
    bool filled;
    const char* values;  // every input's value afterwards, in document order
  };
  const Case cases[] = {
      {"a", true, "new|on|hv|vb|on|x||v2|vu|"},
      {"b", true, "new|on|hv|vb|on|x||v2|vu|"},    // the first box's ID before the second box's name
      {"pw", true, "va|on|hv|new|on|x||v2|vu|"},   //
      {"2", true, "va|on|hv|new|on|x||v2|vu|"},    // the second box, before the box named 2
      {"3", true, "va|on|hv|vb|on|x||new|vu|"},    //
      {"1e0", true, "new|on|hv|vb|on|x||v2|vu|"},  //
      {" 2", true, "va|on|hv|new|on|x||v2|vu|"},   //
      {"2.00000005", true, "va|on|hv|new|on|x||v2|vu|"},
      {"2.000001", false, "va|on|hv|vb|on|x||v2|vu|"},
      {"", true, "va|on|hv|vb|on|x||v2|new|"},     // the first box without a name or ID
      {"h", false, "va|on|hv|vb|on|x||v2|vu|"},    // a hidden input is no text box
      {"e", false, "va|on|hv|vb|on|x||v2|vu|"},    // nor is an email input
      {"0", false, "va|on|hv|vb|on|x||v2|vu|"},
      {"-1", false, "va|on|hv|vb|on|x||v2|vu|"},
      {"6", false, "va|on|hv|vb|on|x||v2|vu|"},
      {"abc", false, "va|on|hv|vb|on|x||v2|vu|"},
  };
  for (const auto& c : cases) {
    Show(kBoxPage);
    EXPECT_EQ(page_.FillTextBox(c.key, "new"), c.filled) << c.key;
    EXPECT_EQ(InputValues(Document()), c.values) << c.key;
  }
}

// Answers the file choosers that the page asks for, counting them, so that no dialog opens.
class FileChooserStandIn {
 public:
  FileChooserStandIn()
      : connection_(PageHost::Instance().view(), "run-file-chooser", G_CALLBACK(&FileChooserStandIn::OnRun), this) {}
  int asked = 0;

 private:
  static gboolean OnRun(WebKitWebView*, WebKitFileChooserRequest* request, gpointer self) {
    ++static_cast<FileChooserStandIn*>(self)->asked;
    webkit_file_chooser_request_cancel(request);
    return TRUE;
  }
  SignalConnection connection_;
};

TEST_P(TextBoxes, FileInputRefusesAValueButCanBeCleared) {
  Show(kBoxPage);
  FileChooserStandIn chooser;
  EXPECT_FALSE(page_.FillTextBox("f", "C:\\secret.txt"));
  EXPECT_EQ(Read("file", "value"), "");
  EXPECT_TRUE(page_.FillTextBox("5", ""));
  EXPECT_EQ(Read("file", "value"), "");
}

// The click a fill fires is to run the page's handlers without the element's default
// action: on a file input, no file chooser.
TEST_P(TextBoxes, FillFiresTheClickWithoutOpeningTheFileChooser) {
  Show(kBoxPage);
  FileChooserStandIn chooser;
  page_.FillTextBox("f", "");
  EXPECT_EQ(Read("file", "value"), "");  // one more round trip: the request would have come by now
  EXPECT_EQ(chooser.asked, 0);

  // The page's handlers still run, and still tell whether they cancelled the click.
  Show(R"html(<input type="file" id="keeps" onclick="document.title += 'keeps|'">
<input type="file" id="cancels" onclick="document.title += 'cancels|'; return false">)html");
  EXPECT_TRUE(page_.FireElementEvent(ById("keeps"), "onclick"));
  EXPECT_FALSE(page_.FireElementEvent(ById("cancels"), "onclick"));
  EXPECT_EQ(Title(), "keeps|cancels|");
  EXPECT_EQ(chooser.asked, 0);
}

TEST_P(TextBoxes, GetTextBoxValueTriesEveryNameAndIdBeforeAnyPosition) {
  Show(kBoxPage);
  struct Case {
    const char* key;
    const char* value;
  };
  const Case cases[] = {
      {"2", "v2"},   // the box named 2, not the second box
      {"b", "va"},   // the first box's ID comes before the second box's name
      {"pw", "vb"},  {"last", "v2"}, {"4", "vu"}, {"1e0", "va"}, {"", "vu"},
      {"6", ""},     {"0", ""},      {"h", ""},   {"x", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(page_.GetTextBoxValue(c.key), c.value) << c.key;
}

TEST_P(TextBoxes, GetTextBoxIndexTriesEveryNameBeforeAnyId) {
  Show(kBoxPage);
  struct Case {
    const char* key;
    int32_t index;
  };
  const Case cases[] = {
      {"b", 2},  // the second box's name wins over the first box's ID
      {"a", 1}, {"2", 3}, {"last", 3}, {"untyped", 4}, {"file", 5},
      {"", 4},  // no box lacks a name; the fourth lacks an ID
      {"4", 0}, {"1", 0}, {"h", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(page_.GetTextBoxIndex(c.key), c.index) << c.key;
}

TEST_P(TextBoxes, RenamingAndInfoByPosition) {
  Show(kBoxPage);
  EXPECT_TRUE(page_.SetTextBoxIdByIndex(2, "renamed"));
  EXPECT_EQ(Read("renamed", "value"), "vb");
  EXPECT_TRUE(page_.SetTextBoxNameByIndex(5, "新"_cp));
  EXPECT_EQ(Read("file", "name"), "新"_cp);
  for (int32_t index : {0, -1, 6}) {
    EXPECT_FALSE(page_.SetTextBoxIdByIndex(index, "x")) << index;
    EXPECT_FALSE(page_.SetTextBoxNameByIndex(index, "x")) << index;
  }
  EXPECT_TRUE(ById("x").IsEmpty());

  Text value = "v", name = "n", id = "i", type = "t";
  page_.GetTextBoxInfoByIndex(1, &value, &name, &id, &type);
  EXPECT_EQ(value, "va");
  EXPECT_EQ(name, "a");
  EXPECT_EQ(id, "b");
  EXPECT_EQ(type, "text");
  page_.GetTextBoxInfoByIndex(2, nullptr, &name, nullptr, &type);
  EXPECT_EQ(value, "va");  // not given: untouched
  EXPECT_EQ(name, "b");
  EXPECT_EQ(type, "password");
  for (int32_t index : {0, -1, 6}) {
    Text kept = "kept";
    page_.GetTextBoxInfoByIndex(index, &kept, &kept, &kept, &kept);
    EXPECT_EQ(kept, "kept") << index;
  }
}

TEST_P(TextBoxes, ListAndCountWithNumbering) {
  Show(kBoxPage);
  TextList tags, values, names, ids, types, markup;
  EXPECT_EQ(page_.ListTextBoxes(&tags, &values, &names, &ids, &types, &markup), 5);
  EXPECT_EQ(tags, ListOf({"INPUT", "INPUT", "INPUT", "INPUT", "INPUT"}));
  EXPECT_EQ(values, ListOf({"va", "vb", "v2", "vu", ""}));
  EXPECT_EQ(names, ListOf({"a", "b", "2", "untyped", "f"}));
  EXPECT_EQ(ids, ListOf({"b", "pw", "last", "", "file"}));
  EXPECT_EQ(types, ListOf({"text", "password", "text", "text", "file"}));  // lower-cased
  EXPECT_EQ(markup.Item(2), R"(<input type="Password" name="b" id="pw" value="vb">)");

  // Numbered after reading; the second listing records the labels of the first, except
  // where the page refused the label (the file input).
  TextList numbered;
  EXPECT_EQ(page_.ListTextBoxes(&tags, &numbered, nullptr, nullptr, nullptr, nullptr, true), 10);
  EXPECT_EQ(numbered, ListOf({"va", "vb", "v2", "vu", ""}));
  EXPECT_EQ(page_.ListTextBoxes(nullptr, &numbered), 0);  // no tag list given
  EXPECT_EQ(numbered.Item(7), "文本框2"_cp);
  EXPECT_EQ(numbered.Item(10), "");

  Show(kBoxPage);
  EXPECT_EQ(page_.GetTextBoxCount(), 5);
  EXPECT_EQ(Read("pw", "value"), "vb");
  EXPECT_EQ(page_.GetTextBoxCount(true), 5);
  EXPECT_EQ(Read("pw", "value"), "文本框2"_cp);  // a password field is numbered too
  EXPECT_EQ(Read("last", "value"), "文本框3"_cp);
  EXPECT_EQ(Read("c2", "value"), "on");
}

constexpr const char* kEventPage = R"(<!DOCTYPE html><html><body>
<input type="text" name="e" id="e" value="old"
  onfocus="document.title += 'focus:' + this.value + '|'" onclick="document.title += 'click:' + this.value + '|'"
  onchange="document.title += 'change|'" oninput="document.title += 'input|'" onblur="document.title += 'blur|'">
<input type="text" id="other">
<script>document.getElementById('e').addEventListener('click', () => { document.title += 'listener|'; });</script>
</body></html>)";

Text ActiveId(const AutomationObject& document) {
  return GetTextProperty(GetObjectProperty(document, "activeElement"), "id");
}

TEST_P(TextBoxes, FillFocusesWritesThenFiresTheClick) {
  Show(kEventPage);
  ClearTitle();
  EXPECT_TRUE(page_.FillTextBox("e", "new"));
  // Focus sees the old value, the click the new one; a write by the page is no typing, so
  // neither input nor change is seen.
  EXPECT_EQ(Title(), "focus:old|click:new|listener|");
  EXPECT_EQ(ActiveId(Document()), "e");

  CallMethod(ById("other"), "focus");
  ClearTitle();
  EXPECT_TRUE(page_.FillTextBox("e", "again", true));
  EXPECT_EQ(Title(), "click:again|listener|");
  EXPECT_EQ(ActiveId(Document()), "other");
  EXPECT_EQ(Read("e", "value"), "again");
}

constexpr const char* kLimitsPage = R"(<!DOCTYPE html><html><body>
<input type="text" name="ro" id="ro" readonly value="r" onclick="document.title += 'ro|'">
<input type="text" name="dis" id="dis" disabled value="d">
<input type="text" name="max" id="max" maxlength="3" value="m">
<input type="password" name="zero" id="zero" maxlength="0">
<fieldset disabled><input type="text" name="fenced" id="fenced" value="f"></fieldset>
</body></html>)";

TEST_P(TextBoxes, FillMeetsReadOnlyDisabledAndMaxLengthAsTypingWould) {
  struct Case {
    const char* key;
    Text value;
    bool accepted;
    const char* id;
    Text after;
  };
  const Case cases[] = {
      {"ro", "x", false, "ro", "r"},
      {"dis", "x", false, "dis", "d"},
      {"fenced", "x", false, "fenced", "f"},  // inside a disabled fieldset
      {"max", "abcdef", true, "max", "abc"},
      {"max", "ab", true, "max", "ab"},
      {"max", "中文字符"_cp, true, "max", "中文字"_cp},
      {"max", "ab😀"_cp, true, "max", "ab"},  // never half a character
      {"max", "a😀b"_cp, true, "max", "a😀"_cp},
      {"zero", "abc", true, "zero", ""},
  };
  for (const auto& c : cases) {
    Show(kLimitsPage);
    ClearTitle();
    EXPECT_EQ(page_.FillTextBox(c.key, c.value), c.accepted) << c.key;
    EXPECT_EQ(Read(c.id, "value"), c.after) << c.key;
  }
  Show(kLimitsPage);
  ClearTitle();
  EXPECT_FALSE(page_.FillTextBox("ro", "x"));
  EXPECT_EQ(Title(), "ro|");  // the click still comes
  EXPECT_EQ(ActiveId(Document()), "ro");
}

constexpr const char* kThreeBoxPage = R"(<!DOCTYPE html><html><body>
<input type="text" id="t1" name="n1"><input type="text" id="t2" name="n2"><input type="text" id="t3" name="n3">
</body></html>)";

// A handler run by the walk's first pump step removes the second box and renames the third.
TEST_P(TextBoxes, BoxRemovedByAHandlerInTheMiddleOfAWalk) {
  Show(kThreeBoxPage);
  bool ran = false;
  auto removeSecond = [&] {
    ran = true;
    page_.RunScript("document.getElementById('t2').remove(); document.getElementById('t3').name = 'changed';");
  };
  PostMessageToQueue(removeSecond);
  TextList names, ids;
  EXPECT_EQ(page_.ListTextBoxes(nullptr, nullptr, &names, &ids), 0);
  EXPECT_TRUE(ran);
  // The length was read once: the last place now holds nothing and is passed over.
  EXPECT_EQ(names, ListOf({"n1", "changed"}));
  EXPECT_EQ(ids, ListOf({"t1", "t3"}));

  Show(kThreeBoxPage);
  PostMessageToQueue(removeSecond);
  EXPECT_FALSE(page_.FillTextBox("n2", "x"));
  EXPECT_TRUE(page_.FillTextBox("2", "x"));
  EXPECT_EQ(Read("t3", "value"), "x");
}

constexpr const char* kNoBoxPage = R"(<!DOCTYPE html><html><body>
<input type="checkbox" name="1"><input type="submit" name="a"><textarea name="a"></textarea>
</body></html>)";

TEST_P(TextBoxes, PageWithoutTextBoxes) {
  Show(kNoBoxPage);
  EXPECT_EQ(page_.GetTextBoxCount(true), 0);
  EXPECT_FALSE(page_.FillTextBox("1", "x"));
  EXPECT_FALSE(page_.FillTextBox("", "x"));
  EXPECT_FALSE(page_.FillTextBox("a", "x"));
  EXPECT_EQ(page_.GetTextBoxValue("a"), "");
  EXPECT_EQ(page_.GetTextBoxIndex(""), 0);
  EXPECT_FALSE(page_.SetTextBoxIdByIndex(1, "x"));
  Text kept = "kept";
  page_.GetTextBoxInfoByIndex(1, &kept);
  EXPECT_EQ(kept, "kept");
  TextList tags = ListOf({"kept"});
  EXPECT_EQ(page_.ListTextBoxes(&tags), 1);
  EXPECT_EQ(tags, ListOf({"kept"}));

  PageAutomation unbound;
  EXPECT_EQ(unbound.GetTextBoxCount(true), 0);
  EXPECT_FALSE(unbound.FillTextBox("", "x"));
  EXPECT_EQ(unbound.GetTextBoxValue(""), "");
  EXPECT_EQ(unbound.GetTextBoxIndex(""), 0);
  EXPECT_FALSE(unbound.SetTextBoxNameByIndex(1, "x"));
  EXPECT_EQ(unbound.ListTextBoxes(&tags), 1);
}

INSTANTIATE_TEST_SUITE_P(Both, TextBoxes, ::testing::Bool(), ReadAheadName);

}  // namespace
}  // namespace vesperin::testing
