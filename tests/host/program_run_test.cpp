// The program from start to end: the created handler before the window shows, Escape and the
// close button end the message loop, the state is released once after the windows are gone,
// and no handler runs after that, even with a page still loading.
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include "app/host/main_window.h"
#include "app/host/run_program.h"
#include "app/spider.h"
#include "platform/keyboard.h"
#include "tests/host/host_test_support.h"
#include "tests/host/loopback_server.h"
#include "tests/host/synthetic_keys.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// The real spider, noting each event and whether it came after the release.
class LoggedSpider : public Spider {
 public:
  LoggedSpider(HostInterface& host, ProgramState& state, const Settings& settings, std::shared_ptr<EventLog> log)
      : Spider(host, state, settings), log_(std::move(log)) {}

  void OnWindowCreated() override { Note("created"), Spider::OnWindowCreated(); }
  void OnWindowResized() override { Note("resized"), Spider::OnWindowResized(); }
  void OnBrowseClicked() override { Note("browse"), Spider::OnBrowseClicked(); }
  void OnRoamClicked() override { Note("roam"), Spider::OnRoamClicked(); }
  void OnHelpClicked() override { Note("help"); }
  void OnRoamTimer() override { Note("roam-timer"), Spider::OnRoamTimer(); }
  void OnClockTimer() override { Note("clock-timer"), Spider::OnClockTimer(); }
  void OnPageComplete(TextView address) override { Note("complete"), Spider::OnPageComplete(address); }
  void OnStatusText(TextView text) override { Note("status"), Spider::OnStatusText(text); }
  void OnNewWindow(AutomationObject& slot, bool& cancel) override {
    Note("new-window"), Spider::OnNewWindow(slot, cancel);
  }

 private:
  void Note(const std::string& event) {
    log_->events.push_back(event);
    if (log_->released) ++log_->afterRelease;
  }
  std::shared_ptr<EventLog> log_;
};

struct ProgramOutcome {
  int exitCode = -1;
  int releases = 0;
  bool windowGoneAtRelease = false;
  bool stateEmptyAfterRelease = false;
  bool loadingWhenClosed = false;
};

// Runs the program on `startAddress`; `close` ends it once the window is up.
ProgramOutcome RunUntilClosed(const std::string& startAddress, std::shared_ptr<EventLog> log,
                   std::function<void(MainWindow&)> close) {
  Settings settings{FromUtf8(startAddress), "file:///nowhere/help.html"_cp, "http://127.0.0.1:1"_cp};
  ProgramOutcome run;
  WindowHandle mainWindow = 0;
  MainWindow* shown = nullptr;
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    mainWindow = window.windowHandle();
    shown = &window;
  };
  hooks.stateReleased = [&](ProgramState& state) {
    ++run.releases;
    log->released = true;
    run.windowGoneAtRelease = !IsWindowNode(mainWindow) && VisibleToplevels() == 0;
    run.stateEmptyAfterRelease = !state.collectedList && !state.visitedList && !state.page && !state.matcher;
  };
  // Closes from a toolkit callback, as a user would, once the window has been laid out.
  struct Closer {
    MainWindow** window;
    std::function<void(MainWindow&)> close;
    ProgramOutcome* run;
    std::shared_ptr<EventLog> log;
    bool fired = false;
  } closer{&shown, std::move(close), &run, log};
  guint source = g_timeout_add(
      50,
      [](gpointer data) -> gboolean {
        auto* c = static_cast<Closer*>(data);
        if (*c->window == nullptr || c->log->Count("resized") == 0) return G_SOURCE_CONTINUE;
        c->run->loadingWhenClosed = webkit_web_view_is_loading((*c->window)->browser().webView());
        c->close(**c->window);
        c->fired = true;
        return G_SOURCE_REMOVE;
      },
      &closer);
  int argc = 1;
  char name[] = "vesperin";
  char* args[] = {name, nullptr};
  char** argv = args;
  run.exitCode = RunProgram(&argc, &argv, settings, [&](HostInterface& host, ProgramState& state) {
    return std::make_unique<LoggedSpider>(host, state, settings, log);
  }, hooks);
  if (!closer.fired) g_source_remove(source);
  return run;
}

TEST(ProgramRun, EscapeWhileAPageLoadsEndsTheProgramAndReleasesTheStateOnce) {
  LoopbackServer server(std::map<std::string, std::string>{});
  auto log = std::make_shared<EventLog>();
  ProgramOutcome run = RunUntilClosed(server.Url("/stall"), log, [](MainWindow& window) {
    // A real key press through the display, to the window that has the focus.
    constexpr uint8_t kEscapeKey = 0x1B;
    gtk_window_present(window.window());
    keybd_event(kEscapeKey, 0, 0, 0);
    keybd_event(kEscapeKey, 0, KEYEVENTF_KEYUP, 0);
  });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_TRUE(run.loadingWhenClosed);
  EXPECT_EQ(run.releases, 1);
  EXPECT_TRUE(run.windowGoneAtRelease);
  EXPECT_TRUE(run.stateEmptyAfterRelease);
  ASSERT_FALSE(log->events.empty());
  EXPECT_EQ(log->events.front(), "created");  // before the window showed
  EXPECT_GE(log->Count("resized"), 1);
  PumpFor(500);  // the page, the timers and the toolkit get their chance to deliver late events
  EXPECT_EQ(log->afterRelease, 0);
}

TEST(ProgramRun, TheCloseButtonEndsTheProgramToo) {
  LoopbackServer server(std::map<std::string, std::string>{{"/space.html", "<p>a space</p>"}});
  auto log = std::make_shared<EventLog>();
  ProgramOutcome run = RunUntilClosed(server.Url("/space.html"), log, [](MainWindow& window) { gtk_window_close(window.window()); });
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.releases, 1);
  EXPECT_TRUE(run.windowGoneAtRelease);
  PumpFor(300);
  EXPECT_EQ(log->afterRelease, 0);
}

// A harvest of a server that never answers: the window keeps drawing, takes typing and shows
// it is busy while no handler of the program runs; Escape closes it at once, and the press
// that harvested makes no step after that.
TEST(ProgramRun, EscapeDuringAHarvestEndsTheProgramWithoutAStep) {
  LoopbackServer server(std::map<std::string, std::string>{});
  const Settings settings{FromUtf8(server.Url("/stall")), "file:///nowhere/help.html"_cp, "http://127.0.0.1:1"_cp};
  auto log = std::make_shared<EventLog>();
  struct Seen {
    bool busy = false;
    std::string busyStatus;
    int ticksAtBusy = 0;
    int ticksAtClose = 0;
    uint64_t expiriesAtBusy = 0;
    int draws = 0;
    std::string typed;
    gint64 closedAt = 0;
    std::string status0AfterPress = "unset";
    std::string queueAfterPress;
  } seen;
  MainWindow* shown = nullptr;
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    shown = &window;
    window.WriteControlText(Control::编辑框_采集, Property::Text, "http://127.0.0.1:1/space/2\r\n"_cp);
    gtk_button_clicked(GTK_BUTTON(window.ControlWidget(Control::按钮_踩空间)));
  };
  GtkWidget* status = nullptr;
  std::optional<SignalConnection> drawn;
  // Runs inside the harvest's wait, as the toolkit's own sources do.
  struct Watch {
    MainWindow** window;
    Seen* seen;
    EventLog* log;
    GtkWidget** status;
    std::optional<SignalConnection>* drawn;
    int phase = 0;
  } watch{&shown, &seen, log.get(), &status, &drawn};
  const guint source = g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Watch*>(data);
        MainWindow* window = *w->window;
        if (window == nullptr || window->Closed()) return G_SOURCE_CONTINUE;
        switch (w->phase) {
          case 0:  // the harvest has started waiting
            if (!window->Busy()) return G_SOURCE_CONTINUE;
            w->seen->busy = true;
            w->seen->busyStatus = window->statusBar().PartText(2);
            w->seen->ticksAtBusy = w->log->Count("clock-timer");
            w->seen->expiriesAtBusy = window->timer(Control::时钟2).Expiries();
            *w->status = window->statusBar().PartWidget(2);
            w->drawn->emplace(*w->status, "draw", G_CALLBACK(+[](GtkWidget*, cairo_t*, gpointer draws) {
                                ++*static_cast<int*>(draws);
                                return FALSE;
                              }), &w->seen->draws);
            gtk_widget_queue_draw(*w->status);
            gtk_widget_grab_focus(window->ControlTextWidget(Control::编辑框_采集));
            SendKey(window->window(), GDK_KEY_x);
            w->phase = 1;
            return G_SOURCE_CONTINUE;
          case 1:  // drawn, typed, and the run clock's timer has expired since: its tick waits
            if (w->seen->draws == 0) return G_SOURCE_CONTINUE;
            if (window->timer(Control::时钟2).Expiries() <= w->seen->expiriesAtBusy) return G_SOURCE_CONTINUE;
            w->seen->typed = ToUtf8(window->ReadControlText(Control::编辑框_采集, Property::Text));
            w->seen->ticksAtClose = w->log->Count("clock-timer");
            w->seen->closedAt = g_get_monotonic_time();
            gtk_window_present(window->window());
            keybd_event(0x1B, 0, 0, 0);
            keybd_event(0x1B, 0, KEYEVENTF_KEYUP, 0);
            w->phase = 2;
            return G_SOURCE_REMOVE;
        }
        return G_SOURCE_REMOVE;
      },
      &watch);

  class PressWatcher : public LoggedSpider {
   public:
    PressWatcher(HostInterface& host, ProgramState& state, const Settings& s, std::shared_ptr<EventLog> l, Seen& seen)
        : LoggedSpider(host, state, s, std::move(l)), host_(host), seen_(seen) {}
    void OnRoamClicked() override {
      LoggedSpider::OnRoamClicked();
      seen_.status0AfterPress = ToUtf8(dynamic_cast<MainWindow&>(host_).statusBar().PartText(0));
      seen_.queueAfterPress = ToUtf8(host_.ReadControlText(Control::编辑框_采集, Property::Text));
    }

   private:
    HostInterface& host_;
    Seen& seen_;
  };
  int argc = 1;
  char name[] = "vesperin";
  char* args[] = {name, nullptr};
  char** argv = args;
  const int exitCode = RunProgram(&argc, &argv, settings, [&](HostInterface& host, ProgramState& state) {
    return std::make_unique<PressWatcher>(host, state, settings, log, seen);
  }, hooks);
  const gint64 endedAt = g_get_monotonic_time();
  if (watch.phase < 2) g_source_remove(source);

  EXPECT_EQ(exitCode, 0);
  ASSERT_TRUE(seen.busy);
  EXPECT_EQ(seen.busyStatus, "正在采集网页，请稍候……");
  EXPECT_GT(seen.draws, 0);
  EXPECT_EQ(seen.typed, "http://127.0.0.1:1/space/2\r\nx");  // typed at the caret, at the end
  EXPECT_EQ(seen.ticksAtClose, seen.ticksAtBusy);               // no handler ran meanwhile
  EXPECT_EQ(log->Count("roam"), 1);
  EXPECT_EQ(seen.status0AfterPress, "");  // no step after the window closed
  EXPECT_EQ(seen.queueAfterPress, "http://127.0.0.1:1/space/2\r\nx");
  std::printf("closing during the harvest took %.0f ms\n", static_cast<double>(endedAt - seen.closedAt) / 1000.0);
}

}  // namespace
}  // namespace vesperin::testing
