// Binding to a window: document windows found in a window tree built by the test; the
// document window answers "WM_HTML_GETOBJECT" with its document.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fake_page.h"
#include "page/page_automation.h"
#include "platform/document_window.h"
#include "platform/message_queue.h"
#include "platform/window_tree.h"

namespace vesperin {
namespace {

using testing::FakeElement;

// Only windows made through TopLevel are recorded for TearDown to destroy; children are created
// under them.
class PageBinding : public ::testing::Test {
 protected:
  void TearDown() override {
    for (WindowHandle window : topLevel_) DestroyWindowNode(window);
  }

  WindowHandle TopLevel() {
    topLevel_.push_back(CreateWindowNode(0, "Shell"));
    return topLevel_.back();
  }

  // A document window whose procedure hands out `document` for the registered message only.
  static WindowHandle DocumentWindow(WindowHandle parent, std::shared_ptr<Dispatch> document,
                                     const char* className = kDocumentWindowClass) {
    // The procedure answers only the message registered under kGetObjectMessageName and gives 0
    // for any other message. A null document gives an answer holding no document.
    return CreateWindowNode(parent, className, [document](WindowHandle, uint32_t message, uintptr_t, intptr_t) {
      if (message != RegisterWindowMessageA(kGetObjectMessageName)) return intptr_t{0};
      return static_cast<intptr_t>(LresultFromObject(AutomationObject(document)));
    });
  }

  PageAutomation page_;
  std::vector<WindowHandle> topLevel_;
};

// The document window sits two levels below the top-level window. Attaching with true still finds
// it and binds its document.
TEST_F(PageBinding, AttachBindsTheDocumentBelowTheWindow) {
  auto document = std::make_shared<FakeElement>();
  WindowHandle top = TopLevel();
  WindowHandle frame = CreateWindowNode(top, "Frame");
  DocumentWindow(frame, document);

  EXPECT_TRUE(page_.AttachWindow(top, true));
  EXPECT_EQ(page_.document().get(), document.get());
}

// Attaching with false returns false and keeps the first document bound.
TEST_F(PageBinding, AttachFalseDoesNothingAndKeepsTheDocument) {
  auto first = std::make_shared<FakeElement>();
  auto second = std::make_shared<FakeElement>();
  WindowHandle top = TopLevel();
  WindowHandle firstWindow = DocumentWindow(top, first);
  WindowHandle secondWindow = DocumentWindow(TopLevel(), second);

  ASSERT_TRUE(page_.AttachWindow(firstWindow, true));
  EXPECT_FALSE(page_.AttachWindow(secondWindow, false));
  EXPECT_EQ(page_.document().get(), first.get());
  // A later binding replaces the document.
  EXPECT_TRUE(page_.AttachWindow(secondWindow, true));
  EXPECT_EQ(page_.document().get(), second.get());
}

// A window that is itself a document window gives its own document, not the document of the nested
// document window below it.
TEST_F(PageBinding, TheDocumentWindowItselfIsUsedDirectly) {
  auto outer = std::make_shared<FakeElement>();
  auto inner = std::make_shared<FakeElement>();
  WindowHandle outerWindow = DocumentWindow(TopLevel(), outer);
  DocumentWindow(outerWindow, inner);

  AutomationObject document;
  EXPECT_TRUE(page_.GetDocumentFromWindow(outerWindow, document));
  EXPECT_EQ(document.get(), outer.get());
}

// The search starts below the window: a document window with no document window under it gives 0.
TEST_F(PageBinding, FindSearchesOnlyBelowTheWindow) {
  WindowHandle outerWindow = DocumentWindow(TopLevel(), std::make_shared<FakeElement>());
  EXPECT_EQ(page_.FindDocumentWindow(outerWindow), 0u);
  WindowHandle innerWindow = DocumentWindow(outerWindow, std::make_shared<FakeElement>());
  EXPECT_EQ(page_.FindDocumentWindow(outerWindow), innerWindow);
}

// The search is pre-order, so the document window under the first child's subtree is found before
// the document window that is top's second child.
TEST_F(PageBinding, FindIsPreOrderFirstChildsSubtreeBeforeTheNextSibling) {
  WindowHandle top = TopLevel();
  WindowHandle first = CreateWindowNode(top, "Pane");
  WindowHandle deeper = CreateWindowNode(first, "Pane");
  WindowHandle deep = DocumentWindow(deeper, std::make_shared<FakeElement>());
  DocumentWindow(top, std::make_shared<FakeElement>());
  EXPECT_EQ(page_.FindDocumentWindow(top), deep);
}

// Class names must match exactly. A different letter case, an extra character and a missing
// character each fail for find, list and get, and the output document stays empty.
TEST_F(PageBinding, ClassNamesCompareWithLetterCase) {
  WindowHandle top = TopLevel();
  const char* lookalikes[] = {"internet explorer_server", "INTERNET EXPLORER_SERVER", "Internet Explorer_Server2",
                              "Internet Explorer_Serve"};
  for (const char* className : lookalikes) DocumentWindow(top, std::make_shared<FakeElement>(), className);
  EXPECT_EQ(page_.FindDocumentWindow(top), 0u);
  WindowList windows;
  EXPECT_FALSE(page_.ListDocumentWindows(top, windows));
  AutomationObject document;
  EXPECT_FALSE(page_.GetDocumentFromWindow(top, document));
  EXPECT_TRUE(document.IsEmpty());
}

// The cases are a window with nothing below it, a document window without a procedure, one that
// answers with no document, and handle 0; each gives false.
TEST_F(PageBinding, NoDocumentOrNoAnswerIsFalse) {
  WindowHandle top = TopLevel();
  AutomationObject document;
  EXPECT_FALSE(page_.GetDocumentFromWindow(top, document));
  EXPECT_FALSE(page_.AttachWindow(top, true));
  EXPECT_TRUE(page_.document().IsEmpty());

  // A document window without a procedure, and one that answers nothing.
  WindowHandle silent = CreateWindowNode(top, kDocumentWindowClass);
  EXPECT_FALSE(page_.GetDocumentFromWindow(silent, document));
  WindowHandle empty = DocumentWindow(TopLevel(), nullptr);
  EXPECT_FALSE(page_.GetDocumentFromWindow(empty, document));
  EXPECT_FALSE(page_.GetDocumentFromWindow(0, document));
}

TEST_F(PageBinding, ListCollectsInPreOrderAndAppends) {
  WindowHandle top = TopLevel();
  WindowHandle pane = CreateWindowNode(top, "Pane");
  WindowHandle outer = DocumentWindow(pane, std::make_shared<FakeElement>());
  WindowHandle nested = DocumentWindow(outer, std::make_shared<FakeElement>());
  WindowHandle second = DocumentWindow(top, std::make_shared<FakeElement>());

  // The 7 already in the list stays first. The found windows are appended in pre-order: outer, its
  // nested child, then second.
  WindowList windows{7};
  EXPECT_TRUE(page_.ListDocumentWindows(top, windows));
  EXPECT_EQ(windows, (WindowList{7, outer, nested, second}));
}

TEST_F(PageBinding, ListWithNothingBelowKeepsTheList) {
  WindowHandle top = TopLevel();
  CreateWindowNode(top, "Pane");
  WindowList windows;
  // Nothing was found and the list was empty, so the call returns false and the list stays empty.
  EXPECT_FALSE(page_.ListDocumentWindows(top, windows));
  EXPECT_TRUE(windows.empty());
  windows = {42};
  EXPECT_TRUE(page_.ListDocumentWindows(top, windows));  // true for the entry it already had
  EXPECT_EQ(windows, WindowList{42});
}

// Pending queued work is dispatched once each time the search moves on to a sibling.
TEST_F(PageBinding, PumpsAfterEachSiblingItMovesTo) {
  WindowHandle top = TopLevel();
  int dispatched = 0;
  PostMessageToQueue([&dispatched] { ++dispatched; });
  WindowHandle document = DocumentWindow(top, std::make_shared<FakeElement>());
  // Found as the first child: no sibling was visited, so nothing was pumped.
  EXPECT_EQ(page_.FindDocumentWindow(top), document);
  EXPECT_EQ(dispatched, 0);

  WindowHandle other = TopLevel();
  CreateWindowNode(other, "Pane");
  WindowHandle later = DocumentWindow(other, std::make_shared<FakeElement>());
  // Reaching later means moving from the Pane to its sibling, which pumps the queue once and runs
  // the posted callback.
  EXPECT_EQ(page_.FindDocumentWindow(other), later);
  EXPECT_EQ(dispatched, 1);
  ProcessPendingEvents();  // nothing of this test stays queued
}

// A copy made before binding has no document. A copy made after binding still holds the document
// after the original is destroyed.
TEST_F(PageBinding, CopySharesTheBoundDocument) {
  auto document = std::make_shared<FakeElement>();
  WindowHandle window = DocumentWindow(TopLevel(), document);
  EXPECT_TRUE(page_.Copy()->document().IsEmpty());
  ASSERT_TRUE(page_.AttachWindow(window, true));
  auto copy = page_.Copy();
  page_.Destroy();
  EXPECT_TRUE(page_.document().IsEmpty());
  EXPECT_EQ(copy->document().get(), document.get());
}

}  // namespace
}  // namespace vesperin
