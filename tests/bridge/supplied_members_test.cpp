// Members of the document model that the page library uses and the engine lacks,
// supplied by the bridge.
#include <string>

#include "bridge_fixture.h"
#include "text/code_page.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Adds nothing to BridgeTest: each test opens its own fixture page with Open and then works on it
// through the inherited helpers, checking page state afterwards with PageEval.
class SuppliedMembersTest : public BridgeTest {};

// The document's listeners record every click that bubbles up to it, plus a focus listener
// registered without capture; since focus does not bubble, that entry must never appear in the
// log. The link points at port 9 on loopback and the button's handler returns false, so a followed
// default action or a refused event would each show.
constexpr const char* kEventPage = R"html(<html><body>
<script>window.log = []; document.addEventListener('click', e => log.push('bubbled:' + e.target.id));
document.addEventListener('focus', e => log.push('focus reached the document'));</script>
<input type="checkbox" id="check" onclick="log.push('check')">
<a id="link" href="http://127.0.0.1:9/elsewhere" onclick="log.push('link')">away</a>
<button id="refuse" onclick="log.push('refuse'); return false">no</button>
<input id="text" onchange="log.push('change')" onfocus="log.push('focus')">
</body></html>)html";

// FireEvent must run the element's inline handler and let the event bubble to the document, but
// take no default action: no checkbox toggle, no navigation. Its result is false only when the
// handler returned false or the event name was empty.
TEST_F(SuppliedMembersTest, FireEventRunsHandlersWithoutDefaultActions) {
  Open(kEventPage);
  const AutomationObject check = ById("check");
  // Booleans written through the bridge read back as -1 for true and 0 for false, which isOpen
  // below also shows.
  ASSERT_TRUE(SetProperty(check, "checked", Variant(int32_t{1})));
  // As the page library fires it: the handler's current value goes along.
  const Variant handler = GetVariantProperty(check, "onclick");
  EXPECT_TRUE(CallBoolMethod(check, "FireEvent", {Variant("onclick"), handler}));
  EXPECT_TRUE(LastCallSucceeded());
  // Still -1 because a real click would have toggled the box from true to false.
  EXPECT_EQ(GetNumberProperty(check, "checked"), -1);  // no click toggled it back

  // The member name is matched without regard to case.
  EXPECT_TRUE(CallBoolMethod(ById("link"), "fireevent", {Variant("onclick")}));
  // false because the handler returned false; the call itself still succeeded.
  EXPECT_FALSE(CallBoolMethod(ById("refuse"), "FireEvent", {Variant("onclick")}));
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_TRUE(CallBoolMethod(ById("text"), "FireEvent", {Variant("onchange")}));
  EXPECT_TRUE(CallBoolMethod(ById("text"), "FireEvent", {Variant("onfocus")}));
  // An empty event name fires nothing and answers false.
  EXPECT_FALSE(CallBoolMethod(ById("text"), "FireEvent", {Variant("")}));

  // 200 ms gives a followed link time to start its navigation; the address below is still the
  // default base URI of the fixture load.
  host().Spin(200);  // a navigation of the link would have started by now
  EXPECT_EQ(PageEval("location.href"), "\"http://127.0.0.1/\"");
  // Each inline handler runs before the document's click listener. The change and focus events add
  // only their own entries, and "focus reached the document" is absent.
  EXPECT_EQ(PageEval("log.join()"),
            "\"check,bubbled:check,link,bubbled:link,refuse,bubbled:refuse,change,focus\"");
  // The page still sees the box as checked, matching the -1 read through the bridge.
  EXPECT_EQ(PageEval("document.getElementById('check').checked"), "true");
}

// With the body margin at 0, the anchor's top-left corner is at page point 50,60, which anchored
// placement is measured from.
constexpr const char* kPopupPage = R"html(<html><body style="margin:0">
<div id="anchor" style="position:absolute; left:50px; top:60px; width:10px; height:10px"></div>
</body></html>)html";

// The pop-up appears to the page as one DIV child of the root element whose shadowRoot reads as
// null, so the page sees its size and position but not its contents.
TEST_F(SuppliedMembersTest, PopupsShowWithAndWithoutAnAnchorAndHide) {
  Open(kPopupPage);
  const AutomationObject popup = CallObjectMethod(Window(), "createPopup");
  ASSERT_FALSE(popup.IsEmpty());
  const AutomationObject body = GetObjectProperty(GetObjectProperty(popup, "document"), "body");
  const AutomationObject style = GetObjectProperty(body, "style");
  EXPECT_TRUE(SetProperty(style, "backgroundColor", Variant("#FF0000")));
  EXPECT_TRUE(SetProperty(style, "border", Variant("solid #C0C0C0 1px")));
  EXPECT_TRUE(SetProperty(body, "innerHTML", Variant("<b>弹出</b>"_cp)));
  // Not open until show is called.
  EXPECT_EQ(GetNumberProperty(popup, "isOpen"), 0);

  // The page sees where the pop-up is, not what it holds.
  const char* placement =
      "(() => { const hosts = [...document.documentElement.children].filter(e => e.tagName === 'DIV');"
      " if (hosts.length !== 1) return 'hosts: ' + hosts.length; const s = hosts[0].style;"
      " return [s.left, s.top, s.width, s.height, String(hosts[0].shadowRoot)].join(); })()";
  // Without an anchor, show takes x, y, width and height in page coordinates: the host is placed
  // at 10px,20px and sized 100px by 50px.
  CallMethod(popup, "show", {Variant(10), Variant(20), Variant(100), Variant(50)});
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(GetNumberProperty(popup, "isOpen"), -1);
  EXPECT_EQ(PageEval(placement), "\"10px,20px,100px,50px,null\"");
  // Point 60,40 falls inside 10..110 by 20..70, so hit-testing finds the host DIV above the page's
  // content.
  EXPECT_EQ(PageEval("document.elementFromPoint(60, 40).tagName"), "\"DIV\"");

  // With the anchor as fifth argument, x and y are offsets from its corner: 50+5=55 and 60+5=65.
  CallMethod(popup, "show", {Variant(5), Variant(5), Variant(30), Variant(40), Variant(ById("anchor"))});
  EXPECT_EQ(PageEval(placement), "\"55px,65px,30px,40px,null\"");
  // Showing again keeps the content written earlier.
  EXPECT_EQ(GetTextProperty(body, "innerText"), "弹出"_cp);

  // hide removes the host element from the page altogether, so the placement script counts 0
  // hosts.
  CallMethod(popup, "hide");
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(GetNumberProperty(popup, "isOpen"), 0);
  EXPECT_EQ(PageEval(placement), "\"hosts: 0\"");
}

constexpr const char* kSelectionPage = R"html(<html><body>
<p id="p">some <b>bold</b> text</p><p id="q">other</p>
</body></html>)html";

TEST_F(SuppliedMembersTest, SelectionRangesGiveTextAndMarkupAndTakePastedMarkup) {
  Open(kSelectionPage);
  const AutomationObject selection = GetObjectProperty(document_, "selection");
  ASSERT_FALSE(selection.IsEmpty());
  // Nothing selected: an empty range, and pasting does nothing.
  const AutomationObject none = CallObjectMethod(selection, "createRange");
  ASSERT_FALSE(none.IsEmpty());
  EXPECT_EQ(GetTextProperty(none, "Text"), "");
  EXPECT_EQ(GetTextProperty(none, "htmlText"), "");
  CallMethod(none, "pasteHTML", {Variant("<i>lost</i>")});
  EXPECT_EQ(PageEval("document.body.querySelectorAll('i').length"), "0");

  // The selection is made by page script through the standard Range API; the script returns 1 only
  // to confirm it ran.
  ASSERT_EQ(PageEval("(() => { const r = document.createRange(); r.selectNodeContents(document.getElementById('p'));"
                     " getSelection().removeAllRanges(); getSelection().addRange(r); return 1; })()"),
            "1");
  const AutomationObject range = CallObjectMethod(selection, "createRange");
  // Text gives the selection without markup, and htmlText gives it with markup.
  EXPECT_EQ(GetTextProperty(range, "Text"), "some bold text");
  EXPECT_EQ(GetTextProperty(range, "htmlText"), "some <b>bold</b> text");
  // The pasted markup replaces the selected contents of p only. The script element is inserted but
  // never run, and q is left as it was.
  CallMethod(range, "pasteHTML", {Variant("<i id=\"pasted\">新</i><script>window.ran = 1</script>"_cp)});
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(PageEval("document.getElementById('p').innerHTML"),
            R"("<i id=\"pasted\">新</i><script>window.ran = 1</script>")");
  EXPECT_EQ(PageEval("typeof window.ran"), "\"undefined\"");
  EXPECT_EQ(PageEval("document.getElementById('q').innerText"), "\"other\"");
}

// Languages named JScript or JavaScript, in any case, or no language at all, run as JavaScript in
// the page's global scope. VBScript code is not run.
TEST_F(SuppliedMembersTest, ExecScriptRunsJavaScriptInThePageWorldOnly) {
  Open("<html><body><p id=p>x</p></body></html>");
  const AutomationObject window = GetObjectProperty(document_, "parentWindow");
  ASSERT_FALSE(window.IsEmpty());
  // The redefined alert is seen by later page script, so execScript and PageEval share one global
  // object.
  CallMethod(window, "execScript", {Variant("function alert(){return 5;}"), Variant("JScript")});
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(PageEval("alert()"), "5");
  CallMethod(window, "execScript", {Variant("var fromJavaScript = '中文';"_cp), Variant("JavaScript")});
  EXPECT_EQ(PageEval("fromJavaScript"), "\"中文\"");
  CallMethod(window, "execScript", {Variant("var noLanguage = 1;")});
  EXPECT_EQ(PageEval("noLanguage"), "1");
  // LastCallSucceeded is not checked here; the only requirement is that nothing was defined.
  CallMethod(window, "execScript", {Variant("var fromVb = 1;"), Variant("VBScript")});
  EXPECT_EQ(PageEval("typeof fromVb"), "\"undefined\"");
  // The code runs in the page's world, where nothing of the bridge is to be seen.
  CallMethod(window, "execScript", {Variant("var seen = typeof __vesperinBridge;"), Variant("javascript")});
  EXPECT_EQ(PageEval("seen"), "\"undefined\"");
}

// One element named n sits in the head and two in the body. The two selects are s1 and s2 in
// document order.
constexpr const char* kCollectionsPage = R"html(<html><head><meta name="n"></head><body>
<select id="s1"><option>a</option></select>
<div><select id="s2"></select><p name="n" id="first">1</p><p name="n" id="second">2</p></div>
<p id="para">Hello <b>world</b></p>
</body></html>)html";

TEST_F(SuppliedMembersTest, AllTagsAndItemWithoutAnIndex) {
  Open(kCollectionsPage);
  const AutomationObject body = GetObjectProperty(document_, "body");
  // tags on the body's all finds both selects; item(1.0) is the second in document order.
  const AutomationObject selects = CallObjectMethod(GetObjectProperty(body, "all"), "tags", {Variant("select")});
  EXPECT_EQ(GetNumberProperty(selects, "length"), 2);
  EXPECT_EQ(GetTextProperty(CallObjectMethod(selects, "item", {Variant(1.0)}), "id"), "s2");
  // The body's all holds only what is below the body; the document's all holds the head's too.
  EXPECT_EQ(GetNumberProperty(CallObjectMethod(GetObjectProperty(body, "all"), "tags", {Variant("meta")}), "length"),
            0);
  // Tag names are matched without regard to case.
  EXPECT_EQ(GetNumberProperty(CallObjectMethod(GetObjectProperty(document_, "all"), "tags", {Variant("META")}),
                              "length"),
            1);

  const AutomationObject named = CallObjectMethod(document_, "getElementsByName", {Variant("n")});
  // item with no index gives the first element: the head's meta comes before the named paragraphs.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(named, "item"), "tagName"), "META");
  // item on an empty collection gives an empty object.
  EXPECT_TRUE(CallObjectMethod(CallObjectMethod(document_, "getElementsByName", {Variant("none")}), "item").IsEmpty());
  // The page has no forms, so item gives an empty object whose id reads as empty text.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(GetObjectProperty(document_, "forms"), "item"), "id"), "");
  // A text argument to item looks the element up by id.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(selects, "item", {Variant("s1")}), "id"), "s1");
}

// outerText reads the element's text without markup. Writing it replaces the element itself with
// plain text.
TEST_F(SuppliedMembersTest, OuterTextReadsAndReplaces) {
  Open(kCollectionsPage);
  const AutomationObject para = ById("para");
  EXPECT_EQ(GetTextProperty(para, "outerText"), "Hello world");
  EXPECT_TRUE(SetProperty(para, "outerText", Variant("<plain>")));
  EXPECT_EQ(PageEval("document.getElementById('para')"), "null");
  // The written text is inserted as text, not parsed, so its angle brackets appear escaped in the
  // markup.
  EXPECT_EQ(PageEval("document.body.innerHTML.includes('&lt;plain&gt;')"), "true");
}

// An element's url and the document's url both give the address the page was loaded at.
TEST_F(SuppliedMembersTest, ElementsHaveTheirDocumentsAddressAndTheDocumentItsWindow) {
  Open(kCollectionsPage, "http://127.0.0.1/space/1");
  EXPECT_EQ(GetTextProperty(ById("para"), "url"), "http://127.0.0.1/space/1");
  EXPECT_EQ(GetTextProperty(document_, "url"), "http://127.0.0.1/space/1");
  // location is an object, so reading it as text gives empty text.
  EXPECT_EQ(GetTextProperty(GetObjectProperty(document_, "parentWindow"), "location"), "");  // an object
  const AutomationObject point = CallObjectMethod(document_, "elementFromPoint", {Variant(1), Variant(1)});
  EXPECT_FALSE(point.IsEmpty());
  // A point outside the viewport finds no element.
  EXPECT_TRUE(CallObjectMethod(document_, "elementFromPoint", {Variant(-5), Variant(-5)}).IsEmpty());
}

TEST_F(SuppliedMembersTest, DocumentOpenWriteClose) {
  Open(kCollectionsPage);
  CallMethod(document_, "open");
  EXPECT_TRUE(LastCallSucceeded());
  CallMethod(document_, "write", {Variant("<p id=\"w\">写</p>"_cp)});
  EXPECT_TRUE(LastCallSucceeded());
  // Close is written in mixed case; the member name is matched without regard to case.
  CallMethod(document_, "Close");
  EXPECT_TRUE(LastCallSucceeded());
  // PageEval returns JSON text, so the attribute's quotes arrive backslash-escaped.
  EXPECT_EQ(PageEval("document.body.innerHTML"), "\"<p id=\\\"w\\\">写</p>\"");
  EXPECT_EQ(GetTextProperty(ById("w"), "innerText"), "写"_cp);
}

// The empty frameset adds no frame, so frames holds the two iframes. Because the second is
// sandboxed, its document is of another origin than the page.
constexpr const char* kFramesPage = R"html(<html><body>
<iframe id="f1" name="One" srcdoc="<p>inner</p>"></iframe>
<iframe id="f2" name="two" sandbox srcdoc="<p>other origin</p>"></iframe>
<frameset></frameset>
</body></html>)html";

TEST_F(SuppliedMembersTest, FramesWithNamesIdsAndFrameElements) {
  Open(kFramesPage);
  const AutomationObject frames = GetObjectProperty(document_, "frames");
  ASSERT_FALSE(frames.IsEmpty());
  EXPECT_EQ(GetNumberProperty(frames, "length"), 2);

  struct FrameCase {
    double index;
    const char* name;
    const char* id;
  };
  // Each frame gives its element's name and id, the latter under either spelling, and its
  // frameElement, the sandboxed frame included.
  for (const FrameCase& c : {FrameCase{0, "One", "f1"}, FrameCase{1, "two", "f2"}}) {
    SCOPED_TRACE(c.id);
    const AutomationObject frame = CallObjectMethod(frames, "item", {Variant(c.index)});
    ASSERT_FALSE(frame.IsEmpty());
    EXPECT_EQ(GetTextProperty(frame, "name"), c.name);
    EXPECT_EQ(GetTextProperty(frame, "ID"), c.id);
    EXPECT_EQ(GetTextProperty(frame, "id"), c.id);
    const AutomationObject element = GetObjectProperty(frame, "frameElement");
    EXPECT_EQ(GetTextProperty(element, "tagName"), "IFRAME");
    EXPECT_EQ(GetTextProperty(element, "id"), c.id);
  }
  // Indexes outside 0..1 give an empty object.
  EXPECT_TRUE(CallObjectMethod(frames, "item", {Variant(2.0)}).IsEmpty());
  EXPECT_TRUE(CallObjectMethod(frames, "item", {Variant(-1.0)}).IsEmpty());
  // A text argument finds a frame by name.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(frames, "item", {Variant("two")}), "id"), "f2");
  // An argument to the frames property works as item.
  EXPECT_EQ(GetTextProperty(GetObjectProperty(document_, "frames", {Variant(1.0)}), "name"), "two");
  // item with no index gives the first frame.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(frames, "item"), "name"), "One");

  // A frame of the same origin is open to the bridge: its document, through its window.
  const AutomationObject inner = CallObjectMethod(frames, "item", {Variant(0.0)});
  EXPECT_EQ(GetTextProperty(GetObjectProperty(GetObjectProperty(inner, "document"), "body"), "innerText"), "inner");
  // The window's own frames answer too.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(GetObjectProperty(Window(), "frames"), "item", {Variant(1.0)}), "name"),
            "two");
  // The top window has no frame element.
  EXPECT_TRUE(GetObjectProperty(Window(), "frameElement").IsEmpty());
  // The top window reads as empty text for ID.
  EXPECT_EQ(GetTextProperty(Window(), "ID"), "");
}

}  // namespace
}  // namespace vesperin::testing
