// vesperin-page: loads a page in a view of its own and runs operations of the page library
// on it, printing each result as one line of JSON.
//   vesperin-page [--show] [--script FILE] ADDRESS ['Operation arg ...' ...]
#include <CLI/CLI.hpp>
#include <glib.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "driver/call_line.h"
#include "driver/json_result.h"
#include "driver/operations_help.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "text/code_page.h"

namespace {

enum ExitStatus { kDone = 0, kNoDisplay = 1, kBadCall = 2, kPageNotLoaded = 3 };

struct WrittenCall {
  std::string text;
  std::string where;  // for messages: "call 2", "script.txt:5"
};

int Fail(int status, const std::string& message) {
  std::cerr << "vesperin-page: " << message << '\n';
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace vesperin;
  CLI::App app{"Loads a page in an off-screen view and runs operations of the page library on it;\n"
               "prints each result as one line of JSON.",
               "vesperin-page"};
  std::string address;
  std::vector<std::string> commandLineCalls;
  std::string scriptFile;
  bool show = false;
  app.add_option("address", address, "the page: an address, or a file")->required();
  app.add_option("calls", commandLineCalls, "calls, one per argument, run before the script's");
  app.add_option("-s,--script", scriptFile, "a file of calls, one per line (blank lines and # comments skipped)")
      ->check(CLI::ExistingFile);
  app.add_flag("--show", show, "show the view in a window on the screen");
  app.footer(driver::OperationsHelp());
  CLI11_PARSE(app, argc, argv);

  std::vector<WrittenCall> written;
  for (std::size_t i = 0; i < commandLineCalls.size(); ++i) {
    written.push_back({commandLineCalls[i], "call " + std::to_string(i + 1)});
  }
  if (!scriptFile.empty()) {
    std::ifstream script(scriptFile);
    std::string line;
    for (int number = 1; std::getline(script, line); ++number) {
      const auto first = line.find_first_not_of(" \t\r");
      if (first == std::string::npos || line[first] == '#') continue;
      written.push_back({line, scriptFile + ":" + std::to_string(number)});
    }
  }

  // Every call is read before the page loads: a wrong one runs nothing.
  std::vector<driver::Call> calls;
  for (const WrittenCall& call : written) {
    std::string error;
    auto parsed = driver::ParseCall(call.text, &error);
    if (!parsed) return Fail(kBadCall, call.where + ": " + error);
    calls.push_back(std::move(*parsed));
  }

  if (!StartPageToolkit(&argc, &argv)) return Fail(kNoDisplay, "no display to open");
  // A file named relative to here is a file too, not a host name.
  if (address.front() != '/' && g_file_test(address.c_str(), G_FILE_TEST_EXISTS)) {
    gchar* absolute = g_canonicalize_filename(address.c_str(), nullptr);
    address = absolute;
    g_free(absolute);
  }
  // An operation's message box (an index out of range, with showMessage) goes to the error
  // stream and is answered OK at once.
  InstallMessageBox([](TextView text, TextView caption, uint32_t) {
    std::cerr << "vesperin-page: message box " << ToUtf8(caption) << ": " << ToUtf8(text) << '\n';
    return 1;
  });
  PageView view(PageView::Options{.visible = show});
  std::string error;
  if (!view.Load(address, &error)) return Fail(kPageNotLoaded, "the page did not load: " + error);
  PageAutomation page;
  if (!page.AttachWindow(view.controlWindow(), true)) return Fail(kPageNotLoaded, "the page has no document");

  for (std::size_t i = 0; i < calls.size(); ++i) {
    if (!driver::ResolveCall(calls[i], page, view.controlWindow(), &error)) {
      return Fail(kBadCall, written[i].where + ": " + error);
    }
    const OperationOutcome outcome = calls[i].operation->invoke(page, calls[i].arguments);
    std::cout << driver::OutcomeToJson(*calls[i].operation, outcome).dump() << std::endl;
    // What the call set off (a page's own handlers, a navigation) gets its turn.
    ProcessPendingEvents();
  }
  return kDone;
}
