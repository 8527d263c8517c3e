// The main window's own handlers, on a host without a display.
#include <gtest/gtest.h>

#include <filesystem>

#include "app/settings.h"
#include "app/spider.h"
#include "tests/spider/fake_host.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

// The fake host, also noting the style, the opened addresses and the client size asked for.
class WindowHost : public testing::FakeHost {
 public:
  ClientSize GetClientSize() override { return client; }
  // The style goes into the same list as navigations, so a test can check that the style comes
  // before the first navigation.
  void ApplyVisualStyle(int scheme) override { calls.push_back("style " + std::to_string(scheme)); }
  void OpenInSystemBrowser(TextView address) override { opened.emplace_back(address); }
  // The address is recorded in calls for ordering, then passed on so that FakeHost's navigations
  // list, which the browse and help tests read, still gets it.
  void BrowserNavigate(TextView address) override {
    calls.push_back("navigate " + Text(address));
    FakeHost::BrowserNavigate(address);
  }

  ClientSize client{792, 568};
  std::vector<std::string> calls;
  std::vector<Text> opened;
};

class MainWindowHandlersTest : public ::testing::Test {
 protected:
  // These heights are set before any handler runs, because the resize handler reads heights from
  // these controls as they stand.
  MainWindowHandlersTest() {
    InitProgramState(state_);
    host_.WriteControlNumber(Control::状态条, Property::Height, 20);
    host_.WriteControlNumber(Control::分组框1, Property::Height, 152);
    host_.WriteControlNumber(Control::按钮_帮助, Property::Height, 28);
  }
  ~MainWindowHandlersTest() override { ReleaseProgramState(state_); }

  WindowHost host_;
  ProgramState state_;
  Settings settings_{"http://127.0.0.1:1/space/1000"_cp, "file:///usr/share/vesperin/help.html"_cp,
                     "http://127.0.0.1:1"_cp};
  // This must stay the last member: members are built in declaration order, and spider_ is built
  // from host_, state_ and settings_.
  Spider spider_{host_, state_, settings_};
};

TEST_F(MainWindowHandlersTest, CreatedSwitchesTheStyleOnThenBrowsesToTheAddressBox) {
  host_.text(Control::编辑框_地址) = "http://127.0.0.1:1/space/1000"_cp;
  spider_.OnWindowCreated();
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"style 1", "navigate http://127.0.0.1:1/space/1000"}));
}

TEST_F(MainWindowHandlersTest, BrowseSendsWhateverTheBoxHolds) {
  // The empty box and text that is no address are sent unchanged, since the handler does no
  // checking.
  for (Text address : {""_cp, "不是地址"_cp, "http://127.0.0.1:1/space/2"_cp}) {
    host_.text(Control::编辑框_地址) = address;
    spider_.OnBrowseClicked();
    EXPECT_EQ(host_.navigations.back(), address);
  }
}

// With a status bar 20 high, every row leaves 202 between the client and browser heights (568 −
// 366, 600 − 398, 994 − 792). A 22-high bar leaves 204, so the browser gives up exactly the bar's
// extra height.
TEST_F(MainWindowHandlersTest, BrowserFillsTheWidthAndTheHeightBelowTheAddressRow) {
  struct {
    ClientSize client;
    int statusHeight;
    int width;
    int height;
  } cases[] = {
      {{792, 568}, 20, 792, 366},   // the form's sizes
      {{800, 600}, 20, 800, 398},   // no frame around the client area
      {{1280, 994}, 20, 1280, 792}, // maximised
      {{792, 568}, 22, 792, 364},   // the heights are read from the controls as they are
      {{0, 0}, 20, 0, -202},        // minimised: handed to the host as it is
  };
  // One fixture serves every row. Only the client size and status height change; the group box and
  // help button keep the constructor's heights.
  for (const auto& c : cases) {
    host_.client = c.client;
    host_.WriteControlNumber(Control::状态条, Property::Height, c.statusHeight);
    spider_.OnWindowResized();
    EXPECT_EQ(host_.ReadControlNumber(Control::互联网浏览器, Property::Width), c.width);
    EXPECT_EQ(host_.ReadControlNumber(Control::互联网浏览器, Property::Height), c.height);
  }
}

// Help goes to the system's handler, never to the embedded browser, so navigations stays empty.
TEST_F(MainWindowHandlersTest, HelpOpensTheHelpAddressWithTheSystemsHandler) {
  spider_.OnHelpClicked();
  EXPECT_EQ(host_.opened, (std::vector<Text>{settings_.helpAddress}));
  EXPECT_TRUE(host_.navigations.empty());
}

// Traced: x CR LF CR LF y loses x with its CR LF and keeps the empty second line. A box with no CR
// LF at all is emptied.
TEST_F(MainWindowHandlersTest, DropFirstCollectedRemovesTheFirstLine) {
  struct {
    Text before;
    Text after;
  } cases[] = {
      {"http://a/1", ""},
      {"http://a/1\r\nhttp://a/2\r\n", "http://a/2\r\n"},  // the box keeps its final line break
      {"", ""},
      {"x\r\n\r\ny", "\r\ny"},
      {"\r\nx\r\n", "x\r\n"},
  };
  for (const auto& c : cases) {
    host_.text(Control::编辑框_采集) = c.before;
    spider_.DropFirstCollected();
    EXPECT_EQ(host_.text(Control::编辑框_采集), c.after) << c.before;
  }
}

TEST(BuiltInSettings, PointAtTheDemoSiteAndAHelpPageOnDisk) {
  const Settings& settings = BuiltInSettings();
  EXPECT_EQ(settings.startAddress.rfind(settings.siteRoot, 0), 0u);
  EXPECT_NE(settings.siteRoot.back(), '/');
  const std::string help = ToUtf8(settings.helpAddress);
  // A nonempty build-time address must be used exactly, and the file check below then does not
  // apply.
  if (!std::string(VESPERIN_HELP_ADDRESS).empty()) {
    EXPECT_EQ(help, VESPERIN_HELP_ADDRESS);  // chosen when the program was built
    return;
  }
  ASSERT_EQ(help.rfind("file:///", 0), 0u) << help;
  EXPECT_TRUE(std::filesystem::is_regular_file(help.substr(7))) << help;
}

}  // namespace
}  // namespace vesperin
