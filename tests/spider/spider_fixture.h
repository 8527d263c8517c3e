// A spider on a fake host with a freshly initialised program state.
#pragma once

#include <gtest/gtest.h>

#include "app/spider.h"
#include "tests/spider/fake_host.h"

namespace vesperin::testing {

class SpiderOnFakeHost : public ::testing::Test {
 protected:
  explicit SpiderOnFakeHost(Text siteRoot = "http://127.0.0.1:1") : settings_{"", "", std::move(siteRoot)} {
    // This runs after spider_ is constructed, so the spider must not read the state while it is
    // being built.
    InitProgramState(state_);
    host_.Connect(spider_);
  }
  ~SpiderOnFakeHost() override { ReleaseProgramState(state_); }

  // These return references, so tests set or read the box text directly.
  Text& collected() { return host_.text(Control::编辑框_采集); }
  Text& visited() { return host_.text(Control::编辑框_踩空间); }
  const FakeHost::Timer& roamTimer() { return host_.timer(Control::时钟1); }

  FakeHost host_;
  ProgramState state_;
  Settings settings_;
  // Declared last, so host_, state_ and settings_ are already built when the spider binds to them.
  Spider spider_{host_, state_, settings_};
};

}  // namespace vesperin::testing
