// An outside program built against the installed page library: it prints the size of the
// operation table and one operation's result, and links the browser layer.
#include <cstdio>

#include "browser/page_view.h"
#include "page/page_automation.h"

int main() {
  // Referenced so that the browser layer and WebKitGTK must link; opening a view needs a display.
  auto* volatile start = &vesperin::StartPageToolkit;
  std::printf("%zu %s %s\n", vesperin::PageOperationTable().size(), vesperin::PageAutomation::ColorToHex(255).c_str(),
              start != nullptr ? "browser" : "");
  return 0;
}
