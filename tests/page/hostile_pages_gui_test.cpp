// Pages built to strain the page library: a hundred thousand elements under two thousand levels
// of nesting, walked by every family; a page whose load never finishes. Each call must end
// with the right answer, and the browser must go on working afterwards.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "computed_in_page.h"
#include "page_test.h"
#include "text/code_page.h"
#include "text/text_list.h"

namespace vesperin::testing {
namespace {

using namespace literals;

constexpr int kGroups = 10000;  // eleven elements each
constexpr int kDepth = 2000;

// Groups of one element of every family, then a form nested kDepth levels deep holding one
// more text box, link and button, then a frame. The nesting is built by the page's script (the
// markup parser would flatten it). The groups are not displayed: a page of this size that is
// laid out again after each batch of labels can take the engine longer than the bridge's
// bound on a busy machine, and the walks, not the engine's layout, are under test here.
std::string BigDeepPage() {
  std::string html = "<!DOCTYPE html><html><head><title>big</title></head><body><div id=\"groups\" style=\"display: none\">";
  for (int i = 1; i <= kGroups; ++i) {
    const std::string n = std::to_string(i);
    html += "<input type=\"text\" name=\"t" + n + "\" value=\"v" + n + "\"><input type=\"radio\" name=\"r" + n +
            "\"><input type=\"CheckBox\" name=\"c" + n + "\"><input type=\"button\" value=\"ib" + n +
            "\"><button name=\"b" + n + "\">b" + n + "</button><a href=\"#l" + n + "\">l" + n +
            "</a><img src=\"http://127.0.0.1:9/i" + n + ".png\"><textarea name=\"a" + n + "\">a" + n +
            "</textarea><select name=\"s" + n + "\"><option>o" + n + "</option></select><cite>c" + n + "</cite>\n";
  }
  return html + R"html(</div><script>
let parent = document.createElement('form');
parent.name = 'deepform';
document.body.appendChild(parent);
for (let i = 0; i < )html" + std::to_string(kDepth) + R"html(; ++i) parent = parent.appendChild(document.createElement('div'));
parent.insertAdjacentHTML('beforeend',
    '<input type="text" name="deep" value="bottom"><a href="#deep">deep link</a>' +
    '<button name="deepbutton" onclick="document.title = \'clicked\'">deep button</button>');
document.body.insertAdjacentHTML('beforeend', '<iframe name="last" srcdoc="<p>inner</p>"></iframe>');
</script></body></html>)html";
}

// A listing into a list of its own (listings add to what a list holds).
template <typename Listing>
int32_t Listed(Listing listing) {
  TextList first;
  return listing(&first);
}

class HostilePages : public PageTest {};

// A loopback server whose one page sends some markup and then never ends: the connection
// stays open until the server is destroyed.
class StallingServer {
 public:
  explicit StallingServer(std::string markup) : markup_(std::move(markup)) {
    listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (listener_ < 0) throw std::runtime_error("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 8) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      close(listener_);
      throw std::runtime_error("bind");
    }
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~StallingServer() {
    stop_ = true;
    thread_.join();
    for (int connection : connections_) close(connection);
    close(listener_);
  }
  StallingServer(const StallingServer&) = delete;
  StallingServer& operator=(const StallingServer&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/stalls.html"; }

 private:
  void Serve() {
    while (!stop_) {
      pollfd waiting{listener_, POLLIN, 0};
      if (poll(&waiting, 1, 50) <= 0) continue;
      const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
      if (connection < 0) continue;
      connections_.push_back(connection);
      // The request is not read: whatever it asks, the answer is the same, and never ends.
      const std::string head = "HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\n\r\n";
      const std::string sent = head + markup_;
      if (write(connection, sent.data(), sent.size()) < 0) continue;
    }
  }

  std::string markup_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::vector<int> connections_;  // touched by the serving thread only, until it is joined
  std::thread thread_;
};

TEST_F(HostilePages, APageWhoseLoadNeverFinishesIsWorkedAsFarAsItCame) {
  StallingServer server(
      "<!DOCTYPE html><html><head><title>partial</title></head><body>"
      "<input name=\"first\" value=\"1\"><input name=\"second\" value=\"2\">"
      "<a href=\"#there\">there</a><button name=\"go\" onclick=\"document.title = 'went'\">go</button>"
      "<script>document.title = 'arrived'</script>" +
      std::string(4096, ' '));
  Show("<p>before</p>");
  page_.Navigate(FromUtf8(server.Url()));
  // The page library binds to the document shown, which changes with the navigation.
  ASSERT_TRUE(browser_->RunUntil([&] { return page_.AttachWindow(browser_->control(), true) && Title() == "arrived"; }))
      << ToUtf8(Title());

  EXPECT_EQ(GetTextProperty(Document(), "readyState"), "loading");
  EXPECT_EQ(page_.GetTextBoxCount(), 2);
  EXPECT_EQ(page_.GetLinkCount(), 1);
  EXPECT_TRUE(page_.FillTextBox("second", "typed"));
  EXPECT_EQ(page_.GetTextBoxValue("second"), "typed");
  EXPECT_TRUE(page_.ClickButton("go"));
  EXPECT_EQ(Title(), "went");
  page_.LabelAllControls();
  EXPECT_EQ(page_.GetTextBoxValue("first"), "文本框1"_cp);

  // The browser leaves the stalled load for another page.
  page_.Destroy();
  Show("<p>after</p><input name=\"later\">");
  EXPECT_EQ(page_.GetTextBoxCount(), 1);
}

// Last in this program: after a page this size the engine can stay busy past the bridge's
// bound for a while on a loaded machine, which would fail the tests that came after it.
TEST_F(HostilePages, EveryFamilyWalksAHundredThousandElementsUnderDeepNesting) {
  Show(BigDeepPage());
  // The page is as big and as deep as meant: over a hundred thousand elements, the last text
  // box kDepth levels below its form (html, head, title, body, the groups' div, the page's
  // script and the script computing this; the groups; the form, its divs and the three at the
  // bottom; the frame).
  ASSERT_EQ(ComputedInPage(page_, Document(), R"js((() => {
    let depth = 0;
    for (let e = document.getElementsByName('deep')[0]; e.tagName !== 'FORM'; e = e.parentNode) ++depth;
    return document.getElementsByTagName('*').length + ' ' + depth;
  })())js"), FromUtf8(std::to_string(7 + 11 * kGroups + 1 + kDepth + 3 + 1) + " " + std::to_string(kDepth + 1)));

  const int32_t textBoxes = kGroups + 1, buttons = 2 * kGroups + 1, links = kGroups + 1;
  EXPECT_EQ(page_.GetLinkCount(), links);
  TextList addresses;
  EXPECT_EQ(page_.ListLinks(nullptr, nullptr, &addresses), links);
  EXPECT_EQ(page_.GetLinkIndex("deep link"), links);
  TextList sources;
  page_.ListImageSources(sources);
  EXPECT_EQ(sources.Count(), kGroups);

  EXPECT_EQ(page_.GetButtonCount(), buttons);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListButtons(t); }), buttons);
  // Every BUTTON before every INPUT: the deep button is the last BUTTON, not the last button.
  EXPECT_EQ(page_.GetButtonIndex("deepbutton"), kGroups + 1);
  EXPECT_TRUE(page_.ClickButton("deepbutton"));
  EXPECT_EQ(Title(), "clicked");

  EXPECT_EQ(page_.GetTextBoxCount(), textBoxes);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListTextBoxes(t); }), textBoxes);
  EXPECT_EQ(page_.GetTextBoxValue("deep"), "bottom");
  EXPECT_TRUE(page_.FillTextBox("deep", "filled"));
  EXPECT_EQ(page_.GetTextBoxValue("deep"), "filled");

  EXPECT_EQ(page_.GetTextAreaCount(), kGroups);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListTextAreas(t); }), kGroups);
  EXPECT_EQ(page_.GetTextAreaValue(FromUtf8("a" + std::to_string(kGroups))), FromUtf8("a" + std::to_string(kGroups)));
  EXPECT_EQ(page_.GetRadioCount(), kGroups);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListRadios(t); }), kGroups);
  EXPECT_EQ(page_.GetCheckBoxCount(), kGroups);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListCheckBoxes(t); }), kGroups);
  EXPECT_TRUE(page_.CheckCheckBox(FromUtf8("c" + std::to_string(kGroups))));
  EXPECT_EQ(page_.GetComboCount(), kGroups);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListComboBoxes(t); }), kGroups);
  EXPECT_EQ(page_.GetComboItemText(kGroups, 1), FromUtf8("o" + std::to_string(kGroups)));
  EXPECT_EQ(page_.GetAdvancedButtonCount(), kGroups);
  EXPECT_EQ(Listed([&](TextList* t) { return page_.ListAdvancedButtons(t); }), kGroups);
  EXPECT_EQ(page_.GetFormCount(), 1);
  EXPECT_EQ(page_.GetFormNameByIndex(1), "deepform");
  EXPECT_EQ(page_.GetFrameCount(), 1);
  EXPECT_EQ(page_.GetFrameNameByIndex(1), "last");

  EXPECT_FALSE(page_.GetElementByNameOrId("deep").IsEmpty());
  const AutomationObject lastTextBox = page_.GetControlByIndex(textBoxes, 5);
  ASSERT_FALSE(lastTextBox.IsEmpty());
  EXPECT_EQ(GetTextProperty(lastTextBox, "name"), "deep");
  // As the engine's own text of the page, which leaves out what lies too deep to be laid out.
  EXPECT_EQ(page_.GetPageText(), ComputedInPage(page_, Document(), "document.documentElement.innerText"));
  EXPECT_NE(page_.GetPageHtml().find("deepbutton"_cp), Text::npos);

  page_.LabelAllControls();
  EXPECT_EQ(page_.GetTextBoxValue("deep"), FromUtf8("文本框" + std::to_string(textBoxes)));
}

}  // namespace
}  // namespace vesperin::testing
