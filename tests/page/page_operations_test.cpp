// Operations whose whole effect shows without a page: on an unbound instance, on a small
// stand-in document, and the colour conversion.
#include <gtest/gtest.h>

#include <memory>

#include "fake_page.h"
#include "message_box_recorder.h"
#include "page/page_automation.h"
#include "text_lists.h"
#include "platform/document_window.h"
#include "platform/window_tree.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;
using testing::FakeElement;
using testing::ListOf;
using testing::MessageBoxRecorder;

// The text a variant holds; a marker when it holds something else.
Text TextOf(const Variant& value) {
  // As gives a pointer to the held text, or null when the variant holds another type; the marker
  // keeps a mismatch readable in the failure message instead of dereferencing null.
  const Text* text = value.As<Text>();
  return text != nullptr ? *text : Text("(not a text)");
}

// Binds page to document through a document window, as the program binds to its browser.
void Bind(PageAutomation& page, const std::shared_ptr<Dispatch>& document) {
  // The handler ignores the message and its arguments and answers every one with the document
  // wrapped as an object result, so any request AttachWindow sends to this window yields this
  // document.
  WindowHandle window = CreateWindowNode(0, kDocumentWindowClass, [document](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return static_cast<intptr_t>(LresultFromObject(AutomationObject(document)));
  });
  // ASSERT_TRUE inside a void helper returns only from Bind; the calling test carries on, so a
  // failed bind also shows up as later failures.
  ASSERT_TRUE(page.AttachWindow(window, true));
  // The window is gone before any operation runs, so the tests that follow rely on the page
  // keeping the document itself.
  DestroyWindowNode(window);
}

TEST(ColorToHex, RedGreenBlueFromTheLowestByte) {
  struct Case {
    int32_t colour;
    const char* hex;
  };
  // The lowest byte is red, then green, then blue: 0xFF8000 has red 00, green 80 and blue FF,
  // giving "0080FF". The top byte is ignored, so 0x12345678 gives "785634" and -1 gives "FFFFFF".
  const Case cases[] = {{255, "FF0000"},        {0, "000000"},        {0xC0C0C0, "C0C0C0"}, {0xFF8000, "0080FF"},
                        {0xFFFFFF, "FFFFFF"},   {0x0A0B0C, "0C0B0A"}, {-1, "FFFFFF"},       {0x12345678, "785634"}};
  for (const auto& c : cases) EXPECT_EQ(PageAutomation::ColorToHex(c.colour), c.hex) << c.colour;
}

// Every operation on a page bound to nothing must return its empty result, and none of them may
// show a message box.
TEST(UnboundPage, EndsWithEmptyResults) {
  PageAutomation page;
  MessageBoxRecorder boxes;
  EXPECT_EQ(page.GetLinkCount(), 0);
  EXPECT_FALSE(page.ClickLink("1"));
  EXPECT_EQ(page.GetLinkIndex(""), 0);
  EXPECT_TRUE(page.GetControlByIndex(1, 2).IsEmpty());
  EXPECT_FALSE(page.FocusControlByIndex(1));
  EXPECT_TRUE(page.GetElementByNameOrId("x").IsEmpty());
  EXPECT_FALSE(page.SetElementValue("x", "v"));
  EXPECT_EQ(page.GetSelectedText(1), "");
  EXPECT_EQ(page.GetPageText(), "");
  EXPECT_FALSE(page.ClickImageButtonByIndex(1));
  EXPECT_EQ(page.GetAdvancedButtonCount(true), 0);
  EXPECT_FALSE(page.SetComboItemText(1, 1, "x"));
  EXPECT_TRUE(page.ShowPopup(0, 0, 10, 10, "x").IsEmpty());
  page.LabelAllControls();
  page.SuppressScriptDialogs();
  EXPECT_TRUE(boxes.shown.empty());
}

TEST(UnboundPage, ListsKeepWhatTheyHeld) {
  PageAutomation page;
  TextList tags = ListOf({"A"});
  TextList addresses = ListOf({"x", "y"});
  PositionList positions{5};
  // With no page to read, the lists keep what they held. The result is the size of the address
  // list, here the 2 it already had.
  EXPECT_EQ(page.ListLinks(&tags, nullptr, &addresses, &positions), 2);
  EXPECT_EQ(tags, ListOf({"A"}));
  EXPECT_EQ(positions, PositionList{5});
  EXPECT_EQ(page.ListLinks(&tags), 0);  // no address list given

  // The image list still loses its repeats, first occurrences kept in order.
  TextList sources = ListOf({"a", "b", "a", "", "c", "b", ""});
  page.ListImageSources(sources);
  // The empty source counts as a value like any other: only its first occurrence stays.
  EXPECT_EQ(sources, ListOf({"a", "b", "", "c"}));
}

TEST(UnboundPage, IndexMessagesStillCountTheEmptyCollection) {
  PageAutomation page;
  MessageBoxRecorder boxes;
  EXPECT_EQ(page.GetLinkAddressByIndex(1, true), "");
  EXPECT_EQ(page.GetLinkTextByIndex(0, true), "");
  EXPECT_EQ(page.GetLinkTextByIndex(2), "");
  // Of the three out-of-range requests only one shows a box. Its text gives the collection size as
  // 0 and says the index is out of range.
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "共有链接数目：0 个！你输入的索引超出范围！"_cp);
}

TEST(UnboundPage, SetElementVisibleShowsOneEmptyMessageBox) {
  PageAutomation page;
  MessageBoxRecorder boxes;
  // The call fails and still shows a box, with empty text, the information caption and style 0.
  EXPECT_FALSE(page.SetElementVisible("panel", true));
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "");
  EXPECT_EQ(boxes.shown[0].caption, "信息："_cp);
  EXPECT_EQ(boxes.shown[0].style, 0u);
}

TEST(StandInDocument, WriteDocumentOpensWritesAndClosesInOrder) {
  auto document = std::make_shared<FakeElement>();
  PageAutomation page;
  Bind(page, document);
  // Even an empty text goes through all three calls. It is the single argument of write, and the
  // recorded names keep their case, "Close" included.
  page.WriteDocument("");
  EXPECT_EQ(document->calls, (std::vector<std::string>{"open", "write", "Close"}));
  ASSERT_EQ(document->callArgs[1].size(), 1u);
  EXPECT_EQ(TextOf(document->callArgs[1][0]), "");
}

TEST(StandInDocument, ProbesAskForTheElementsOfTheName) {
  auto document = std::make_shared<FakeElement>();
  PageAutomation page;
  Bind(page, document);
  // Both probes call getElementsByName once each, in order, passing their own name as the only
  // argument.
  page.ProbeElementsByName("grp");
  page.ProbeElementsByNameAgain("k2");
  ASSERT_EQ(document->calls, (std::vector<std::string>{"getElementsByName", "getElementsByName"}));
  ASSERT_EQ(document->callArgs[0].size(), 1u);
  EXPECT_EQ(TextOf(document->callArgs[0][0]), "grp");
  ASSERT_EQ(document->callArgs[1].size(), 1u);
  EXPECT_EQ(TextOf(document->callArgs[1][0]), "k2");
}

TEST(StandInDocument, FireElementEventHandsTheHandlerOver) {
  auto element = std::make_shared<FakeElement>(std::initializer_list<std::pair<std::string_view, Variant>>{
      {"onclick", Variant("handler")}});
  PageAutomation page;
  // No binding is needed because the element is given directly. FireEvent receives the event name,
  // then the value of the element's member of that name.
  page.FireElementEvent(AutomationObject(element), "onclick");
  ASSERT_EQ(element->calls, std::vector<std::string>{"FireEvent"});
  ASSERT_EQ(element->callArgs[0].size(), 2u);
  EXPECT_EQ(TextOf(element->callArgs[0][0]), "onclick");
  EXPECT_EQ(TextOf(element->callArgs[0][1]), "handler");
  // An empty object fires nothing and the call returns false.
  EXPECT_FALSE(page.FireElementEvent(AutomationObject(), "onclick"));
}

TEST(StandInDocument, RunScriptNamesTheLanguageOrRunsNothing) {
  auto window = std::make_shared<FakeElement>();
  auto document = std::make_shared<FakeElement>(std::initializer_list<std::pair<std::string_view, Variant>>{
      {"parentWindow", Variant(AutomationObject(window))}});
  PageAutomation page;
  Bind(page, document);
  // The script goes to the document's parentWindow with the script first and the language name
  // second. Language 0 by default gives JavaScript and 1 gives VBScript. Languages 2 and -1 make
  // no call, so only two calls are recorded.
  page.RunScript("a()");
  page.RunScript("b()", 1);
  page.RunScript("c()", 2);
  page.RunScript("d()", -1);
  ASSERT_EQ(window->callArgs.size(), 2u);
  EXPECT_EQ(TextOf(window->callArgs[0][0]), "a()");
  EXPECT_EQ(TextOf(window->callArgs[0][1]), "JavaScript");
  EXPECT_EQ(TextOf(window->callArgs[1][0]), "b()");
  EXPECT_EQ(TextOf(window->callArgs[1][1]), "VBScript");
}

}  // namespace
}  // namespace vesperin
