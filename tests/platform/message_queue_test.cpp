#include "platform/message_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vesperin {
namespace {

// Each test starts with an empty queue and a scripted toolkit.
class MessageQueueTest : public ::testing::Test {
 protected:
  void SetUp() override { Drain(); }
  void TearDown() override {
    InstallEventSource({});
    Drain();
  }

  static void Drain() {
    while (GetInputState()) {
      ProcessPendingEvents();
      RunMessageLoop();  // takes a quit message off the front
    }
  }

  // A toolkit with `pending` input events; each poll turns one into a posted message.
  void InstallScriptedToolkit(int pending) {
    pending_ = pending;
    InstallEventSource({[this] { return pending_ > 0; },
                        [this](bool block) {
                          polls_.push_back(block);
                          if (pending_ > 0) {
                            --pending_;
                            PostMessageToQueue([this] { log_ += "input "; });
                          } else if (block) {
                            PostQuitMessage();  // nothing else would ever come
                          }
                        }});
  }

  MessageHandler Log(std::string entry) {
    return [this, entry] { log_ += entry + " "; };
  }

  std::string log_;
  int pending_ = 0;
  std::vector<bool> polls_;
};

TEST_F(MessageQueueTest, PumpDispatchesInOrderAndStopsBeforeQuit) {
  PostMessageToQueue(Log("a"));
  PostMessageToQueue(Log("b"));
  PostQuitMessage();
  PostMessageToQueue(Log("c"));
  ProcessPendingEvents();
  EXPECT_EQ(log_, "a b ");
  EXPECT_TRUE(GetInputState());  // the quit message stays queued
  ProcessPendingEvents();
  EXPECT_EQ(log_, "a b ");
  RunMessageLoop();  // returns at once, taking the quit message
  EXPECT_EQ(log_, "a b ");
  ProcessPendingEvents();
  EXPECT_EQ(log_, "a b c ");
  EXPECT_FALSE(GetInputState());
}

TEST_F(MessageQueueTest, ATimerHasAtMostOneTickWaiting) {
  int ticks1 = 0;
  int ticks2 = 0;
  PostTimerTick(1, [&] { ++ticks1; });
  PostTimerTick(1, [&] { ++ticks1; });
  PostTimerTick(2, [&] { ++ticks2; });
  PostTimerTick(1, [&] { ++ticks1; });
  ProcessPendingEvents();
  EXPECT_EQ(ticks1, 1);
  EXPECT_EQ(ticks2, 1);
  PostTimerTick(1, [&] { ++ticks1; });  // the earlier tick was dispatched: a new one queues
  ProcessPendingEvents();
  EXPECT_EQ(ticks1, 2);
}

TEST_F(MessageQueueTest, TickDuringAHandlerWaitsUntilItEnds) {
  int ticks = 0;
  PostMessageToQueue([&] {
    log_ += "busy ";
    // The timer fires three times while the handler waits without pumping.
    for (int i = 0; i < 3; ++i) PostTimerTick(7, [&] { ++ticks, log_ += "tick "; });
    EXPECT_EQ(ticks, 0);
    log_ += "done ";
  });
  ProcessPendingEvents();
  EXPECT_EQ(log_, "busy done tick ");
  EXPECT_EQ(ticks, 1);
}

TEST_F(MessageQueueTest, PumpTurnsPendingInputIntoMessagesWithoutBlocking) {
  InstallScriptedToolkit(2);
  EXPECT_TRUE(GetInputState());
  PostMessageToQueue(Log("queued"));
  ProcessPendingEvents();
  EXPECT_EQ(log_, "queued input input ");
  EXPECT_EQ(polls_, (std::vector<bool>{false, false}));
  EXPECT_FALSE(GetInputState());
}

TEST_F(MessageQueueTest, AHandlerMayPumpButNotStartASecondLoop) {
  PostMessageToQueue([this] {
    log_ += "outer-start ";
    PostQuitMessage();  // a nested loop would stop here, if it ran
    RunMessageLoop();
    log_ += "after-nested-loop ";
    ProcessPendingEvents();  // the quit message is first: nothing runs
    log_ += "outer-end ";
  });
  PostMessageToQueue(Log("second"));
  ProcessPendingEvents();
  EXPECT_EQ(log_, "outer-start after-nested-loop second outer-end ");
}

TEST_F(MessageQueueTest, LoopBlocksForInputAndEndsAtQuit) {
  InstallScriptedToolkit(1);
  PostMessageToQueue(Log("first"));
  RunMessageLoop();
  EXPECT_EQ(log_, "first input ");
  // Once the queue was empty it waited in a blocking poll, which here posts the quit message.
  ASSERT_FALSE(polls_.empty());
  EXPECT_TRUE(polls_.back());
}

TEST_F(MessageQueueTest, HandlersPostedByHandlersRunInTheSamePump) {
  PostMessageToQueue([this] {
    log_ += "a ";
    PostMessageToQueue(Log("b"));
  });
  ProcessPendingEvents();
  EXPECT_EQ(log_, "a b ");
}

}  // namespace
}  // namespace vesperin
