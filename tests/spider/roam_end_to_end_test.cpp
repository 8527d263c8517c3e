// The spider end to end: the real window and browser roam the loopback demo site. Every
// handler the window dispatches is recorded with the window's state before and after it,
// and each recorded step is then checked against what the roaming cycle must do.
#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/address_lists.h"
#include "app/host/main_window.h"
#include "app/host/run_program.h"
#include "app/spider.h"
#include "platform/message_queue.h"
#include "tests/host/synthetic_keys.h"
#include "tests/spider/box_lines.h"
#include "tests/spider/demo_site.h"
#include "tests/spider/forwarding_host.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;
using testing::DemoSite;
using Texts = std::vector<Text>;
using testing::Lines;

enum class Event { Other, RoamClicked, RoamTimer, ClockTimer, PageComplete, StatusText };

struct Snapshot {
  Text collected, visited, clock;
  std::string status0, status1, status2;  // UTF-8, as the status bar shows them
  bool roamTimerRunning = false;
  uint64_t countdowns = 0;
};

struct Record {
  Event event = Event::Other;
  Text argument;
  Snapshot before, after;
  Texts navigations;                // where the spider sent the browser during this handler
  std::optional<Text> harvestedAt;  // the browser's address when this handler harvested
  bool pageBound = false;
  bool nestedStep = false;  // a handler dispatched inside this one's pump step made a step
  std::optional<Text> stateTarget;  // member 1 of collectedList afterwards
  int32_t stateCount = 0;
  bool typingFirstLine = false;  // the user was typing in the queue's first line
};

// Handlers as the window dispatches them: each one recorded around the spider's own.
class RecordingSpider : public SpiderEvents, private testing::ForwardingHost {
 public:
  RecordingSpider(MainWindow& window, ProgramState& state, const Settings& settings)
      : ForwardingHost(window), window_(window), state_(state), spider_(*this, state, settings) {}

  std::vector<Record> log;  // in the order the handlers finished

  int Count(Event event) const {
    int n = 0;
    for (const Record& r : log) n += r.event == event ? 1 : 0;
    return n;
  }

  void OnWindowCreated() override { Run(Event::Other, {}, [&] { spider_.OnWindowCreated(); }); }
  void OnWindowResized() override { Run(Event::Other, {}, [&] { spider_.OnWindowResized(); }); }
  void OnBrowseClicked() override { Run(Event::Other, {}, [&] { spider_.OnBrowseClicked(); }); }
  void OnHelpClicked() override { Run(Event::Other, {}, [&] { spider_.OnHelpClicked(); }); }
  void OnRoamClicked() override { Run(Event::RoamClicked, {}, [&] { spider_.OnRoamClicked(); }); }
  void OnRoamTimer() override { Run(Event::RoamTimer, {}, [&] { spider_.OnRoamTimer(); }); }
  void OnClockTimer() override { Run(Event::ClockTimer, {}, [&] { spider_.OnClockTimer(); }); }
  void OnPageComplete(TextView address) override {
    Run(Event::PageComplete, Text(address), [&] { spider_.OnPageComplete(address); });
  }
  void OnStatusText(TextView text) override {
    Run(Event::StatusText, Text(text), [&] { spider_.OnStatusText(text); });
  }
  void OnNewWindow(AutomationObject& slot, bool& cancel) override {
    Run(Event::Other, {}, [&] { spider_.OnNewWindow(slot, cancel); });
  }

 private:
  struct Open {
    Record record;
    bool nestedStep = false;
  };

  // What the spider asks of the window, seen on the way.
  void BrowserNavigate(TextView address) override {
    if (!open_.empty()) open_.back()->record.navigations.emplace_back(address);
    inner_.BrowserNavigate(address);
  }
  Text BrowserLocation() override {
    Text location = inner_.BrowserLocation();
    if (!open_.empty()) open_.back()->record.harvestedAt = location;
    return location;
  }

  Snapshot Snap() {
    Snapshot s;
    s.collected = window_.ReadControlText(Control::编辑框_采集, Property::Text);
    s.visited = window_.ReadControlText(Control::编辑框_踩空间, Property::Text);
    s.clock = window_.ReadControlText(Control::标签2, Property::Caption);
    s.status0 = window_.statusBar().PartText(0);
    s.status1 = window_.statusBar().PartText(1);
    s.status2 = window_.statusBar().PartText(2);
    s.roamTimerRunning = window_.timer(Control::时钟1).Running();
    s.countdowns = window_.timer(Control::时钟1).CountdownsStarted();
    return s;
  }

  void Run(Event event, Text argument, const std::function<void()>& handler) {
    Open open;
    open.record.event = event;
    open.record.argument = std::move(argument);
    open.record.before = Snap();
    open.record.typingFirstLine = window_.TypingInFirstLine(Control::编辑框_采集);
    open_.push_back(&open);
    handler();
    open_.pop_back();
    Record& r = open.record;
    r.after = Snap();
    r.nestedStep = open.nestedStep;
    r.pageBound = state_.page && !state_.page->document().IsEmpty();
    if (state_.collectedList && state_.collectedList->Count() > 0) r.stateTarget = state_.collectedList->Item(1);
    r.stateCount = state_.collectedCount;
    if (!open_.empty() && !r.navigations.empty()) open_.back()->nestedStep = true;
    log.push_back(std::move(r));
  }

  MainWindow& window_;
  ProgramState& state_;
  Spider spider_;
  std::vector<Open*> open_;
};

// Runs the message loop until `done` holds or the time is up.
bool RunUntil(const std::function<bool()>& done, int timeoutMs) {
  struct Wait {
    const std::function<bool()>& done;
    gint64 deadline;
    bool met = false;
    bool quit = false;
  } wait{done, g_get_monotonic_time() + gint64{timeoutMs} * 1000};
  const guint source = g_timeout_add(
      20,
      [](gpointer data) -> gboolean {
        auto* w = static_cast<Wait*>(data);
        w->met = w->done();
        if (!w->met && g_get_monotonic_time() < w->deadline) return G_SOURCE_CONTINUE;
        w->quit = true;
        PostQuitMessage();
        return G_SOURCE_REMOVE;
      },
      &wait);
  RunMessageLoop();
  if (!wait.quit) g_source_remove(source);
  return done();
}

// The control's accessible object, found by its name as a screen reader would.
AtkObject* FindAccessible(AtkObject* node, const char* name) {
  const char* own = atk_object_get_name(node);
  if (own != nullptr && std::string(own) == name) return node;
  for (int i = 0; i < atk_object_get_n_accessible_children(node); ++i) {
    AtkObject* child = atk_object_ref_accessible_child(node, i);
    if (child == nullptr) continue;
    AtkObject* found = FindAccessible(child, name);
    g_object_unref(child);  // the widget keeps its accessible alive
    if (found != nullptr) return found;
  }
  return nullptr;
}

AtkObject* Accessible(MainWindow& window, const char* name) {
  return FindAccessible(gtk_widget_get_accessible(GTK_WIDGET(window.window())), name);
}

std::string CollectedStatus(int32_t lines) { return "已经采集了" + std::to_string(lines + 1) + "个地址"; }
std::string VisitedStatus(int32_t lines) { return "已经访问了" + std::to_string(lines) + "个空间"; }

// Checks every recorded handler against the roaming cycle, the harvester, the run clock and
// the status line, keeping the cycle's current target and count as the steps set them.
void CheckLog(const std::vector<Record>& log, const DemoSite& site) {
  std::optional<Text> target;
  int32_t count = 0;
  int clockTicks = 0;
  for (std::size_t i = 0; i < log.size(); ++i) {
    const Record& r = log[i];
    SCOPED_TRACE("handler " + std::to_string(i) + " (" + ToUtf8(r.argument) + ")");
    const Snapshot& b = r.before;
    const Snapshot& a = r.after;
    if (r.event == Event::ClockTimer) {
      const int t = ++clockTicks;
      EXPECT_EQ(a.clock, FromUtf8("已运行：" + std::to_string(t / 3600) + "小时" + std::to_string(t % 3600 / 60) +
                                  "分钟" + std::to_string(t % 60) + "秒"));
    }
    if (r.event == Event::StatusText) {
      EXPECT_EQ(a.status2, ToUtf8(r.argument));
    }
    if (r.event == Event::Other || r.event == Event::ClockTimer || r.event == Event::StatusText) {
      EXPECT_FALSE(r.harvestedAt.has_value());
      continue;  // the window's own handlers, the clock and the status line make no roaming step
    }
    if (r.nestedStep) {  // its "before" predates the nested step: take the cycle's state as it is
      target = r.stateTarget;
      count = r.stateCount;
      continue;
    }

    bool harvests = r.event == Event::RoamClicked;
    bool steps = r.event == Event::RoamClicked || r.event == Event::RoamTimer;
    if (r.event == Event::PageComplete) {
      EXPECT_TRUE(a.roamTimerRunning);
      EXPECT_EQ(a.countdowns, b.countdowns + (b.roamTimerRunning ? 0 : 1));  // a running countdown goes on
      EXPECT_TRUE(r.pageBound);
      const bool waiting = !b.collected.empty() && target.has_value();
      const bool atTarget = waiting && FindText(r.argument, *target) != -1;
      harvests = atTarget && count < 100;
      steps = harvests || (waiting && !atTarget && FindText(r.argument, "error") != -1);
    }
    EXPECT_EQ(r.harvestedAt.has_value(), harvests);

    Text queue = b.collected;
    if (r.harvestedAt) {
      const Texts found = site.HarvestOf(*r.harvestedAt);
      if (!found.empty() && !queue.empty() && !queue.ends_with("\r\n")) queue += "\r\n";
      queue += Lines(found);
    }
    if (steps && r.typingFirstLine) {  // the user's half-typed line is not taken: a tick tries again
      EXPECT_TRUE(r.navigations.empty());
      EXPECT_EQ(a.collected, queue);
      EXPECT_TRUE(a.roamTimerRunning);
      continue;
    }
    if (!steps) {
      EXPECT_TRUE(r.navigations.empty());
      EXPECT_EQ(a.collected, queue);
      EXPECT_EQ(a.visited, b.visited);
      continue;
    }
    TextList lines = SplitLines(queue);
    EXPECT_EQ(a.status0, CollectedStatus(lines.Count()));
    if (r.event == Event::RoamTimer) {
      EXPECT_FALSE(a.roamTimerRunning);  // stopped after every tick
    }
    if (lines.Count() == 0) {
      EXPECT_TRUE(r.navigations.empty());
      EXPECT_EQ(a.visited, b.visited);
      target.reset();
      count = 0;
      continue;
    }
    const Text next = lines.Item(1);
    EXPECT_EQ(r.navigations, Texts{next});
    EXPECT_EQ(a.visited, b.visited + next + "\r\n");
    EXPECT_EQ(a.status1, VisitedStatus(SplitLines(a.visited).Count()));
    count = lines.Count();
    lines.RemoveAt(1);
    // The first line leaves with its line break; the other lines stay as they were.
    EXPECT_EQ(SplitLines(a.collected), lines);
    EXPECT_EQ(a.collected, queue.substr(FirstLineWithBreak(queue).size()));
    if (r.event != Event::RoamTimer) {
      EXPECT_TRUE(a.roamTimerRunning);
    }
    target = next;
    EXPECT_EQ(r.stateTarget, target);
    EXPECT_EQ(r.stateCount, count);
  }
}

const char* EventName(Event event) {
  switch (event) {
    case Event::RoamClicked: return "roam clicked";
    case Event::RoamTimer: return "roam timer";
    case Event::ClockTimer: return "clock timer";
    case Event::PageComplete: return "page complete";
    case Event::StatusText: return "status text";
    case Event::Other: break;
  }
  return "window";
}

// The handlers in the order they finished, to read when a check failed.
void PrintLog(const std::vector<Record>& log) {
  for (std::size_t i = 0; i < log.size(); ++i) {
    const Record& r = log[i];
    std::printf("%3zu %-13s %s%s%s%s | %s | %s | timer %s, %llu countdowns\n", i, EventName(r.event),
                ToUtf8(r.argument).c_str(), r.navigations.empty() ? "" : " -> ",
                r.navigations.empty() ? "" : ToUtf8(r.navigations.back()).c_str(), r.nestedStep ? " (nested step)" : "",
                r.harvestedAt ? ("harvested " + ToUtf8(*r.harvestedAt)).c_str() : "-", r.after.status0.c_str(),
                r.after.roamTimerRunning ? "running" : "stopped", static_cast<unsigned long long>(r.after.countdowns));
  }
}

std::size_t IndexOf(const std::vector<Record>& log, const std::function<bool(const Record&)>& test,
                    std::size_t from = 0) {
  for (std::size_t i = from; i < log.size(); ++i) {
    if (test(log[i])) return i;
  }
  return log.size();
}

// The recorder made for a run of the program.
struct RoamingSpiderHandle {
  RecordingSpider* recorder = nullptr;
};

int RunRecordedProgram(const Settings& settings, const ProgramHooks& hooks, RoamingSpiderHandle& handle) {
  int argc = 1;
  char name[] = "roam_end_to_end_test";
  char* args[] = {name, nullptr};
  char** argv = args;
  return RunProgram(&argc, &argv, settings,
                    [&](HostInterface& host, ProgramState& state) {
                      auto made = std::make_unique<RecordingSpider>(dynamic_cast<MainWindow&>(host), state, settings);
                      handle.recorder = made.get();
                      return made;
                    },
                    hooks);
}

TEST(RoamEndToEnd, RoamsTheDemoSiteInTheRealWindow) {
  DemoSite site;
  ASSERT_TRUE(site.running());
  const Settings settings{site.Url("/space/1000"), "", site.root()};
  const Text members = site.Url("/members");         // shows its links only with the cookie a space set
  const Text closedSpace = site.Url("/space/1300");  // redirects to the error page
  const Text silent = site.Url("/hang");             // never answers
  const Texts typed = {members,     site.Url("/space/1002"), closedSpace, site.Url("/space/1003"),
                       silent,      site.Url("/space/1004")};

  RecordingSpider* recorder = nullptr;
  std::vector<Record> log;
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    // Startup: the start page completes, so the empty queue's countdown runs out once.
    ASSERT_TRUE(RunUntil([&] { return recorder->Count(Event::RoamTimer) >= 1; }, 60000));
    EXPECT_EQ(window.statusBar().PartText(0), "已经采集了1个地址");
    EXPECT_FALSE(window.timer(Control::时钟1).Running());

    // The user types six addresses into the queue and presses 踩空间 on the start page.
    AtkObject* box = gtk_widget_get_accessible(window.ControlTextWidget(Control::编辑框_采集));
    ASSERT_TRUE(ATK_IS_EDITABLE_TEXT(box));
    atk_editable_text_set_text_contents(ATK_EDITABLE_TEXT(box), ToUtf8(Lines(typed)).c_str());
    AtkObject* button = Accessible(window, "按钮_踩空间");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(button), 0));

    // Roam until the silent server has been left behind and several spaces were harvested.
    const auto leftSilent = [&] {
      const auto& l = recorder->log;
      const std::size_t sent = IndexOf(l, [&](const Record& r) { return r.navigations == Texts{silent}; });
      return IndexOf(l, [](const Record& r) { return !r.navigations.empty(); }, sent + 1) < l.size();
    };
    const auto harvests = [&] {
      int n = 0;
      for (const Record& r : recorder->log) n += r.harvestedAt ? 1 : 0;
      return n;
    };
    EXPECT_TRUE(RunUntil([&] { return leftSilent() && harvests() >= 8; }, 120000));
    log = recorder->log;
    window.Close();
  };

  int argc = 1;
  char name[] = "roam_end_to_end_test";
  char* args[] = {name, nullptr};
  char** argv = args;
  const int exitCode = RunProgram(&argc, &argv, settings,
                                  [&](HostInterface& host, ProgramState& state) {
                                    auto made = std::make_unique<RecordingSpider>(
                                        dynamic_cast<MainWindow&>(host), state, settings);
                                    recorder = made.get();
                                    return made;
                                  },
                                  hooks);
  ASSERT_EQ(exitCode, 0);
  ASSERT_FALSE(log.empty());

  CheckLog(log, site);

  // The run clock's first tick.
  const std::size_t firstTick = IndexOf(log, [](const Record& r) { return r.event == Event::ClockTimer; });
  ASSERT_LT(firstTick, log.size());
  EXPECT_EQ(log[firstTick].after.clock, "已运行：0小时0分钟1秒"_cp);

  // The press harvests the start page and takes the first typed address.
  const std::size_t press = IndexOf(log, [](const Record& r) { return r.event == Event::RoamClicked; });
  ASSERT_LT(press, log.size());
  EXPECT_EQ(log[press].harvestedAt, settings.startAddress);
  EXPECT_EQ(log[press].navigations, Texts{typed[0]});
  EXPECT_EQ(log[press].after.status0, CollectedStatus(static_cast<int32_t>(typed.size() + 9)));
  EXPECT_EQ(log[press].after.status1, VisitedStatus(1));

  // The members' page is fetched with the browser's cookies, so its links are harvested.
  const std::size_t member = IndexOf(log, [&](const Record& r) { return r.harvestedAt == members; });
  ASSERT_LT(member, log.size());
  const Texts memberLinks = site.HarvestOf(members);
  ASSERT_EQ(memberLinks.size(), 3u);
  const TextList queued = SplitLines(log[member].after.collected);
  ASSERT_GE(queued.Count(), 3);
  EXPECT_EQ(Texts(queued.end() - 3, queued.end()), memberLinks);

  // The closed space's error page moves on at once.
  const std::size_t error = IndexOf(log, [&](const Record& r) {
    return r.event == Event::PageComplete && FindText(r.argument, "/error?space=1300") != -1;
  });
  ASSERT_LT(error, log.size());
  EXPECT_EQ(log[error].navigations, Texts{typed[3]});

  // The silent server is left by the timer, and its page never completed.
  const std::size_t sent = IndexOf(log, [&](const Record& r) { return r.navigations == Texts{silent}; });
  ASSERT_LT(sent, log.size());
  const std::size_t left = IndexOf(log, [](const Record& r) { return !r.navigations.empty(); }, sent + 1);
  ASSERT_LT(left, log.size());
  EXPECT_EQ(log[left].event, Event::RoamTimer);
  EXPECT_EQ(log[left].navigations, Texts{typed[5]});
  EXPECT_EQ(IndexOf(log, [&](const Record& r) { return r.event == Event::PageComplete && r.argument == silent; }),
            log.size());

  // Every line of both boxes is one address.
  for (const Text* box : {&log.back().after.collected, &log.back().after.visited}) {
    for (const Text& line : SplitLines(*box)) {
      EXPECT_TRUE(line.starts_with(site.root()) && line.find("http", 1) == Text::npos) << line;
    }
  }
  if (HasFailure()) PrintLog(log);
}

// A user types a new address at the end of the queue while the spider roams, one key after
// each step: the steps delete the first line and the harvests append behind the user's line,
// and the typed text arrives whole, on its own line, and is roamed as one address.
TEST(RoamEndToEnd, TextTypedIntoTheQueueDuringARoamArrivesIntact) {
  DemoSite site;
  ASSERT_TRUE(site.running());
  const Settings settings{site.Url("/space/1000"), "", site.root()};
  const std::string typed = "QWERTYUIOP";

  RoamingSpiderHandle handle;
  std::vector<Record> log;
  std::size_t firstKey = 0;
  std::size_t lastKey = 0;
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    RecordingSpider& recorder = *handle.recorder;
    ASSERT_TRUE(RunUntil([&] { return recorder.Count(Event::PageComplete) >= 1; }, 60000));
    AtkObject* button = Accessible(window, "按钮_踩空间");
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(atk_action_do_action(ATK_ACTION(button), 0));
    // Wait for a long queue, so that the user's line is far from the first.
    ASSERT_TRUE(RunUntil([&] {
      return SplitLines(window.ReadControlText(Control::编辑框_采集, Property::Text)).Count() >= 16;
    }, 120000));

    // The user clicks at the end of the queue, presses Return after the last address and types.
    GtkWidget* view = window.ControlTextWidget(Control::编辑框_采集);
    gtk_widget_grab_focus(view);
    GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer, &end);
    gtk_text_buffer_place_cursor(buffer, &end);
    if (!window.ReadControlText(Control::编辑框_采集, Property::Text).ends_with("\r\n")) {
      testing::SendKey(window.window(), GDK_KEY_Return);
    }
    const auto steps = [&] {
      int n = 0;
      for (const Record& r : recorder.log) n += r.navigations.empty() ? 0 : 1;
      return n;
    };
    firstKey = recorder.log.size();
    for (char c : typed) {
      const int before = steps();
      testing::SendKey(window.window(), gdk_unicode_to_keyval(static_cast<guint32>(c)));
      ASSERT_TRUE(RunUntil([&] { return steps() > before; }, 60000));  // the roam goes on between keys
    }
    lastKey = recorder.log.size();
    // The user clicks into the address box, and the roam comes to the typed line.
    gtk_widget_grab_focus(window.ControlTextWidget(Control::编辑框_地址));
    const Text line = FromUtf8(typed);
    EXPECT_TRUE(RunUntil([&] {
      for (const Record& r : recorder.log) {
        if (r.navigations == Texts{line}) return true;
      }
      return false;
    }, 180000));
    log = recorder.log;
    window.Close();
  };
  ASSERT_EQ(RunRecordedProgram(settings, hooks, handle), 0);
  ASSERT_FALSE(log.empty());
  CheckLog(log, site);

  // Handlers changed the queue between the keys: lines were taken and found lines appended.
  int taken = 0;
  int appended = 0;
  for (std::size_t i = firstKey; i < lastKey; ++i) {
    taken += log[i].navigations.empty() ? 0 : 1;
    appended += log[i].harvestedAt && !site.HarvestOf(*log[i].harvestedAt).empty() ? 1 : 0;
  }
  EXPECT_GE(taken, static_cast<int>(typed.size()));
  EXPECT_GE(appended, 1);

  // The typed text went to the browser whole, once, and nowhere else.
  int wholeVisits = 0;
  for (const Record& r : log) {
    for (const Text& target : r.navigations) {
      if (target == FromUtf8(typed)) {
        ++wholeVisits;
      } else {
        EXPECT_EQ(target.find_first_of(typed), Text::npos) << target;
      }
    }
  }
  EXPECT_EQ(wholeVisits, 1);
  for (const Text* box : {&log.back().after.collected, &log.back().after.visited}) {
    for (const Text& line : SplitLines(*box)) {
      if (line != FromUtf8(typed)) {
        EXPECT_EQ(line.find_first_of(typed), Text::npos) << line;
      }
    }
  }
  if (HasFailure()) PrintLog(log);
}

}  // namespace
}  // namespace vesperin
