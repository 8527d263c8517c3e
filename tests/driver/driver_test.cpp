// vesperin-page on a fixture page: each call's JSON line holds what the same operation gives
// when called in C++ on the same page; wrong calls and pages that do not load end with a
// message and a non-zero status, running nothing.
#include <glib.h>
#include <glib/gstdio.h>
#include <gtest/gtest.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "browser/page_view.h"
#include "page/page_automation.h"
#include "text/code_page.h"

namespace vesperin::testing {
namespace {

using nlohmann::json;

// The fixture has two text boxes (q by name, second by id), a select with two options, a submit
// input and two links to an unlistened loopback port. The count checks below expect 2 text boxes
// and 2 links.
const char* kFixture = R"(<html><body>
<p id="greeting">Hello from the fixture</p>
<form name="f"><input type="text" name="q" value="first"><input type="text" id="second" value="two">
<select name="pick"><option value="1">one</option><option value="2">zwei</option></select>
<input type="submit" name="go" value="Go"></form>
<a href="http://127.0.0.1:9/a" id="la">Alpha</a> <a href="http://127.0.0.1:9/b">Beta</a>
</body></html>)";

// status stays -1 when the spawn fails or the child does not exit normally. Each stdout line goes
// into lines parsed as JSON, and stderr goes into err.
struct DriverRun {
  int status = -1;
  std::vector<json> lines;
  std::string err;
};

// arguments is taken by value, so the char pointers into its strings stay valid until the
// synchronous spawn returns. json::parse throws on any stdout line that is not JSON, which fails
// the calling test.
DriverRun RunDriver(std::vector<std::string> arguments) {
  std::vector<char*> argv{const_cast<char*>(VESPERIN_PAGE_DRIVER)};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  gchar* out = nullptr;
  gchar* err = nullptr;
  DriverRun run;
  int wait = 0;
  if (g_spawn_sync(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out, &err, &wait, nullptr)) {
    run.status = WIFEXITED(wait) ? WEXITSTATUS(wait) : -1;
  }
  // A null output buffer is read as no lines.
  std::istringstream lines(out != nullptr ? out : "");
  for (std::string line; std::getline(lines, line);) run.lines.push_back(json::parse(line));
  run.err = err != nullptr ? err : "";
  g_free(out);
  g_free(err);
  return run;
}

// An address on the loopback interface where nothing listens: a port bound and let go.
std::string RefusingAddress() {
  // The zeroed address has port 0, so bind takes a free port the kernel chooses, getsockname reads
  // it back, and close frees it with nothing listening.
  const int s = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof address;
  bind(s, reinterpret_cast<sockaddr*>(&address), size);
  getsockname(s, reinterpret_cast<sockaddr*>(&address), &size);
  close(s);
  return "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";
}

// Converts each Text to UTF-8 so the list compares equal to the driver's JSON array.
json Texts(const TextList& texts) {
  json list = json::array();
  for (const Text& text : texts) list.push_back(ToUtf8(text));
  return list;
}

// A call as the driver reads it, and the same operation called in C++: its JSON line.
struct Case {
  // Operation name and arguments separated by spaces, with single quotes keeping a value with
  // spaces together, e.g. 'two words'.
  std::string call;
  std::function<json(PageAutomation&)> expected;
};

std::vector<Case> Cases() {
  return {
      {"GetTextBoxCount", [](PageAutomation& p) { return json{{"operation", "GetTextBoxCount"}, {"result", p.GetTextBoxCount()}}; }},
      {"GetTextBoxValue q",
       [](PageAutomation& p) { return json{{"operation", "GetTextBoxValue"}, {"result", ToUtf8(p.GetTextBoxValue("q"))}}; }},
      {"FillTextBox q 'two words'",
       [](PageAutomation& p) { return json{{"operation", "FillTextBox"}, {"result", p.FillTextBox("q", "two words")}}; }},
      {"GetTextBoxValue q",
       [](PageAutomation& p) { return json{{"operation", "GetTextBoxValue"}, {"result", ToUtf8(p.GetTextBoxValue("q"))}}; }},
      {"GetComboItemText 0 1",
       [](PageAutomation& p) { return json{{"operation", "GetComboItemText"}, {"result", ToUtf8(p.GetComboItemText(0, 1))}}; }},
      {"GetLinkTextByIndex 1",
       [](PageAutomation& p) { return json{{"operation", "GetLinkTextByIndex"}, {"result", ToUtf8(p.GetLinkTextByIndex(1))}}; }},
      {"ColorToHex 255",
       [](PageAutomation&) { return json{{"operation", "ColorToHex"}, {"result", ToUtf8(PageAutomation::ColorToHex(255))}}; }},
      {"ListLinks",
       [](PageAutomation& p) {
         // Each output list of ListLinks goes into the JSON line under outputs.
         TextList tags, texts, addresses, ids, markup;
         PositionList positions;
         const int32_t count = p.ListLinks(&tags, &texts, &addresses, &positions, &ids, &markup);
         return json{{"operation", "ListLinks"},
                     {"result", count},
                     {"outputs",
                      {{"tagNames", Texts(tags)},
                       {"texts", Texts(texts)},
                       {"addresses", Texts(addresses)},
                       {"positions", positions},
                       {"ids", Texts(ids)},
                       {"markup", Texts(markup)}}}};
       }},
      {"GetElementInnerText greeting",
       [](PageAutomation& p) {
         return json{{"operation", "GetElementInnerText"},
                     {"result", ToUtf8(p.GetElementInnerText(p.GetElementByNameOrId("greeting")))}};
       }},
      {"GetElementByNameOrId second",
       [](PageAutomation& p) {
         // The C++ side only checks that the element was found and builds the summary the driver
         // is expected to print. name is empty because the input has only an id.
         const bool found = !p.GetElementByNameOrId("second").IsEmpty();
         return json{{"operation", "GetElementByNameOrId"},
                     {"result", found ? json{{"tagName", "INPUT"}, {"id", "second"}, {"name", ""}} : json(nullptr)}};
       }},
      {"SuppressScriptDialogs", [](PageAutomation& p) {
         // An operation with no result gives null.
         p.SuppressScriptDialogs();
         return json{{"operation", "SuppressScriptDialogs"}, {"result", nullptr}};
       }},
  };
}

class Driver : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Each suite gets one fresh directory; XXXXXX is replaced with a unique suffix.
    directory_ = g_dir_make_tmp("vesperin-page-XXXXXX", nullptr);
    std::ofstream(Path("fixture.html")) << kFixture;
  }
  static void TearDownTestSuite() {
    // Every file the tests write is removed, so g_rmdir finds the directory empty. missing.html is
    // never written.
    for (const char* name : {"fixture.html", "calls.txt", "bad.txt"}) g_remove(Path(name).c_str());
    g_rmdir(directory_);
    g_free(directory_);
  }
  static std::string Path(const char* name) { return std::string(directory_) + "/" + name; }
  static std::string Fixture() { return Path("fixture.html"); }

  static gchar* directory_;
};
gchar* Driver::directory_ = nullptr;

TEST_F(Driver, ResultsEqualTheSameOperationsCalledInCpp) {
  std::vector<std::string> arguments{Fixture()};
  // All cases run in one driver process, in table order.
  for (const Case& c : Cases()) arguments.push_back(c.call);
  const DriverRun run = RunDriver(arguments);
  ASSERT_EQ(run.status, 0) << run.err;

  // The same fixture is loaded in this process to compute the expected lines.
  PageView view({});
  std::string error;
  ASSERT_TRUE(view.Load(Fixture(), &error)) << error;
  PageAutomation page;
  ASSERT_TRUE(page.AttachWindow(view.controlWindow(), true));
  const std::vector<Case> cases = Cases();
  ASSERT_EQ(run.lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    // The expected lambdas run in the same order on one page, so state left by FillTextBox matches
    // the driver's.
    EXPECT_EQ(run.lines[i], cases[i].expected(page)) << cases[i].call;
  }
  // The fixture itself was read: not every answer is empty.
  EXPECT_EQ(run.lines[3]["result"], "two words");
  EXPECT_EQ(run.lines[7]["result"], 2);
}

TEST_F(Driver, AScriptFileGivesTheSameLinesAsTheCommandLine) {
  // Comment lines, blank lines and leading spaces are skipped, leaving the same three calls as the
  // command line below.
  std::ofstream(Path("calls.txt")) << "# a comment, then a blank line\n\nGetTextBoxCount\n  ListLinks\nGetComboItemText 0 1\n";
  const DriverRun fromScript = RunDriver({Fixture(), "--script", Path("calls.txt")});
  const DriverRun fromCommandLine = RunDriver({Fixture(), "GetTextBoxCount", "ListLinks", "GetComboItemText 0 1"});
  ASSERT_EQ(fromScript.status, 0) << fromScript.err;
  EXPECT_EQ(fromScript.lines.size(), 3u);
  EXPECT_EQ(fromScript.lines, fromCommandLine.lines);
}

TEST_F(Driver, WrongCallsAndPagesEndWithAMessageAndAStatus) {
  std::ofstream(Path("bad.txt")) << "GetTextBoxCount\nNoSuchThing 1\n";
  struct Fault {
    std::vector<std::string> arguments;
    int status;
    std::string message;
  };
  // Wrong calls end with status 2 and a failed load with status 3. Messages from the command line
  // carry "call N:" with N counted from 1, and those from a script carry file:line. 99999999999 is
  // too large for a 32-bit integer, and "'q" has an unclosed quote.
  const Fault faults[] = {
      {{Fixture(), "GetTextBoxCount", "NoSuchOperation"}, 2, "call 2: unknown operation 'NoSuchOperation'"},
      {{Fixture(), "getlinkcount"}, 2, "unknown operation 'getlinkcount'"},
      {{Fixture(), "GetLinkTextByIndex one"}, 2, "argument index of GetLinkTextByIndex: 'one' is not an integer"},
      {{Fixture(), "GetLinkTextByIndex 1 maybe"}, 2, "'maybe' is not true or false"},
      {{Fixture(), "GetLinkTextByIndex 99999999999"}, 2, "is not an integer"},
      {{Fixture(), "GetLinkCount 1"}, 2, "GetLinkCount takes 0 arguments, not 1"},
      {{Fixture(), "FillTextBox q"}, 2, "FillTextBox needs its argument value"},
      {{Fixture(), "FillTextBox 'q"}, 2, "call 1:"},
      {{Fixture(), "GetElementInnerText nowhere"}, 2, "no element named 'nowhere'"},
      {{Fixture(), "--script", Path("bad.txt")}, 2, "bad.txt:2: unknown operation 'NoSuchThing'"},
      {{RefusingAddress(), "GetLinkCount"}, 3, "the page did not load"},
      {{Path("missing.html"), "GetLinkCount"}, 3, "the page did not load"},
  };
  for (const Fault& fault : faults) {
    const DriverRun run = RunDriver(fault.arguments);
    EXPECT_EQ(run.status, fault.status) << fault.arguments.back() << ": " << run.err;
    EXPECT_NE(run.err.find(fault.message), std::string::npos) << run.err;
    // A wrong call is found before anything runs, except an element only the page can miss.
    if (fault.message.find("no element") == std::string::npos) {
      EXPECT_TRUE(run.lines.empty()) << fault.message;
    }
  }
}

TEST_F(Driver, AFileNamedRelativeToTheWorkingFolderIsLoaded) {
  gchar* current = g_get_current_dir();
  const std::string here = current;
  g_free(current);
  // The working directory is restored before any assertion, so a failure cannot leave later tests
  // running in the temporary directory.
  ASSERT_EQ(g_chdir(directory_), 0);
  const DriverRun run = RunDriver({"fixture.html", "GetTextBoxCount"});
  ASSERT_EQ(g_chdir(here.c_str()), 0);
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0]["result"], 2);
}

TEST_F(Driver, AMessageBoxOfAnOperationGoesToTheErrorStream) {
  // Index 7 is past the two links, and the third argument is true. The call answers empty text and
  // exits 0, and the message box's text is written to stderr.
  const DriverRun run = RunDriver({Fixture(), "GetLinkTextByIndex 7 true"});
  ASSERT_EQ(run.status, 0) << run.err;
  ASSERT_EQ(run.lines.size(), 1u);
  EXPECT_EQ(run.lines[0]["result"], "");
  EXPECT_NE(run.err.find("vesperin-page: message box "), std::string::npos) << run.err;
}

// Every named table entry must appear in the help indented by two spaces. Entries with an empty
// name are skipped because they are dividers.
TEST_F(Driver, HelpListsEveryOperationOfTheTable) {
  gchar* out = nullptr;
  int wait = 0;
  const char* argv[] = {VESPERIN_PAGE_DRIVER, "--help", nullptr};
  ASSERT_TRUE(g_spawn_sync(nullptr, const_cast<char**>(argv), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, &out,
                           nullptr, &wait, nullptr));
  const std::string help = out;
  g_free(out);
  EXPECT_TRUE(WIFEXITED(wait) && WEXITSTATUS(wait) == 0);
  for (const PageOperation& operation : PageOperationTable()) {
    if (!operation.name.empty()) {
      EXPECT_NE(help.find("  " + std::string(operation.name)), std::string::npos) << operation.name;
    }
  }
  // A signature shows parameters in angle brackets, optional ones in square brackets with their
  // default, and the result after the arrow.
  EXPECT_NE(help.find("FillTextBox <key> <value> [noFocus=false] -> boolean"), std::string::npos);
}

}  // namespace
}  // namespace vesperin::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // InitGoogleTest first removes the gtest flags. The page toolkit is started only when tests will
  // actually run, so listing tests needs no toolkit; a failed start exits with 1.
  if (!GTEST_FLAG_GET(list_tests) && !vesperin::StartPageToolkit(&argc, &argv)) return 1;
  return RUN_ALL_TESTS();
}
