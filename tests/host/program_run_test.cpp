// The program from start to end: the created handler before the window shows, Escape and the
// close button end the message loop, the state is released once after the windows are gone,
// and no handler runs after that, even with a page still loading.
#include <gtest/gtest.h>

#include "app/host/main_window.h"
#include "app/host/run_program.h"
#include "app/spider.h"
#include "platform/keyboard.h"
#include "tests/host/host_test_support.h"
#include "tests/host/loopback_server.h"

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

}  // namespace
}  // namespace vesperin::testing
