// The browser control in the main window: page completion for top pages and frames, new
// windows answered through the slot, status texts, silence, and awkward addresses. Pages
// come from a loopback server of the test.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>

#include <string>

#include "app/host/main_window.h"
#include "automation/late_bound.h"
#include "platform/message_queue.h"
#include "tests/host/host_test_support.h"
#include "tests/host/loopback_server.h"

namespace vesperin::testing {
namespace {

using namespace literals;

const std::map<std::string, std::string> kPages = {
    {"/top.html", "<title>top</title><p>top</p><iframe src='/frame.html'></iframe>"},
    {"/frame.html", "<p>inner</p><iframe src='/nested.html'></iframe>"},
    {"/nested.html", "<p>nested</p>"},
    {"/links.html",
     "<style>a{display:block;font-size:40px;margin:20px}</style>"
     "<a id='blank' target='_blank' href='/second.html'>blank</a>"
     "<a id='plain' href='/third.html'>plain</a><p id='away' style='height:200px'>away</p>"},
    {"/second.html", "<title>second</title><p>second</p>"},
    {"/third.html", "<title>third</title><p>third</p>"},
    {"/alerts.html",
     "<script>for (let i = 0; i < 300; ++i) alert(i);"
     "const c = confirm('sure?'); const p = prompt('name?', 'x');"
     "document.title = 'survived ' + c + ' ' + p;</script>"},
    {"/cookie.html", "<script>document.cookie = 'member=42; path=/'; document.cookie = 'theme=blue';</script>"},
    // The loop starts once the page has loaded, so that its completion is reported first: a
    // loop started while the page is still arriving keeps it from ever completing.
    {"/endless-alerts.html",
     "<p>busy</p><script>addEventListener('load', () => setTimeout(() => { for (;;) alert('again'); }, 0));</script>"},
};

class BrowserControlTest : public ::testing::Test {
 protected:
  BrowserControlTest() {
    window_->SetHandlers(&handlers_);
    window_->Show();
    toplevelsBefore_ = VisibleToplevels();
  }
  ~BrowserControlTest() override {
    window_->SetHandlers(nullptr);
    window_.reset();
    RunMessageLoop();  // up to the quit message that closing the window posted
  }

  BrowserControl& browser() { return window_->browser(); }

  // Navigates and waits for the top page's completion.
  void Visit(const std::string& url) {
    window_->BrowserNavigate(FromUtf8(url));
    ASSERT_TRUE(PumpUntil([&] { return log_->Completed(url); })) << url;
  }

  LoopbackServer server_{kPages};
  Settings settings_{""_cp, ""_cp, ""_cp};
  std::unique_ptr<MainWindow> window_ = std::make_unique<MainWindow>(settings_);
  std::shared_ptr<EventLog> log_ = std::make_shared<EventLog>();
  RecordingHandlers handlers_{log_};
  int toplevelsBefore_ = 0;
};

TEST_F(BrowserControlTest, CompletesEveryFrameAndTheTopPageLast) {
  Visit(server_.Url("/top.html"));
  EXPECT_TRUE(log_->Completed(server_.Url("/frame.html")));
  EXPECT_TRUE(log_->Completed(server_.Url("/nested.html")));
  EXPECT_EQ(log_->completed.back(), server_.Url("/top.html"));
  EXPECT_EQ(log_->completed.size(), 3u);
  EXPECT_EQ(ToUtf8(window_->BrowserLocation()), server_.Url("/top.html"));
  // The page's own scripts cannot reach the channel that reports frames.
  EXPECT_EQ(EvaluateScript(browser().webView(),
                           "String(!!(window.webkit && window.webkit.messageHandlers && "
                           "window.webkit.messageHandlers.frameLoaded))"),
            "false");
}

TEST_F(BrowserControlTest, NewWindowsLoadInTheSameViewWhenTheHandlerHandsOverTheBrowser) {
  handlers_.onNewWindow = [&](AutomationObject& slot, bool& cancel) {
    window_->BrowserTakeNewWindow(slot);
    cancel = false;
  };
  Visit(server_.Url("/links.html"));
  EvaluateScript(browser().webView(), "document.getElementById('blank').click(); 'ok'");
  ASSERT_TRUE(PumpUntil([&] { return log_->Completed(server_.Url("/second.html")); }));
  EXPECT_EQ(log_->newWindows, 1);
  EXPECT_EQ(ToUtf8(window_->BrowserLocation()), server_.Url("/second.html"));

  EvaluateScript(browser().webView(), "window.open('/third.html'); 'ok'");
  ASSERT_TRUE(PumpUntil([&] { return log_->Completed(server_.Url("/third.html")); }));
  EXPECT_EQ(log_->newWindows, 2);
  EXPECT_EQ(VisibleToplevels(), toplevelsBefore_);  // no second window, ever
}

TEST_F(BrowserControlTest, ACancelledOrUnansweredNewWindowOpensNothing) {
  int answer = 0;
  handlers_.onNewWindow = [&](AutomationObject& slot, bool& cancel) {
    if (answer++ == 0) {
      window_->BrowserTakeNewWindow(slot);
      cancel = true;  // the browser object, but cancelled
    }                 // second time: the slot stays empty
  };
  Visit(server_.Url("/links.html"));
  EvaluateScript(browser().webView(), "document.getElementById('blank').click(); 'ok'");
  ASSERT_TRUE(PumpUntil([&] { return log_->newWindows == 1; }));
  EvaluateScript(browser().webView(), "document.getElementById('blank').click(); 'ok'");
  ASSERT_TRUE(PumpUntil([&] { return log_->newWindows == 2; }));
  Visit(server_.Url("/third.html"));  // whatever was to come has come by now
  EXPECT_FALSE(log_->Completed(server_.Url("/second.html")));
  EXPECT_EQ(VisibleToplevels(), toplevelsBefore_);
}

TEST_F(BrowserControlTest, TakeNewWindowReplacesTheSlotWithTheBrowsersApplicationObject) {
  Visit(server_.Url("/third.html"));
  AutomationObject slot;
  slot.Copy(browser().applicationObject());
  AutomationObject other;
  window_->BrowserTakeNewWindow(other);
  EXPECT_TRUE(other.SameObject(slot));
  EXPECT_EQ(GetTextProperty(other, "locationurl"), FromUtf8(server_.Url("/third.html")));
  CallMethod(other, "Navigate", {Variant(FromUtf8(server_.Url("/second.html")))});
  ASSERT_TRUE(PumpUntil([&] { return log_->Completed(server_.Url("/second.html")); }));
  EXPECT_EQ(GetTextProperty(GetObjectProperty(other, "Document"), "title"), "second"_cp);
}

// Moves the pointer to a point of the page (CSS pixels from the view's corner).
void MovePointerTo(WebKitWebView* view, int x, int y) {
  GtkWidget* toplevel = gtk_widget_get_toplevel(GTK_WIDGET(view));
  int inWindowX = 0;
  int inWindowY = 0;
  gtk_widget_translate_coordinates(GTK_WIDGET(view), toplevel, x, y, &inWindowX, &inWindowY);
  int originX = 0;
  int originY = 0;
  gdk_window_get_origin(gtk_widget_get_window(toplevel), &originX, &originY);
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(display, -1, originX + inWindowX, originY + inWindowY, CurrentTime);
  XFlush(display);
}

TEST_F(BrowserControlTest, StatusTextFollowsTheLinkUnderThePointerAndTheLoadState) {
  Visit(server_.Url("/links.html"));
  ASSERT_FALSE(log_->statusTexts.empty());
  EXPECT_EQ(log_->statusTexts.back(), "完成");
  EXPECT_NE(std::find(log_->statusTexts.begin(), log_->statusTexts.end(),
                      "正在打开网页 " + server_.Url("/links.html") + "..."),
            log_->statusTexts.end());
  const std::string link = server_.Url("/third.html");
  int x = std::stoi(EvaluateScript(browser().webView(), "String(Math.round(document.getElementById('plain')"
                                                        ".getBoundingClientRect().left + 10))"));
  int y = std::stoi(EvaluateScript(browser().webView(), "String(Math.round(document.getElementById('plain')"
                                                        ".getBoundingClientRect().top + 10))"));
  MovePointerTo(browser().webView(), x, y);
  ASSERT_TRUE(PumpUntil([&] { return !log_->statusTexts.empty() && log_->statusTexts.back() == link; }));
  int awayY = std::stoi(EvaluateScript(browser().webView(), "String(Math.round(document.getElementById('away')"
                                                            ".getBoundingClientRect().top + 50))"));
  MovePointerTo(browser().webView(), x, awayY);
  ASSERT_TRUE(PumpUntil([&] { return log_->statusTexts.back().empty(); }));
  // Off every window again: the display is shared with the other tests, whose pages would
  // otherwise find the pointer over them.
  Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
  XTestFakeMotionEvent(display, -1, 0, 0, CurrentTime);
  XFlush(display);
}

// A navigation that replaces a load still waiting for its server (for the whole answer or
// for its body): the view already shows the new address, so a completion taken from the
// replaced load would come early, under the new page's name, and the page's own would follow.
TEST_F(BrowserControlTest, AReplacedLoadCompletesNothing) {
  for (const char* stall : {"/stall", "/stall-after-head"}) {
    const std::string stalled = server_.Url(stall);
    for (const std::string path : {"/second.html", "/third.html"}) {
    window_->BrowserNavigate(FromUtf8(stalled));
    ASSERT_TRUE(PumpUntil([&] {
      return !log_->statusTexts.empty() && log_->statusTexts.back() == "正在打开网页 " + stalled + "...";
    }));
    const std::size_t before = log_->completed.size();
    const std::string next = server_.Url(path);
    window_->BrowserNavigate(FromUtf8(next));
    // Until the new page has loaded and every notice it caused has been dispatched.
    ASSERT_TRUE(PumpUntil([&] {
      return !webkit_web_view_is_loading(browser().webView()) && log_->completed.size() > before &&
             log_->completed.back() == next && !GetInputState();
    }));
    EXPECT_EQ(log_->completed.size(), before + 1) << stall << " then " << path;
  }
  }
}

TEST_F(BrowserControlTest, PageDialogsOpenNothingAndDoNotHang) {
  Visit(server_.Url("/alerts.html"));
  auto title = [&] {
    const gchar* text = webkit_web_view_get_title(browser().webView());
    return std::string(text != nullptr ? text : "");
  };
  EXPECT_TRUE(PumpUntil([&] { return title() == "survived false null"; })) << title();
  EXPECT_EQ(VisibleToplevels(), toplevelsBefore_);
}

TEST_F(BrowserControlTest, CookieHeaderCarriesTheBrowsersCookiesForAnAddress) {
  EXPECT_EQ(window_->BrowserCookieHeader(FromUtf8(server_.Url("/third.html"))), ""_cp);
  Visit(server_.Url("/cookie.html"));
  // The page's script hands its cookies to the engine's store on their own way, which can
  // come after the page has finished loading: wait for them.
  std::string header;
  EXPECT_TRUE(PumpUntil([&] {
    header = ToUtf8(window_->BrowserCookieHeader(FromUtf8(server_.Url("/third.html"))));
    return header.find("member=42") != std::string::npos && header.find("theme=blue") != std::string::npos;
  })) << header;
  EXPECT_EQ(window_->BrowserCookieHeader(""_cp), ""_cp);
}

TEST_F(BrowserControlTest, AnEndlessAlertLoopLeavesTheWindowResponsive) {
  Visit(server_.Url("/endless-alerts.html"));
  const int ticks = log_->Count("clock-timer");
  gtk_button_clicked(GTK_BUTTON(window_->ControlWidget(Control::按钮_帮助)));
  EXPECT_TRUE(PumpUntil([&] { return log_->Count("help") == 1 && log_->Count("clock-timer") >= ticks + 2; }));
  EXPECT_EQ(VisibleToplevels(), toplevelsBefore_);
}

TEST_F(BrowserControlTest, HundredsOfNewWindowsOpenNoneAndLeaveTheWindowResponsive) {
  handlers_.onNewWindow = [&](AutomationObject& slot, bool& cancel) {
    window_->BrowserTakeNewWindow(slot);
    cancel = false;
  };
  Visit(server_.Url("/third.html"));
  EvaluateScript(browser().webView(), "for (let i = 0; i < 300; ++i) window.open('/second.html?' + i); 'ok'");
  // Each one is asked for while the script runs, and each loads in place of the one before.
  ASSERT_TRUE(PumpUntil([&] { return log_->newWindows == 300; })) << log_->newWindows;
  EXPECT_TRUE(PumpUntil([&] { return log_->Completed(server_.Url("/second.html?299")); }));
  const int ticks = log_->Count("clock-timer");
  gtk_button_clicked(GTK_BUTTON(window_->ControlWidget(Control::按钮_帮助)));
  EXPECT_TRUE(PumpUntil([&] { return log_->Count("help") == 1 && log_->Count("clock-timer") >= ticks + 2; }));
  EXPECT_EQ(VisibleToplevels(), toplevelsBefore_);
}

TEST_F(BrowserControlTest, AwkwardAddressesNeitherCrashNorHang) {
  window_->BrowserNavigate(""_cp);
  ASSERT_TRUE(PumpUntil([&] { return log_->Completed("about:blank"); }));
  window_->BrowserNavigate("这不是地址 ::"_cp);
  // The error page's own frame report may come before the failed load's status text.
  EXPECT_TRUE(PumpUntil([&] {
    return log_->completed.size() >= 2 && !log_->statusTexts.empty() &&
           log_->statusTexts.back().rfind("无法打开网页", 0) == 0;
  })) << (log_->statusTexts.empty() ? std::string("no status text") : log_->statusTexts.back());
  Visit(server_.Url("/third.html"));  // and the browser goes on working
}

}  // namespace
}  // namespace vesperin::testing
