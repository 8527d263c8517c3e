// The roaming cycle, run clock and status line through a fake host: no display, no network
// (the browser "shows" about:blank, which the harvester cannot fetch, so harvests find nothing).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/address_lists.h"
#include "automation/dispatch.h"
#include "tests/spider/box_lines.h"
#include "tests/spider/spider_fixture.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;
using testing::SpiderOnFakeHost;
using Texts = std::vector<Text>;
using testing::Lines;

Texts Spaces(int first, int count) {
  Texts lines;
  for (int i = 0; i < count; ++i) lines.push_back("http://s/space/" + std::to_string(first + i));
  return lines;
}

using RoamingCycle = SpiderOnFakeHost;

TEST_F(RoamingCycle, PressOnAPageWithoutMatchesTakesTheFirstOfThreeQueuedLines) {
  collected() = Lines({"A", "B", "C"});
  spider_.OnRoamClicked();

  EXPECT_EQ(host_.navigations, Texts{"A"});
  EXPECT_EQ(visited(), "A\r\n");
  // The first line goes with its line break; the box keeps its own final line break.
  EXPECT_EQ(collected(), "B\r\nC\r\n");
  EXPECT_EQ(host_.status[0], "已经采集了4个地址"_cp);
  EXPECT_EQ(host_.status[1], "已经访问了1个空间"_cp);
  EXPECT_EQ(roamTimer().period, 5000);
  EXPECT_EQ(roamTimer().countdownsStarted, 1);
  EXPECT_EQ(state_.collectedCount, 3);
  EXPECT_EQ(state_.collectedList->Item(1), "A");
  EXPECT_EQ(state_.visitedList->Count(), 1);
}

TEST_F(RoamingCycle, PressWithNothingAnywhereOnlyCountsOne) {
  spider_.OnRoamClicked();

  EXPECT_EQ(host_.status[0], "已经采集了1个地址"_cp);
  EXPECT_EQ(host_.status[1], "");
  EXPECT_TRUE(host_.navigations.empty());
  EXPECT_FALSE(roamTimer().running());
  EXPECT_EQ(roamTimer().countdownsStarted, 0);
  EXPECT_EQ(collected(), "");
  EXPECT_EQ(visited(), "");
}

TEST_F(RoamingCycle, WithAnEmptyQueueACompletionArmsTheTimerAndItsTickStopsIt) {
  spider_.OnPageComplete("http://s/space/1000");
  EXPECT_TRUE(roamTimer().running());
  EXPECT_EQ(host_.windowHandleReads, 1);  // the page is rebound to the browser's document
  EXPECT_EQ(host_.status[0], "");

  host_.AdvanceMs(4999);
  EXPECT_EQ(host_.status[0], "");
  host_.AdvanceMs(1);
  EXPECT_EQ(host_.status[0], "已经采集了1个地址"_cp);
  EXPECT_FALSE(roamTimer().running());

  host_.AdvanceMs(60000);  // at rest until the next completion
  EXPECT_EQ(roamTimer().countdownsStarted, 1);
  EXPECT_TRUE(host_.navigations.empty());
}

TEST_F(RoamingCycle, CompletionOfTheTargetStepsWithoutRestartingTheCountdown) {
  collected() = Lines(Spaces(1, 3));
  spider_.OnRoamClicked();
  host_.AdvanceMs(3000);

  spider_.OnPageComplete("http://s/space/1?from=x");  // the target occurs in the address
  EXPECT_EQ(host_.navigations, (Texts{"http://s/space/1", "http://s/space/2"}));
  EXPECT_EQ(host_.locationReads, 2);  // harvested on the press and on the completion
  EXPECT_EQ(host_.status[0], "已经采集了3个地址"_cp);
  EXPECT_EQ(host_.status[1], "已经访问了2个空间"_cp);
  EXPECT_EQ(roamTimer().countdownsStarted, 1);

  host_.AdvanceMs(2000);  // five seconds after the press, while space 2 may still be loading
  EXPECT_EQ(host_.navigations.back(), "http://s/space/3");
  EXPECT_FALSE(roamTimer().running());
  EXPECT_EQ(visited(), Lines(Spaces(1, 3)));
  EXPECT_EQ(collected(), "");
}

// collectedCount counts the lines at the step, the target included.
TEST_F(RoamingCycle, FromAHundredWaitingLinesOnTheTickSteps) {
  for (const int waiting : {99, 100, 150}) {
    SCOPED_TRACE(waiting);
    collected() = Lines(Spaces(1, waiting));
    visited().clear();
    host_.navigations.clear();
    host_.locationReads = 0;
    spider_.OnRoamClicked();
    spider_.OnPageComplete("http://s/space/1");

    const bool stepped = waiting < 100;
    EXPECT_EQ(host_.navigations.size(), stepped ? 2u : 1u);
    EXPECT_EQ(host_.locationReads, stepped ? 2 : 1);
    host_.AdvanceMs(5000);
    EXPECT_EQ(host_.navigations.size(), stepped ? 3u : 2u);
    EXPECT_EQ(host_.navigations.back(), stepped ? "http://s/space/3" : "http://s/space/2");
  }
}

TEST_F(RoamingCycle, OtherCompletionsStepOnlyWhenTheyContainError) {
  struct Case {
    const char* address;
    bool steps;
  };
  for (const Case& c : {Case{"http://s/error?space=1300", true}, Case{"http://s/space/error.html", true},
                        Case{"http://s/ERROR", false}, Case{"http://s/frame/ad", false}, Case{"", false}}) {
    SCOPED_TRACE(c.address);
    collected() = Lines(Spaces(1, 2));
    host_.navigations.clear();
    spider_.OnRoamClicked();
    spider_.OnPageComplete(c.address);
    EXPECT_EQ(host_.navigations, c.steps ? Spaces(1, 2) : Spaces(1, 1));
  }
}

TEST_F(RoamingCycle, LinesTypedAfterAnEmptyStepWaitForAPressOrATick) {
  spider_.OnRoamClicked();
  collected() = Lines({"http://s/space/5"});
  spider_.OnPageComplete("http://s/space/5");
  EXPECT_TRUE(host_.navigations.empty());
  EXPECT_TRUE(roamTimer().running());

  host_.AdvanceMs(5000);
  EXPECT_EQ(host_.navigations, Texts{"http://s/space/5"});
}

TEST_F(RoamingCycle, AnEmptyFirstLineIsTheTarget) {
  collected() = Lines({"", "B"});
  spider_.OnRoamClicked();
  EXPECT_EQ(host_.navigations, Texts{""});
  EXPECT_EQ(visited(), "\r\n");
  EXPECT_EQ(collected(), "B\r\n");
  EXPECT_EQ(host_.status[1], "已经访问了1个空间"_cp);

  spider_.OnPageComplete("http://s/anything");  // an empty target occurs in every address
  EXPECT_EQ(host_.navigations, (Texts{"", "B"}));
}

TEST_F(RoamingCycle, TargetJoinsAVisitedBoxThatLacksAFinalLineBreak) {
  visited() = "typed";
  collected() = Lines({"A"});
  spider_.OnRoamClicked();
  EXPECT_EQ(visited(), "typedA\r\n");
  EXPECT_EQ(host_.status[1], "已经访问了1个空间"_cp);
}

TEST_F(RoamingCycle, UserEditsTakeEffectAtTheNextStep) {
  collected() = Lines({"A", "B"});
  spider_.OnRoamClicked();
  collected() = Lines({"X", "Y", "Z"});
  visited() += Lines({"V1", "V2"});
  host_.AdvanceMs(5000);
  EXPECT_EQ(host_.navigations, (Texts{"A", "X"}));
  EXPECT_EQ(collected(), "Y\r\nZ\r\n");
  EXPECT_EQ(host_.status[0], "已经采集了4个地址"_cp);
  EXPECT_EQ(host_.status[1], "已经访问了4个空间"_cp);
}

// While the user types in the queue's first line, that line is not an address yet: no step
// takes it, and the countdown runs so that a tick tries again once the user has moved on.
TEST_F(RoamingCycle, StepsWaitWhileTheUserTypesInTheFirstLine) {
  collected() = Lines({"QWE", "B"});
  host_.typingInFirstLine[Control::编辑框_采集] = true;
  spider_.OnRoamClicked();
  EXPECT_TRUE(host_.navigations.empty());
  EXPECT_TRUE(roamTimer().running());
  host_.AdvanceMs(5000);
  EXPECT_TRUE(host_.navigations.empty());
  EXPECT_TRUE(roamTimer().running());  // held by the tick too: the next tick tries again
  EXPECT_EQ(collected(), Lines({"QWE", "B"}));

  host_.typingInFirstLine[Control::编辑框_采集] = false;
  collected() = Lines({"QWERTY", "B"});
  host_.AdvanceMs(5000);
  EXPECT_EQ(host_.navigations, Texts{"QWERTY"});
  EXPECT_EQ(collected(), Lines({"B"}));
  EXPECT_FALSE(roamTimer().running());
}

TEST_F(RoamingCycle, PausedRoamTakesNoStepUntilResumedOrPressed) {
  collected() = Lines({"A", "B", "C"});
  spider_.OnRoamClicked();
  ASSERT_EQ(host_.navigations, Texts{"A"});
  spider_.OnPauseToggled();
  EXPECT_TRUE(spider_.RoamPaused());
  EXPECT_FALSE(roamTimer().running());
  EXPECT_EQ(host_.status[2], "已暂停：按 F9 继续"_cp);
  spider_.OnPageComplete("A");  // the target completes: nothing is harvested, no step
  host_.AdvanceMs(20000);
  EXPECT_EQ(host_.navigations, Texts{"A"});
  EXPECT_EQ(collected(), Lines({"B", "C"}));

  spider_.OnPauseToggled();  // resumed: the tick takes the next step
  EXPECT_FALSE(spider_.RoamPaused());
  EXPECT_TRUE(roamTimer().running());
  host_.AdvanceMs(5000);
  EXPECT_EQ(host_.navigations, (Texts{"A", "B"}));

  spider_.OnPauseToggled();
  spider_.OnRoamClicked();  // pressing 踩空间 resumes at once
  EXPECT_FALSE(spider_.RoamPaused());
  EXPECT_EQ(host_.navigations, (Texts{"A", "B", "C"}));
}

// The window closed while the page was fetched: the press ends there, with nothing appended
// and no step.
TEST_F(RoamingCycle, WindowClosedDuringTheHarvestEndsThePressUntouched) {
  collected() = Lines({"A", "B"});
  host_.location = "http://127.0.0.1:1/space/1";
  host_.closeWhileBusy = true;
  spider_.OnRoamClicked();
  EXPECT_EQ(host_.busyRuns, 1);
  EXPECT_TRUE(host_.navigations.empty());
  EXPECT_EQ(collected(), Lines({"A", "B"}));
  EXPECT_EQ(visited(), "");
  EXPECT_EQ(host_.status[0], "");
}

// The run clock counts ticks of 时钟2.
TEST_F(SpiderOnFakeHost, RunClockShowsHoursMinutesAndSecondsOfTicks) {
  struct Case {
    int ticks;
    const char* caption;
  };
  host_.WriteControlNumber(Control::时钟2, Property::Period, 1000);
  int done = 0;
  for (const Case& c : {Case{1, "已运行：0小时0分钟1秒"}, Case{59, "已运行：0小时0分钟59秒"},
                        Case{60, "已运行：0小时1分钟0秒"}, Case{3599, "已运行：0小时59分钟59秒"},
                        Case{3600, "已运行：1小时0分钟0秒"}, Case{3661, "已运行：1小时1分钟1秒"},
                        Case{86400, "已运行：24小时0分钟0秒"}, Case{90061, "已运行：25小时1分钟1秒"}}) {
    host_.AdvanceMs((c.ticks - done) * 1000);
    done = c.ticks;
    EXPECT_EQ(host_.text(Control::标签2), FromUtf8(c.caption)) << c.ticks;
  }
  EXPECT_EQ(state_.elapsedSeconds, 90061);
  EXPECT_EQ(state_.elapsedHours, 25);
  EXPECT_EQ(state_.elapsedMinutes, 1);
}

TEST_F(SpiderOnFakeHost, StatusTextGoesToTheThirdPartAndCanBeCleared) {
  spider_.OnStatusText("正在打开网页"_cp);
  EXPECT_EQ(host_.status[2], "正在打开网页"_cp);
  spider_.OnStatusText("");
  EXPECT_EQ(host_.status[2], "");
  EXPECT_EQ(host_.status[0], "");
}

class Thing : public Dispatch {
 public:
  std::optional<Variant> Get(std::string_view, std::span<const Variant>) override { return std::nullopt; }
  bool Put(std::string_view, const Variant&) override { return false; }
  std::optional<Variant> Call(std::string_view, std::span<const Variant>) override { return std::nullopt; }
};

TEST_F(SpiderOnFakeHost, NewWindowIsHostedByTheEmbeddedBrowser) {
  host_.browserObject = AutomationObject(std::make_shared<Thing>());
  AutomationObject slot(std::make_shared<Thing>());
  const std::weak_ptr<Dispatch> previous = slot.shared();
  bool cancel = true;
  spider_.OnNewWindow(slot, cancel);
  EXPECT_TRUE(slot.SameObject(host_.browserObject));
  EXPECT_TRUE(previous.expired());  // what the slot held is released
  EXPECT_FALSE(cancel);
}

}  // namespace
}  // namespace vesperin
