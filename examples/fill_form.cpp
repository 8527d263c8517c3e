// Fills a form on a page and prints what the page answered, through PageAutomation:
//   fill_form ADDRESS BOX VALUE BUTTON [--show]
// opens ADDRESS in a window of its own (off-screen unless --show), writes VALUE into the
// text box BOX (its name or id), clicks the button BUTTON (its name or id, or the text of a
// BUTTON element) and
// prints the text of the page that came back.
#include <cstdio>
#include <string>
#include <string_view>

#include "browser/page_view.h"
#include "page/page_automation.h"
#include "text/code_page.h"

int main(int argc, char** argv) {
  using namespace vesperin;
  const bool show = argc == 6 && std::string_view(argv[5]) == "--show";
  if (argc != 5 && !show) {
    std::fprintf(stderr, "usage: fill_form ADDRESS BOX VALUE BUTTON [--show]\n");
    return 2;
  }
  if (!StartPageToolkit(&argc, &argv)) {
    std::fprintf(stderr, "fill_form: no display\n");
    return 1;
  }

  PageView view(PageView::Options{.visible = show});
  std::string error;
  if (!view.Load(argv[1], &error)) {
    std::fprintf(stderr, "fill_form: %s\n", error.c_str());
    return 3;
  }

  // The page library speaks the code page; the command line and the terminal speak UTF-8.
  PageAutomation page;
  page.AttachWindow(view.controlWindow(), true);
  if (!page.FillTextBox(FromUtf8(argv[2]), FromUtf8(argv[3]))) {
    std::fprintf(stderr, "fill_form: no text box %s on the page\n", argv[2]);
    return 4;
  }
  if (!page.ClickButton(FromUtf8(argv[4]))) {
    std::fprintf(stderr, "fill_form: no button %s on the page\n", argv[4]);
    return 4;
  }
  if (!view.WaitForLoad(&error)) {
    std::fprintf(stderr, "fill_form: the answer did not load: %s\n", error.c_str());
    return 3;
  }
  // The answer is a new document: bind to it again.
  page.AttachWindow(view.controlWindow(), true);
  std::printf("%s\n", ToUtf8(page.GetPageText()).c_str());
  return 0;
}
