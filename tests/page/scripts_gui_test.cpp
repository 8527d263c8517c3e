// Scripts, selection, labels and pop-ups on real fixture pages.
#include <gtest/gtest.h>

#include "message_box_recorder.h"
#include "page_test.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin::testing {
namespace {

using namespace literals;

class Scripts : public PageTest {};

constexpr const char* kVisibilityPage = R"(<!DOCTYPE html><html><body>
<input type="password" name="box" id="box" value="v"><div id="panel">panel</div>
</body></html>)";

TEST_F(Scripts, SetElementVisibleSwitchesInputTypeOrDisplay) {
  Show(kVisibilityPage);
  MessageBoxRecorder boxes;
  EXPECT_TRUE(page_.SetElementVisible("box", false));
  EXPECT_EQ(Read("box", "type"), "hidden");
  EXPECT_TRUE(page_.SetElementVisible("box", true));
  EXPECT_EQ(Read("box", "type"), "text");  // whatever it was before it was hidden

  // An element that is not an input is hidden and shown through style.display, set to "none" and
  // then "block".
  EXPECT_TRUE(page_.SetElementVisible("panel", false));
  EXPECT_EQ(GetTextProperty(GetObjectProperty(ById("panel"), "style"), "display"), "none");
  EXPECT_TRUE(page_.SetElementVisible("panel", true));
  EXPECT_EQ(GetTextProperty(GetObjectProperty(ById("panel"), "style"), "display"), "block");
  EXPECT_TRUE(boxes.shown.empty());

  // An unknown id returns false and shows exactly one message box with empty text, this caption
  // and style 0; the successful calls above showed none.
  EXPECT_FALSE(page_.SetElementVisible("missing", false));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "");
  EXPECT_EQ(boxes.shown[0].caption, "信息："_cp);
  EXPECT_EQ(boxes.shown[0].style, 0u);
}

constexpr const char* kSelectionPage = R"(<!DOCTYPE html><html><body>
<p id="sel">Hello <b>bold</b></p><p id="target">one <span id="inner">two</span> three</p>
</body></html>)";

// document.title carries the id, so each call overwrites the page title.
void SelectContentsOf(PageAutomation& page, const char* id) {
  // Arguments cross as values, never spliced into code: the script reads the id from the title.
  SetProperty(page.document(), "title", id);
  page.RunScript(
      "var r = document.createRange(); r.selectNodeContents(document.getElementById(document.title));"
      "getSelection().removeAllRanges(); getSelection().addRange(r);");
}

// The argument picks the format: no argument, 0 and -3 give the plain text, while 1 gives the
// markup of the selected contents.
TEST_F(Scripts, SelectedTextAsTextOrMarkup) {
  Show(kSelectionPage);
  EXPECT_EQ(page_.GetSelectedText(), "");
  SelectContentsOf(page_, "sel");
  EXPECT_EQ(page_.GetSelectedText(), "Hello bold");
  EXPECT_EQ(page_.GetSelectedText(0), "Hello bold");
  EXPECT_EQ(page_.GetSelectedText(-3), "Hello bold");
  EXPECT_EQ(page_.GetSelectedText(1), "Hello <b>bold</b>");
}

// Selecting the contents of the span and pasting replaces "two" inside it, while "one " and "
// three" around it stay.
TEST_F(Scripts, PasteHtmlReplacesTheSelection) {
  Show(kSelectionPage);
  SelectContentsOf(page_, "inner");
  page_.PasteHtmlAtSelection("<i id=\"pasted\">新</i>"_cp);
  EXPECT_EQ(Read("pasted", "innerText"), "新"_cp);
  EXPECT_EQ(Read("target", "innerText"), "one 新 three"_cp);
}

constexpr const char* kDialogPage = R"(<!DOCTYPE html><html><body>dialogs</body></html>)";

// Counts are taken relative to `before`, so earlier dialogs don't matter. Once suppressed, alert
// isn't counted and confirm, prompt and showModalDialog all yield undefined. Showing the page
// again brings dialogs back.
TEST_F(Scripts, SuppressScriptDialogsSilencesThemUntilTheNextLoad) {
  Show(kDialogPage);
  const int before = browser_->scriptDialogs();
  page_.RunScript("alert('one')");
  EXPECT_EQ(browser_->scriptDialogs(), before + 1);

  page_.SuppressScriptDialogs();
  page_.RunScript(
      "alert('a'); var c = confirm('b'); var p = prompt('c'); var m = showModalDialog('d');"
      "document.title = [typeof c, typeof p, typeof m].join();");
  EXPECT_EQ(browser_->scriptDialogs(), before + 1);
  EXPECT_EQ(Title(), "undefined,undefined,undefined");

  Show(kDialogPage);
  page_.RunScript("alert('again')");
  EXPECT_EQ(browser_->scriptDialogs(), before + 2);
}

// The second argument picks the language: the default and 0 run the text as JavaScript, while 1
// and 2 leave the title at "js".
TEST_F(Scripts, RunScriptLanguages) {
  Show(kDialogPage);
  page_.RunScript("document.title = 'js'");
  EXPECT_EQ(Title(), "js");
  page_.RunScript("document.title = 'vb'", 1);
  page_.RunScript("document.title = 'other'", 2);
  EXPECT_EQ(Title(), "js");
  page_.RunScript("document.title = 'zero'", 0);
  EXPECT_EQ(Title(), "zero");
}

constexpr const char* kEventPage = R"(<!DOCTYPE html><html><body>
<input type="checkbox" id="box" onclick="document.title += 'clicked'">
<div id="refuses" onclick="return false">no</div>
<div id="plain">plain</div>
</body></html>)";

// The result follows the handler: true when it runs and doesn't return false, and true with no
// handler. It is false for "return false" and for an empty object. Only the handler runs, not the
// click's default action.
TEST_F(Scripts, FireElementEventRunsTheHandler) {
  Show(kEventPage);
  ClearTitle();
  EXPECT_TRUE(page_.FireElementEvent(ById("box"), "onclick"));
  EXPECT_EQ(Title(), "clicked");
  EXPECT_EQ(GetNumberProperty(ById("box"), "checked"), 0);  // no default action: still unchecked
  EXPECT_TRUE(page_.FireElementEvent(ById("plain"), "onclick"));
  EXPECT_FALSE(page_.FireElementEvent(ById("refuses"), "onclick"));
  EXPECT_FALSE(page_.FireElementEvent(AutomationObject(), "onclick"));
}

constexpr const char* kLabelPage = R"(<!DOCTYPE html><html><body>
<input type="text" id="t1"><input type="text" id="t2"><input type="password" id="t3">
<input type="submit" id="b1">
<select id="c1"><option>first</option><option>second</option></select>
<select multiple id="m1"><option>kept</option></select>
<input type="radio" id="r1"><input type="checkbox" id="k1"><textarea id="a1"></textarea>
<select id="c2"><option>only</option></select>
<cite id="cite1">x</cite><cite id="cite2">y</cite>
</body></html>)";

// Each kind is numbered separately in document order. Text and password inputs share the text-box
// count (1 to 3). The multiple-select m1 is skipped, so c2 is combo 2. Only a combo's first option
// is rewritten, and each cite gets an advanced-button label.
TEST_F(Scripts, LabelAllControlsNumbersEveryKind) {
  Show(kLabelPage);
  page_.LabelAllControls();
  EXPECT_EQ(Read("t1", "value"), "文本框1"_cp);
  EXPECT_EQ(Read("t2", "value"), "文本框2"_cp);
  EXPECT_EQ(Read("t3", "value"), "文本框3"_cp);
  EXPECT_EQ(Read("b1", "value"), "按钮1"_cp);
  EXPECT_EQ(page_.GetElementInnerText(CallObjectMethod(ById("c1"), "item", {0.0})), "组合框1"_cp);
  EXPECT_EQ(page_.GetElementInnerText(CallObjectMethod(ById("c1"), "item", {1.0})), "second");
  EXPECT_EQ(page_.GetElementInnerText(CallObjectMethod(ById("m1"), "item", {0.0})), "kept");
  EXPECT_EQ(page_.GetElementInnerText(CallObjectMethod(ById("c2"), "item", {0.0})), "组合框2"_cp);
  // Radio buttons and check boxes are renamed: found by their new id.
  EXPECT_EQ(Read("单选框1"_cp, "value"), "单选框1"_cp);
  EXPECT_EQ(Read("单选框1"_cp, "name"), "单选框1"_cp);
  EXPECT_EQ(Read("复选框1"_cp, "value"), "复选框1"_cp);
  EXPECT_EQ(Read("复选框1"_cp, "name"), "复选框1"_cp);
  // Renaming leaves nothing under the old id r1.
  EXPECT_TRUE(ById("r1").IsEmpty());
  EXPECT_EQ(Read("a1", "value"), "多行文本框1"_cp);
  EXPECT_EQ(Read("cite1", "innerText"), "高级按钮1"_cp);
  EXPECT_EQ(Read("cite2", "innerText"), "高级按钮2"_cp);
}

// Combo and item numbers count from 1 and skip the multiple-select, so combo 2 is c2. Item 0, item
// 3 of two-option c1, combo 3 and combo 0 all fail.
TEST_F(Scripts, ComboItemTextAndAdvancedButtonCount) {
  Show(kLabelPage);
  EXPECT_TRUE(page_.SetComboItemText(2, 1, "改"_cp));  // the multiple-choice list is no combo box
  EXPECT_EQ(page_.GetElementInnerText(CallObjectMethod(ById("c2"), "item", {0.0})), "改"_cp);
  EXPECT_FALSE(page_.SetComboItemText(1, 0, "x"));  // option item(-1)
  EXPECT_FALSE(page_.SetComboItemText(1, 3, "x"));
  EXPECT_FALSE(page_.SetComboItemText(3, 1, "x"));
  EXPECT_FALSE(page_.SetComboItemText(0, 1, "x"));

  // Both calls count the two cite elements. cite1 still reads "x" after the plain call, while
  // cite2 reads its label after the call passed true.
  EXPECT_EQ(page_.GetAdvancedButtonCount(), 2);
  EXPECT_EQ(Read("cite1", "innerText"), "x");
  EXPECT_EQ(page_.GetAdvancedButtonCount(true), 2);
  EXPECT_EQ(Read("cite2", "innerText"), "高级按钮2"_cp);
}

// A member the document lacks reads as an empty string, not as a failure.
TEST_F(Scripts, DocumentProperty) {
  Show(kLabelPage);
  EXPECT_EQ(page_.GetDocumentProperty("lookupNamespaceURI", ""), "http://www.w3.org/1999/xhtml");
  EXPECT_EQ(page_.GetDocumentProperty("noSuchMember", "x"), "");
}

constexpr const char* kPopupPage = R"(<!DOCTYPE html><html><body style="margin:0;background:#000">
<div id="anchor" style="position:absolute;left:300px;top:200px;width:10px;height:10px"></div>
</body></html>)";

constexpr Rgb kBlack = 0x000000;

TEST_F(Scripts, PopupWithDefaultsIsWhiteWithALightGreyBorder) {
  Show(kPopupPage);
  // Arguments are x, y, width and height, then the HTML. The popup spans x 20 to 120 and y 30 to
  // 90, so (20, 60) lies on its left border, (110, 80) inside it and (200, 60) on the black page.
  AutomationObject popup = page_.ShowPopup(20, 30, 100, 60, "<span id=\"in\">中文</span>"_cp);
  ASSERT_FALSE(popup.IsEmpty());
  EXPECT_TRUE(GetNumberProperty(popup, "isOpen") != 0);
  AutomationObject body = GetObjectProperty(GetObjectProperty(popup, "document"), "body");
  AutomationObject style = GetObjectProperty(body, "style");
  EXPECT_EQ(GetTextProperty(style, "backgroundColor"), "rgb(255, 255, 255)");
  EXPECT_EQ(GetTextProperty(style, "border"), "1px solid rgb(192, 192, 192)");
  EXPECT_EQ(GetTextProperty(body, "innerHTML"), "<span id=\"in\">中文</span>"_cp);

  // On the page: border at its left edge, white inside, the page around it.
  EXPECT_EQ(browser_->PixelAt(20, 60), Rgb{0xC0C0C0});
  EXPECT_EQ(browser_->PixelAt(110, 80), Rgb{0xFFFFFF});
  EXPECT_EQ(browser_->PixelAt(200, 60), kBlack);

  // Once the popup is hidden, the point that was inside it shows the page's black again.
  page_.HidePopup(popup);
  EXPECT_FALSE(GetNumberProperty(popup, "isOpen") != 0);
  EXPECT_EQ(browser_->PixelAt(110, 80), kBlack);
}

TEST_F(Scripts, PopupWithColoursBorderAndAnchor) {
  Show(kPopupPage);
  const AutomationObject anchor = ById("anchor");
  // Colours in red-lowest layout: 0x0000FF is red, 0x00FF00 green.
  AutomationObject popup = page_.ShowPopup(10, 10, 100, 50, "", 0x0000FF, 4, 0x00FF00, &anchor);
  AutomationObject style = GetObjectProperty(GetObjectProperty(GetObjectProperty(popup, "document"), "body"), "style");
  EXPECT_EQ(GetTextProperty(style, "backgroundColor"), "rgb(255, 0, 0)");
  EXPECT_EQ(GetTextProperty(style, "border"), "4px solid rgb(0, 255, 0)");
  // Placed from the anchor's corner (300, 200).
  EXPECT_EQ(browser_->PixelAt(312, 212), Rgb{0x00FF00});
  EXPECT_EQ(browser_->PixelAt(360, 235), Rgb{0xFF0000});
  // (60, 35) is where the popup would sit without an anchor, and it stays black.
  EXPECT_EQ(browser_->PixelAt(60, 35), kBlack);
  page_.HidePopup(popup);
}

}  // namespace
}  // namespace vesperin::testing
