#include "platform/window_tree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "automation/dispatch.h"

namespace vesperin {
namespace {

// A zero return from GetClassNameA, as for handle 0 or a destroyed node, gives an empty string
// instead of reading the unfilled buffer.
std::string ClassOf(WindowHandle window) {
  char buffer[255];
  return GetClassNameA(window, buffer, sizeof buffer) > 0 ? buffer : "";
}

// FindWindowExA is asked again with the previous child as its starting point, so each call yields
// the next sibling; 0 as the start gives the first, and a 0 result ends the walk.
std::vector<WindowHandle> Children(WindowHandle parent, const char* className = nullptr) {
  std::vector<WindowHandle> children;
  for (WindowHandle c = FindWindowExA(parent, 0, className, nullptr); c != 0;
       c = FindWindowExA(parent, c, className, nullptr)) {
    children.push_back(c);
  }
  return children;
}

// A tree owned by one test: destroyed with its root.
struct TestTree {
  // Parent 0 is the desktop, so the root is a top-level node.
  WindowHandle root = CreateWindowNode(0, "Root");
  ~TestTree() { DestroyWindowNode(root); }
};

TEST(WindowTree, ChildrenComeInCreationOrderAndClassFilterSkipsOthers) {
  TestTree tree;
  WindowHandle a = CreateWindowNode(tree.root, "Edit");
  WindowHandle b = CreateWindowNode(tree.root, "Button");
  WindowHandle c = CreateWindowNode(tree.root, "Edit");
  WindowHandle grandchild = CreateWindowNode(a, "Edit");
  EXPECT_EQ(Children(tree.root), (std::vector{a, b, c}));
  EXPECT_EQ(Children(tree.root, "Edit"), (std::vector{a, c}));   // grandchildren are not children
  EXPECT_EQ(Children(tree.root, "EDIT"), (std::vector{a, c}));   // class lookup ignores case
  EXPECT_EQ(Children(a), (std::vector{grandchild}));
  EXPECT_EQ(FindWindowExA(tree.root, grandchild, nullptr, nullptr), 0u);  // not a child of root
  EXPECT_EQ(FindWindowExA(tree.root, 0, nullptr, "title"), 0u);        // nodes have no title
  // Nodes carry no title, so an empty title matches the first child while any other title matches
  // none.
  EXPECT_EQ(FindWindowExA(tree.root, 0, nullptr, ""), a);
}

TEST(WindowTree, TopLevelWindowsAreChildrenOfTheDesktop) {
  TestTree tree;
  auto topLevel = Children(0);
  EXPECT_NE(std::find(topLevel.begin(), topLevel.end(), tree.root), topLevel.end());
  EXPECT_EQ(CreateWindowNode(0xFFFFFFF0u, "Orphan"), 0u);  // no such parent
}

TEST(WindowTree, DestroyRemovesTheWholeSubtreeAndHandlesAreNotReused) {
  std::vector<WindowHandle> gone;
  {
    TestTree tree;
    WindowHandle child = CreateWindowNode(tree.root, "A");
    WindowHandle grandchild = CreateWindowNode(child, "B");
    WindowHandle sibling = CreateWindowNode(tree.root, "C");
    DestroyWindowNode(child);
    EXPECT_FALSE(IsWindowNode(child));
    EXPECT_FALSE(IsWindowNode(grandchild));
    EXPECT_EQ(Children(tree.root), (std::vector{sibling}));
    gone = {tree.root, child, grandchild, sibling};
  }
  for (WindowHandle h : gone) EXPECT_FALSE(IsWindowNode(h));
  TestTree next;
  // The new root is created after all four old handles are gone, so a reused handle would equal
  // one of them.
  for (WindowHandle h : gone) EXPECT_NE(next.root, h);
  // A destroyed parent has no children to list.
  EXPECT_EQ(FindWindowExA(gone[0], 0, nullptr, nullptr), 0u);
}

TEST(WindowTree, ClassNameIsCutToTheBufferAndKeepsItsCase) {
  TestTree tree;
  WindowHandle w = CreateWindowNode(tree.root, "Internet Explorer_Server");
  char buffer[255];
  // The count excludes the terminator: "Internet Explorer_Server" is 24 characters.
  EXPECT_EQ(GetClassNameA(w, buffer, sizeof buffer), 24);
  EXPECT_STREQ(buffer, "Internet Explorer_Server");
  char small[9];
  // A 9-byte buffer holds 8 characters plus the terminator, so the name is cut and 8 is returned.
  EXPECT_EQ(GetClassNameA(w, small, sizeof small), 8);
  EXPECT_STREQ(small, "Internet");
  EXPECT_EQ(GetClassNameA(w, buffer, 0), 0);
  EXPECT_EQ(GetClassNameA(0, buffer, sizeof buffer), 0);
  EXPECT_EQ(GetClassNameA(w, nullptr, 10), 0);
  // Exact comparison tells a differently cased class apart.
  WindowHandle lower = CreateWindowNode(tree.root, "internet explorer_server");
  // ClassOf compares exactly, while the class filter of FindWindowExA ignores case.
  EXPECT_NE(ClassOf(lower), ClassOf(w));
}

TEST(RegisteredMessages, OneNumberPerNameIgnoringCase) {
  uint32_t m = RegisterWindowMessageA("WM_HTML_GETOBJECT");
  // Registered numbers lie in 0xC000 to 0xFFFF.
  EXPECT_GE(m, 0xC000u);
  EXPECT_LE(m, 0xFFFFu);
  EXPECT_EQ(RegisterWindowMessageA("WM_HTML_GETOBJECT"), m);
  EXPECT_EQ(RegisterWindowMessageA("wm_html_getobject"), m);
  EXPECT_NE(RegisterWindowMessageA("WM_OTHER"), m);
  EXPECT_EQ(RegisterWindowMessageA(""), 0u);
  EXPECT_EQ(RegisterWindowMessageA(nullptr), 0u);
}

TEST(SendMessage, CallsTheProcedureAndReportsItsAnswer) {
  TestTree tree;
  struct Seen {
    WindowHandle window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
  } seen{};
  WindowHandle w = CreateWindowNode(tree.root, "X", [&](WindowHandle h, uint32_t m, uintptr_t wp, intptr_t lp) {
    seen = {h, m, wp, lp};
    return intptr_t{42};
  });
  uintptr_t result = 7;
  // A nonzero return means the procedure ran; its answer, 42, is written to result.
  EXPECT_NE(SendMessageTimeoutA(w, 0xC123, 5, -6, SMTO_ABORTIFHUNG, 1000, &result), 0);
  EXPECT_EQ(result, 42u);
  EXPECT_EQ(seen.window, w);
  EXPECT_EQ(seen.message, 0xC123u);
  EXPECT_EQ(seen.wParam, 5u);
  EXPECT_EQ(seen.lParam, -6);

  WindowHandle silent = CreateWindowNode(tree.root, "Y");
  result = 7;
  // A node created without a procedure makes the send fail and leaves result at 7.
  EXPECT_EQ(SendMessageTimeoutA(silent, 1, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0);
  EXPECT_EQ(result, 7u);
  DestroyWindowNode(w);
  EXPECT_EQ(SendMessageTimeoutA(w, 1, 0, 0, SMTO_ABORTIFHUNG, 1000, &result), 0);
  EXPECT_EQ(result, 7u);
}

TEST(SendMessage, AProcedureMayDestroyItsOwnWindow) {
  TestTree tree;
  int calls = 0;
  WindowHandle w = CreateWindowNode(tree.root, "X", [&calls](WindowHandle self, uint32_t, uintptr_t, intptr_t) {
    ++calls;
    DestroyWindowNode(self);
    return intptr_t{1};
  });
  uintptr_t result = 0;
  // The send still succeeds after the procedure destroys its own window during the call.
  EXPECT_NE(SendMessageTimeoutA(w, 1, 0, 0, 0, 1000, &result), 0);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(IsWindowNode(w));
}

class Probe : public Dispatch {
 public:
  std::optional<Variant> Get(std::string_view, std::span<const Variant>) override { return std::nullopt; }
  bool Put(std::string_view, const Variant&) override { return false; }
  std::optional<Variant> Call(std::string_view, std::span<const Variant>) override { return std::nullopt; }
};

TEST(ObjectFromLresult, HandsTheObjectOverOnce) {
  AutomationObject document(std::make_shared<Probe>());
  // The object is stored and a nonzero token returned; ObjectFromLresult returns 0 when it hands
  // the object over.
  uintptr_t lresult = LresultFromObject(document);
  ASSERT_NE(lresult, 0u);
  AutomationObject received;
  EXPECT_EQ(ObjectFromLresult(lresult, IID_IHTMLDocument, 0, received), 0);
  EXPECT_TRUE(received.SameObject(document));

  AutomationObject again(std::make_shared<Probe>());
  AutomationObject kept;
  // kept remembers what again held, so the failing call can be shown to leave again unchanged.
  kept.Copy(again);
  EXPECT_NE(ObjectFromLresult(lresult, IID_IHTMLDocument, 0, again), 0);  // already taken
  EXPECT_TRUE(again.SameObject(kept));                                     // unchanged on failure
  EXPECT_NE(ObjectFromLresult(0, IID_IHTMLDocument, 0, again), 0);
  EXPECT_EQ(LresultFromObject(AutomationObject()), 0u);
}

TEST(ObjectFromLresult, AbandonedAnswersDoNotPileUp) {
  AutomationObject document(std::make_shared<Probe>());
  std::weak_ptr<Dispatch> watch = document.shared();
  uintptr_t first = LresultFromObject(document);
  // After Clear, only the stored answer keeps the first Probe alive.
  document.Clear();
  for (int i = 0; i < 100; ++i) LresultFromObject(AutomationObject(std::make_shared<Probe>()));
  // The hundred newer answers push the first one out, so its Probe is released and its token no
  // longer yields an object.
  EXPECT_TRUE(watch.expired());  // the oldest abandoned answer was let go
  AutomationObject received;
  EXPECT_NE(ObjectFromLresult(first, IID_IHTMLDocument, 0, received), 0);
}

}  // namespace
}  // namespace vesperin
