// Timers on GLib with the message queue: the period rules, and ticks that come while a
// handler is busy. No display needed.
#include "app/host/host_timer.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/message_queue.h"

namespace vesperin {
namespace {

class HostTimerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InstallEventSource({[] { return g_main_context_pending(nullptr) != FALSE; },
                        [](bool block) { g_main_context_iteration(nullptr, block ? TRUE : FALSE); }});
  }
  void TearDown() override {
    while (GetInputState()) ProcessPendingEvents();
    InstallEventSource({});
  }

  // Lets GLib run (no message is dispatched) until `done` holds.
  static void IterateUntil(const std::function<bool()>& done) {
    while (!done()) g_main_context_iteration(nullptr, TRUE);
  }

  int ticks_ = 0;
  HostTimer timer_{41, [this] { ++ticks_; }};
};

TEST_F(HostTimerTest, PeriodRules) {
  EXPECT_EQ(timer_.Period(), 0);
  EXPECT_FALSE(timer_.Running());

  timer_.SetPeriod(-5);  // stored as 0: nothing starts
  EXPECT_EQ(timer_.Period(), 0);
  EXPECT_FALSE(timer_.Running());
  EXPECT_EQ(timer_.CountdownsStarted(), 0u);

  timer_.SetPeriod(5000);
  EXPECT_TRUE(timer_.Running());
  EXPECT_EQ(timer_.CountdownsStarted(), 1u);
  timer_.SetPeriod(5000);  // the same period: the countdown goes on
  EXPECT_EQ(timer_.CountdownsStarted(), 1u);
  timer_.SetPeriod(4000);  // another period: a new countdown
  EXPECT_EQ(timer_.CountdownsStarted(), 2u);
  EXPECT_EQ(timer_.Period(), 4000);

  timer_.SetPeriod(-1);  // stops
  EXPECT_EQ(timer_.Period(), 0);
  EXPECT_FALSE(timer_.Running());
  timer_.SetPeriod(0);
  EXPECT_EQ(timer_.CountdownsStarted(), 2u);
}

TEST_F(HostTimerTest, TickDuringABusyHandlerIsHandledOnceAfterIt) {
  std::string order;
  HostTimer timer(42, [&] { order += "tick "; });
  timer.SetPeriod(5);
  PostMessageToQueue([&] {
    order += "busy ";
    // Waiting inside the handler runs the toolkit but dispatches nothing.
    IterateUntil([&] { return timer.Expiries() >= 4; });
    order += "done ";
  });
  ProcessPendingEvents();
  EXPECT_EQ(order, "busy done tick ");
  timer.SetPeriod(0);
}

TEST_F(HostTimerTest, TheTimerRunsUntilItsPeriodIsZeroAndAWaitingTickIsDroppedWhenStopped) {
  timer_.SetPeriod(5);
  IterateUntil([&] {
    ProcessPendingEvents();
    return ticks_ >= 3;
  });
  const uint64_t seen = timer_.Expiries();
  IterateUntil([&] { return timer_.Expiries() > seen; });  // a tick waits, not dispatched
  ASSERT_TRUE(GetInputState());
  timer_.SetPeriod(0);
  ProcessPendingEvents();
  EXPECT_EQ(ticks_, 3);
}

TEST_F(HostTimerTest, NoTickRunsAfterShutdown) {
  timer_.SetPeriod(5);
  IterateUntil([&] { return timer_.Expiries() >= 1; });
  timer_.Shutdown();
  timer_.SetPeriod(10);  // a stopped timer stays stopped
  EXPECT_FALSE(timer_.Running());
  ProcessPendingEvents();
  EXPECT_EQ(ticks_, 0);
}

}  // namespace
}  // namespace vesperin
