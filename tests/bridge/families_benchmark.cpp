// Measures four operations of the button and text box families by hand (not a test), on
// pages of 1,000 and 10,000 inputs, each beside one in-page JavaScript walk that does the
// same work, in the same run:
//   ListTextBoxes (all six lists), FillTextBox by the name of the last text box,
//   ClickButton by the caption of the last button, ListButtons (all six lists).
// The last button is an INPUT button whose name is its caption, so both walks go through
// every BUTTON and every INPUT before they find it.
//
//   families_benchmark [--live]     --live: every read a live one (no reading ahead), on the
//                                   page of 1,000 inputs only
//   VESPERIN_FAMILIES_REPEATS=N     runs of each operation (9)
//   VESPERIN_FAMILIES_ONLY=NAME     only the operation NAME, "ListTextBoxes" for example
#include <gtk/gtk.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "browser/dom_bridge.h"
#include "page/collection_walk.h"
#include "page/page_automation.h"
#include "page_host.h"
#include "platform/document_window.h"
#include "platform/window_tree.h"

namespace {

using namespace vesperin;
using Clock = std::chrono::steady_clock;

// Runs of each operation; VESPERIN_FAMILIES_REPEATS sets another number (more for a steadier
// figure on a busy machine).
int Repeats() {
  const char* given = std::getenv("VESPERIN_FAMILIES_REPEATS");
  return given != nullptr && std::atoi(given) > 0 ? std::atoi(given) : 9;
}

// Inputs of every kind in mixed letter case, one BUTTON element in 20; the last text box is
// named "lastBox", the last button (an INPUT) is captioned and named "Last".
std::string InputsPage(int inputs) {
  static const char* const kTypes[] = {"text", "checkbox", "radio", "hidden", "Password", "submit",
                                       "TEXT", "file",     "BUTTON", "reset", "image",    "email"};
  std::string html = "<!DOCTYPE html><html><body>";
  for (int i = 0; i < inputs - 2; ++i) {
    const std::string n = std::to_string(i);
    html += "<input type=\"" + std::string(kTypes[i % 12]) + "\" name=\"n" + n + "\" id=\"i" + n + "\" value=\"v" +
            n + "\">";
    if (i % 20 == 0) html += "<button name=\"b" + n + "\">Caption " + n + "</button>";
  }
  html += "<input type=\"text\" name=\"lastBox\" id=\"lastBox\">";
  html += "<input type=\"submit\" name=\"Last\" value=\"Last\" onclick=\"document.title = 'clicked'\">";
  return html + "</body></html>";
}

// The same work as one in-page script each (its result is a small count, so that handing
// it back costs little).
constexpr const char* kListTextBoxesInPage = R"js((() => {
  const lists = [[], [], [], [], [], []];
  const inputs = document.getElementsByTagName('input');
  const n = inputs.length;
  for (let i = 0; i < n; i++) {
    const e = inputs.item(i);
    const type = e.type.toLowerCase();
    if (type !== 'text' && type !== 'password' && type !== 'file') continue;
    lists[0].push(e.tagName); lists[1].push(e.value); lists[2].push(e.name);
    lists[3].push(e.id); lists[4].push(e.type.toLowerCase()); lists[5].push(e.outerHTML);
  }
  return lists[0].length;
})())js";

constexpr const char* kFillTextBoxInPage = R"js((() => {
  const key = 'lastBox', number = Number.parseFloat(key) || 0;
  const inputs = document.getElementsByTagName('input');
  const n = inputs.length;
  let position = 0;
  for (let i = 0; i < n; i++) {
    const e = inputs.item(i);
    const type = e.type.toLowerCase();
    if (type !== 'text' && type !== 'password' && type !== 'file') continue;
    ++position;
    if (e.name === key || e.id === key || Math.abs(position - number) <= 1e-7) {
      e.focus();
      // As the library fills a box: as typing would, so not a read-only or disabled one, and
      // no more than its maximum length.
      if (!e.readOnly && !e.matches(':disabled')) e.value = e.maxLength >= 0 ? 'filled'.slice(0, e.maxLength) : 'filled';
      e.dispatchEvent(new Event('click', { bubbles: true, cancelable: true }));
      return position;
    }
  }
  return 0;
})())js";

constexpr const char* kClickButtonInPage = R"js((() => {
  const key = 'Last', number = Number.parseFloat(key) || 0;
  let position = 0;
  for (const tag of ['button', 'input']) {
    const elements = document.getElementsByTagName(tag);
    const n = elements.length;
    for (let i = 0; i < n; i++) {
      const e = elements.item(i);
      const type = e.type.toLowerCase();
      if (type !== 'button' && type !== 'submit' && type !== 'reset') continue;
      ++position;
      if (e.innerText === key || e.name === key || e.id === key || Math.abs(position - number) <= 1e-7) {
        e.click();
        return position;
      }
    }
  }
  return 0;
})())js";

constexpr const char* kListButtonsInPage = R"js((() => {
  const lists = [[], [], [], [], [], []];
  for (const tag of ['button', 'input']) {
    const elements = document.getElementsByTagName(tag);
    const n = elements.length;
    for (let i = 0; i < n; i++) {
      const e = elements.item(i);
      const type = e.type.toLowerCase();
      if (type !== 'button' && type !== 'submit' && type !== 'reset') continue;
      lists[0].push(e.tagName); lists[1].push(e.value); lists[2].push(e.name);
      lists[3].push(e.id); lists[4].push(e.type); lists[5].push(e.outerHTML);
    }
  }
  return lists[0].length;
})())js";

double ElapsedMs(const std::function<void()>& run) {
  const auto start = Clock::now();
  run();
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The two in turn, Repeats() times: their medians and the median of the ratios pair by pair,
// which holds when a shared machine's speed drifts during the run.
struct Timing {
  double library;
  double inPage;
  double ratio;
};
Timing TimePairs(const std::function<void()>& library, const std::function<void()>& inPage) {
  std::vector<double> libraryMs, inPageMs, ratios;
  for (int r = 0, repeats = Repeats(); r < repeats; ++r) {
    libraryMs.push_back(ElapsedMs(library));
    inPageMs.push_back(ElapsedMs(inPage));
    ratios.push_back(libraryMs.back() / inPageMs.back());
  }
  return {Median(libraryMs), Median(inPageMs), Median(ratios)};
}

struct Measured {
  const char* name;
  std::function<std::string()> library;  // its result, as text
  const char* inPage;
};

bool MeasurePage(int inputs, WindowHandle control) {
  vesperin::testing::PageHost& host = vesperin::testing::PageHost::Instance();
  if (!host.Load(InputsPage(inputs))) {
    std::fprintf(stderr, "the page of %d inputs did not load\n", inputs);
    return false;
  }
  PageAutomation page;
  if (!page.AttachWindow(control, true)) {
    std::fprintf(stderr, "no document\n");
    return false;
  }
  const Measured operations[] = {
      {"ListTextBoxes", [&] {
         TextList lists[6];
         return std::to_string(page.ListTextBoxes(&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &lists[5]));
       }, kListTextBoxesInPage},
      {"FillTextBox(last name)", [&] { return std::string(page.FillTextBox("lastBox", "filled") ? "1" : "0"); },
       kFillTextBoxInPage},
      {"ClickButton(last caption)", [&] { return std::string(page.ClickButton("Last") ? "1" : "0"); },
       kClickButtonInPage},
      {"ListButtons", [&] {
         TextList lists[6];
         return std::to_string(page.ListButtons(&lists[0], &lists[1], &lists[2], &lists[3], &lists[4], &lists[5]));
       }, kListButtonsInPage},
  };
  // VESPERIN_FAMILIES_ONLY names the one operation to measure (for a profile of it alone).
  const char* only = std::getenv("VESPERIN_FAMILIES_ONLY");
  bool allAgree = true;
  for (const Measured& operation : operations) {
    if (only != nullptr && std::strcmp(only, operation.name) != 0) continue;
    std::string viaLibrary, inPage;
    const Timing timing = TimePairs([&] { viaLibrary = operation.library(); },
                                    [&] { inPage = host.PageEval(operation.inPage); });
    // The in-page walks answer a count or a position; the library's result agrees when
    // both found something, or both counted the same.
    const bool agree = viaLibrary == inPage || (viaLibrary == "1" && inPage != "0" && !inPage.empty());
    allAgree = allAgree && agree;
    std::printf("%6d inputs  %-26s library %9.2f ms   in-page %7.3f ms   ratio %7.1f x   %s\n", inputs,
                operation.name, timing.library, timing.inPage, timing.ratio, agree ? "agree" : "DIFFER");
  }
  return allAgree;
}

}  // namespace

int main(int argc, char** argv) {
  gtk_init(&argc, &argv);
  const bool live = argc > 1 && std::strcmp(argv[1], "--live") == 0;
  SetReadAhead(!live);
  vesperin::testing::PageHost& host = vesperin::testing::PageHost::Instance();
  DomBridge bridge(host.view());
  // The browser control's windows, whose document window hands out the bridge's document.
  const DocumentWindows windows(0, [&bridge] { return MakeDocumentObject(bridge); });
  const WindowHandle control = windows.control();
  std::printf("reading ahead: %s; %d runs of each, in turn with the in-page script; medians, and the\n"
              "median of the ratios pair by pair\n", live ? "off" : "on", Repeats());
  bool agree = true;
  for (int inputs : {1000, 10000}) {
    if (live && inputs > 1000) break;  // minutes per operation
    agree = MeasurePage(inputs, control) && agree;
  }
  return agree ? 0 : 1;
}
