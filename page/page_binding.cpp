// Binding to a browser window: finding the document windows below a window and obtaining
// the document object from one.
#include "page/page_automation.h"
#include "page/pump_step.h"
#include "platform/document_window.h"

namespace vesperin {
namespace {

WindowHandle FirstChild(WindowHandle window) { return FindWindowExA(window, 0, nullptr, nullptr); }
WindowHandle NextSibling(WindowHandle parent, WindowHandle child) {
  return FindWindowExA(parent, child, nullptr, nullptr);
}

// Pre-order: a child is tested before its descendants, its whole subtree before its next sibling.
WindowHandle FindBelow(WindowHandle window) {
  for (WindowHandle child = FirstChild(window); child > 0;) {
    if (IsDocumentWindow(child)) return child;
    if (WindowHandle found = FindBelow(child); found != 0) return found;
    child = NextSibling(window, child);
    PumpStep();
  }
  return 0;
}

void ListBelow(WindowHandle window, WindowList& windows) {
  for (WindowHandle child = FirstChild(window); child != 0;) {
    if (IsDocumentWindow(child)) windows.push_back(child);
    ListBelow(child, windows);
    child = NextSibling(window, child);
    PumpStep();
  }
}

}  // namespace

bool PageAutomation::AttachWindow(WindowHandle window, bool attach) {
  if (!attach) return false;
  return GetDocumentFromWindow(window, document_);
}

WindowHandle PageAutomation::FindDocumentWindow(WindowHandle window) { return FindBelow(window); }

bool PageAutomation::GetDocumentFromWindow(WindowHandle window, AutomationObject& document) {
  if (!IsDocumentWindow(window)) {
    window = FindDocumentWindow(window);
    if (window == 0) return false;
  }
  return RequestDocumentObject(window, document);
}

bool PageAutomation::ListDocumentWindows(WindowHandle window, WindowList& windows) {
  ListBelow(window, windows);
  return !windows.empty();
}

}  // namespace vesperin
