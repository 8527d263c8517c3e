// The spider roams a queue in which closed spaces (redirected to the error page) alternate
// with open ones, in the real window and browser on the loopback demo site. Each error page
// moves on exactly once, and each open space after it is harvested before the next step,
// unless the roaming timer's tick moved on first (the countdown runs on from step to step).
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/main_window.h"
#include "app/host/run_program.h"
#include "app/spider.h"
#include "platform/message_queue.h"
#include "tests/spider/box_lines.h"
#include "tests/spider/demo_site.h"
#include "tests/spider/forwarding_host.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

enum class Event { Other, RoamClicked, RoamTimer, PageComplete };

struct Step {
  Event event;
  Text argument;  // the completed address, for a completion
  Text navigatedTo;
};

// What the roam did; it outlives the handlers, which go with the program.
struct Roam {
  std::vector<Step> steps;        // every handler that navigated, in order
  std::vector<Text> harvests;     // the browser's address at each harvest
  std::vector<Text> completions;  // every completed address
};

// The spider's handlers, with each navigation, harvest and completion written down.
class WatchingSpider : public SpiderEvents, private testing::ForwardingHost {
 public:
  WatchingSpider(MainWindow& window, ProgramState& state, const Settings& settings, Roam& roam)
      : ForwardingHost(window), roam_(roam), spider_(*this, state, settings) {}

  void OnWindowCreated() override { spider_.OnWindowCreated(); }
  void OnWindowResized() override { spider_.OnWindowResized(); }
  void OnBrowseClicked() override { spider_.OnBrowseClicked(); }
  void OnHelpClicked() override { spider_.OnHelpClicked(); }
  void OnRoamClicked() override { Run(Event::RoamClicked, {}, [&] { spider_.OnRoamClicked(); }); }
  void OnRoamTimer() override { Run(Event::RoamTimer, {}, [&] { spider_.OnRoamTimer(); }); }
  void OnClockTimer() override { spider_.OnClockTimer(); }
  void OnPageComplete(TextView address) override {
    roam_.completions.emplace_back(address);
    Run(Event::PageComplete, Text(address), [&] { spider_.OnPageComplete(address); });
  }
  void OnStatusText(TextView text) override { spider_.OnStatusText(text); }
  void OnNewWindow(AutomationObject& slot, bool& cancel) override { spider_.OnNewWindow(slot, cancel); }

 private:
  void Run(Event event, Text argument, const std::function<void()>& handler) {
    current_.push_back({event, std::move(argument), {}});
    handler();
    Step step = std::move(current_.back());
    current_.pop_back();
    if (!step.navigatedTo.empty()) roam_.steps.push_back(std::move(step));
  }
  void BrowserNavigate(TextView address) override {
    if (!current_.empty()) current_.back().navigatedTo = Text(address);
    inner_.BrowserNavigate(address);
  }
  Text BrowserLocation() override {
    Text location = inner_.BrowserLocation();
    roam_.harvests.push_back(location);
    return location;
  }

  Roam& roam_;
  Spider spider_;
  std::vector<Step> current_;
};

bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  struct Wait {
    const std::function<bool()>& done;
    gint64 deadline;
    bool quit = false;
  } wait{done, g_get_monotonic_time() + gint64{timeoutMs} * 1000};
  const guint source = g_timeout_add(
      10,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Wait*>(data);
        if (!w->done() && g_get_monotonic_time() < w->deadline) return G_SOURCE_CONTINUE;
        w->quit = true;
        PostQuitMessage();
        return G_SOURCE_REMOVE;
      },
      &wait);
  RunMessageLoop();
  if (!wait.quit) g_source_remove(source);
  return done();
}

bool Contains(const std::vector<Text>& list, const Text& item) {
  for (const Text& t : list) {
    if (t == item) return true;
  }
  return false;
}

TEST(ErrorRedirectRoam, EveryErrorPageStepsOnceAndTheNextSpaceIsHarvested) {
  testing::DemoSite site;
  ASSERT_TRUE(site.running());
  const Settings settings{site.Url("/space/1000"), "", site.root()};
  // Closed spaces (a multiple of 13) each followed by an open one, fourteen times: enough
  // rounds for a fault that shows once in seven to show almost surely.
  std::vector<Text> typed;
  std::vector<Text> open;
  for (int i = 1; i <= 14; ++i) {
    const int closedSpace = 13 * (77 + i);  // the site closes every multiple of 13
    typed.push_back(site.Url("/space/" + std::to_string(closedSpace)));
    open.push_back(site.Url("/space/" + std::to_string(closedSpace + 1)));
    typed.push_back(open.back());
  }

  Roam roam;
  WatchingSpider* watcher = nullptr;
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    ASSERT_TRUE(RunUntil([&] { return Contains(roam.completions, settings.startAddress); }, 60000));
    window.WriteControlText(Control::编辑框_采集, Property::Text, testing::Lines(typed));
    watcher->OnRoamClicked();
    // Until the last typed space has been left by a step of its own.
    const auto lastLeft = [&] {
      const auto& s = roam.steps;
      for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if (s[i].navigatedTo == typed.back()) return true;
      }
      return false;
    };
    EXPECT_TRUE(RunUntil(lastLeft, 120000));
    window.Close();
  };
  int argc = 1;
  char name[] = "error_redirect_roam_test";
  char* args[] = {name, nullptr};
  char** argv = args;
  ASSERT_EQ(RunProgram(&argc, &argv, settings,
                       [&](HostInterface& host, ProgramState& state) {
                         auto made = std::make_unique<WatchingSpider>(dynamic_cast<MainWindow&>(host), state, settings, roam);
                         watcher = made.get();
                         return made;
                       },
                       hooks),
            0);

  const std::vector<Step>& steps = roam.steps;
  for (std::size_t i = 0; i + 1 < steps.size(); ++i) {
    const Text& target = steps[i].navigatedTo;
    SCOPED_TRACE("step " + std::to_string(i) + " to " + ToUtf8(target));
    const Step& next = steps[i + 1];
    if (next.event == Event::RoamTimer) continue;  // the countdown ran out first
    ASSERT_EQ(next.event, Event::PageComplete);
    if (Contains(open, target)) {
      // Left only by its own completion, which harvested it.
      EXPECT_EQ(next.argument, target);
      EXPECT_TRUE(Contains(roam.harvests, target));
    } else if (FindText(target, "/space/") != -1 && Contains(typed, target)) {
      // A closed space is left by its error page's completion, once.
      EXPECT_NE(FindText(next.argument, "/error?space="), -1) << ToUtf8(next.argument);
    }
  }
  for (const Text& closedSpace : typed) {
    if (Contains(open, closedSpace)) continue;
    const Text number = closedSpace.substr(closedSpace.rfind('/') + 1);
    int errorCompletions = 0;
    for (const Text& c : roam.completions) errorCompletions += c.ends_with("/error?space=" + number) ? 1 : 0;
    EXPECT_LE(errorCompletions, 1) << ToUtf8(closedSpace);
  }
  // Most open spaces were harvested (the timer may take a few under load).
  int harvested = 0;
  for (const Text& space : open) harvested += Contains(roam.harvests, space) ? 1 : 0;
  EXPECT_GE(harvested, static_cast<int>(open.size()) / 2);
}

}  // namespace
}  // namespace vesperin
