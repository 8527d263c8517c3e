// Element lookup and document content on real fixture pages.
#include <gtest/gtest.h>

#include "page_test.h"
#include "platform/message_queue.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// The kinds tested below split these controls as follows: kind 0 is radio buttons, 1 check boxes,
// 2 submit, reset and button (s1, r1, b1), 3 single selects (so, sel2; the multiple select sm is
// left out), 4 text areas, and 5 single-line fields (t1, p1, f1, and x1, which has no type). The
// upper-case "RESET" and "Radio" still count, and the name "MySel" is there for the lower-casing
// test.
constexpr const char* kControlsPage = R"(<!DOCTYPE html><html><body>
<input type="submit" id="s1" value="S">
<input type="text" id="t1" name="tname">
<input type="RESET" id="r1">
<input type="radio" id="ra1" name="grp">
<input type="Radio" id="ra2" name="grp">
<select id="sm" multiple><option>a</option></select>
<select id="so"><option>x</option></select>
<textarea id="ta"></textarea>
<input type="checkbox" id="c1">
<input type="password" id="p1">
<input type="file" id="f1">
<button id="b1">B</button>
<input name="both" id="x1"><div id="both">div</div><div id="onlyid">only</div>
<select name="MySel" id="sel2"><option>o</option></select>
</body></html>)";

// Reads document.activeElement, so the focus tests see which control the page itself reports as
// focused.
Text ActiveElementId(const AutomationObject& document) {
  return GetTextProperty(GetObjectProperty(document, "activeElement"), "id");
}

class ElementLookup : public PageTest {};

// Positions are 1-based and counted within one kind, in document order.
TEST_F(ElementLookup, ControlByIndexCountsOnlyTheKind) {
  Show(kControlsPage);
  struct Case {
    int32_t index;
    int32_t kind;
    const char* id;  // "" when nothing is found
  };
  // Example: kind 2 holds s1, r1 and b1, so index 2 is r1, index 3 is b1, and index 4 is past the
  // end and finds nothing. Index 0, a negative index, kind 6 and kind -1 all give an empty object,
  // not an error.
  const Case cases[] = {
      {2, 2, "r1"},  {3, 2, "b1"}, {4, 2, ""},    {1, 3, "so"},  {2, 3, "sel2"}, {3, 3, ""},  {1, 0, "ra1"},
      {2, 0, "ra2"}, {1, 1, "c1"}, {1, 4, "ta"},  {1, 5, "t1"},  {2, 5, "p1"},   {3, 5, "f1"}, {4, 5, "x1"},
      {0, 2, ""},    {-1, 5, ""},  {1, 6, ""},    {1, -1, ""},
  };
  for (const auto& c : cases) {
    AutomationObject element = page_.GetControlByIndex(c.index, c.kind);
    EXPECT_EQ(GetTextProperty(element, "id"), c.id) << "index " << c.index << " kind " << c.kind;
    // Each expected id here is non-empty whenever an element exists, so emptiness of the object
    // must match an empty expected id.
    EXPECT_EQ(element.IsEmpty(), *c.id == '\0');
  }
  // With the kind left out, the lookup counts radio buttons, as kind 0 does.
  EXPECT_EQ(GetTextProperty(page_.GetControlByIndex(1), "id"), "ra1");  // kind omitted: radio buttons
}

TEST_F(ElementLookup, FocusControlByIndex) {
  Show(kControlsPage);
  EXPECT_TRUE(page_.FocusControlByIndex(1));
  EXPECT_EQ(ActiveElementId(Document()), "ra1");
  // Failed lookups, whether past the end of a kind or of an unknown kind, return false and leave
  // the focus where it was.
  EXPECT_FALSE(page_.FocusControlByIndex(4, 2));
  EXPECT_FALSE(page_.FocusControlByIndex(1, 6));
  EXPECT_EQ(ActiveElementId(Document()), "ra1");
  EXPECT_TRUE(page_.FocusControlByIndex(1, 4));
  EXPECT_EQ(ActiveElementId(Document()), "ta");
}

TEST_F(ElementLookup, NameBeforeIdAndSetElementValue) {
  Show(kControlsPage);
  // "both" is the name of x1 and the id of a div; the name is tried first, so x1 wins. "onlyid"
  // matches no name and falls back to the id.
  EXPECT_EQ(GetTextProperty(page_.GetElementByNameOrId("both"), "id"), "x1");
  EXPECT_EQ(GetTextProperty(page_.FindElementByNameOrId("onlyid"), "innerText"), "only");
  EXPECT_TRUE(page_.GetElementByNameOrId("nothing").IsEmpty());
  EXPECT_TRUE(page_.FindElementByNameOrId().IsEmpty());

  // The lookup goes by the name "tname" and reads back through the id "t1"; the non-ASCII text
  // must survive the write unchanged.
  EXPECT_TRUE(page_.SetElementValue("tname", "中文 text"_cp));
  EXPECT_EQ(Read("t1", "value"), "中文 text"_cp);
  EXPECT_FALSE(page_.SetElementValue("nothing", "v"));
}

TEST_F(ElementLookup, ElementsByTagNameAndProbes) {
  Show(kControlsPage);
  // 9 is the count of input elements in the page (s1, t1, r1, ra1, ra2, c1, p1, f1, x1). The
  // upper-case "SELECT" still finds all three selects.
  EXPECT_EQ(GetNumberProperty(page_.GetElementsByTagName("input"), "length"), 9);
  EXPECT_EQ(GetNumberProperty(page_.GetElementsByTagName("SELECT"), "length"), 3);
  const Text before = page_.GetPageHtml();
  page_.ProbeElementsByName("grp");
  page_.ProbeElementsByNameAgain("grp");
  // The two probes must leave the page markup exactly as it was.
  EXPECT_EQ(page_.GetPageHtml(), before);
}

TEST_F(ElementLookup, FindSelectLowerCasesTheCallersKey) {
  Show(kControlsPage);
  Text key = "MySel中文"_cp;
  // The key is lower-cased in place through the pointer. Only ASCII letters change: the Chinese
  // characters and digits stay as they were, and a call with no key is accepted.
  page_.FindSelect(&key);
  EXPECT_EQ(key, "mysel中文"_cp);
  Text number = "2";
  page_.FindSelect(&number);
  EXPECT_EQ(number, "2");
  page_.FindSelect();
}

constexpr const char* kSpotPage = R"(<!DOCTYPE html><html><body style="margin:0">
<a id="spot" name="nm" href="http://127.0.0.1:9/x"
   style="position:absolute;left:0;top:0;width:200px;height:100px;display:block">Spot</a>
</body></html>)";

TEST_F(ElementLookup, ElementInfoAtPoint) {
  Show(kSpotPage);
  EXPECT_EQ(GetTextProperty(page_.GetElementAtPoint(10, 10), "id"), "spot");

  bool pumped = false;
  // The posted message runs only if GetElementInfoAtPoint pumps the message queue before it
  // returns, which the check below requires.
  PostMessageToQueue([&pumped] { pumped = true; });
  Text url, tagName, innerText, name, id, href, outerHTML;
  page_.GetElementInfoAtPoint(10, 10, &url, &tagName, &innerText, &name, &id, &href, &outerHTML);
  EXPECT_TRUE(pumped);
  EXPECT_EQ(url, TestBrowser::kFixtureAddress);
  EXPECT_EQ(tagName, "A");
  EXPECT_EQ(innerText, "Spot");
  EXPECT_EQ(name, "nm");
  EXPECT_EQ(id, "spot");
  EXPECT_EQ(href, "http://127.0.0.1:9/x");
  // FindText counts from 1 and gives -1 when nothing is found, so 1 means the outer HTML begins
  // with the anchor's opening tag.
  EXPECT_EQ(FindText(outerHTML, "<a id=\"spot\""), 1);

  // Outside the view no element: the given outputs are emptied, the others stay.
  page_.GetElementInfoAtPoint(-50, -50, &url, nullptr, &innerText, nullptr, &id);
  // A call with every output null must simply do nothing.
  page_.GetElementInfoAtPoint(-50, -50, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(url, "");
  EXPECT_EQ(innerText, "");
  EXPECT_EQ(id, "");
  EXPECT_EQ(name, "nm");  // not given: untouched
  EXPECT_TRUE(page_.GetElementAtPoint(-50, -50).IsEmpty());
}

constexpr const char* kContentPage = R"(<!DOCTYPE html><html><body>
<p id="p">Hello <b>world</b></p><div id="d">x</div><span id="s">y</span><em id="e">z</em>
</body></html>)";

TEST_F(ElementLookup, ReadsThePageAndElements) {
  Show(kContentPage);
  EXPECT_NE(FindText(page_.GetPageText(), "Hello world"), -1);
  const Text html = page_.GetPageHtml();
  // The page HTML starts at the html element, with no doctype before it.
  EXPECT_EQ(FindText(html, "<html"), 1);
  EXPECT_NE(FindText(html, "<p id=\"p\">"), -1);

  AutomationObject p = ById("p");
  EXPECT_EQ(page_.GetElementInnerHtml(p), "Hello <b>world</b>");
  EXPECT_EQ(page_.GetElementInnerText(p), "Hello world");
  EXPECT_EQ(page_.GetElementOuterHtml(p), "<p id=\"p\">Hello <b>world</b></p>");
  EXPECT_EQ(page_.GetElementOuterText(p), "Hello world");

  // A default-constructed object stands for "no element": the getters return empty text for it.
  const AutomationObject none;
  EXPECT_EQ(page_.GetElementInnerHtml(none), "");
  EXPECT_EQ(page_.GetElementOuterText(none), "");
}

TEST_F(ElementLookup, WritesElements) {
  Show(kContentPage);
  AutomationObject d = ById("d");
  EXPECT_TRUE(page_.SetElementInnerHtml(d, "<i>new</i>"));
  EXPECT_EQ(page_.GetElementInnerText(d), "new");
  EXPECT_TRUE(page_.SetElementInnerText(d, "<b>中</b>"_cp));
  // Inner text is not parsed as markup: the tags come back escaped as entities.
  EXPECT_EQ(page_.GetElementInnerHtml(d), "&lt;b&gt;中&lt;/b&gt;"_cp);

  // Replacing the outer HTML swaps out the element itself, so the id "s" no longer resolves and
  // the new "u" element does.
  EXPECT_TRUE(page_.SetElementOuterHtml(ById("s"), "<u id=\"u\">under</u>"));
  EXPECT_TRUE(ById("s").IsEmpty());
  EXPECT_EQ(Read("u", "innerText"), "under");

  // Outer text replaces the element with a plain text node: the id "e" is gone, but the text is
  // still in the page.
  EXPECT_TRUE(page_.SetElementOuterText(ById("e"), "plain"));
  EXPECT_TRUE(ById("e").IsEmpty());
  EXPECT_NE(FindText(page_.GetPageText(), "plain"), -1);

  const AutomationObject none;
  EXPECT_FALSE(page_.SetElementInnerHtml(none, "x"));
  EXPECT_FALSE(page_.SetElementInnerText(none, "x"));
  EXPECT_FALSE(page_.SetElementOuterHtml(none, "x"));
  EXPECT_FALSE(page_.SetElementOuterText(none, "x"));
}

TEST_F(ElementLookup, WriteDocumentReplacesThePage) {
  Show(kContentPage);
  // After the document is written, the page is attached again before the content is read, so the
  // reads see the new document.
  page_.WriteDocument("<p id=\"w\">written</p>");
  ASSERT_TRUE(page_.AttachWindow(browser_->control(), true));
  EXPECT_EQ(Read("w", "innerText"), "written");
  EXPECT_TRUE(ById("p").IsEmpty());

  // Writing empty text still replaces the page, leaving no "w" element.
  page_.WriteDocument("");
  ASSERT_TRUE(page_.AttachWindow(browser_->control(), true));
  EXPECT_TRUE(ById("w").IsEmpty());
}

TEST_F(ElementLookup, NavigateSendsThePageWindowElsewhere) {
  Show(kContentPage);
  // The load is awaited and the window attached again before the document's URL is read.
  page_.Navigate("about:blank");
  ASSERT_TRUE(browser_->WaitForLoad());
  ASSERT_TRUE(page_.AttachWindow(browser_->control(), true));
  EXPECT_EQ(GetTextProperty(Document(), "URL"), "about:blank");
}

}  // namespace
}  // namespace vesperin::testing
