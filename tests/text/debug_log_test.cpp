// The developer log is silent unless G_MESSAGES_DEBUG names its domain. Each case runs in a
// child process (GLib's default writer and the environment are process-wide) and sends
// GLib's standard output, where debug messages go, to the captured standard error.
#include "text/debug_log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

namespace vesperin {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

void LogWith(const char* messagesDebug) {
  if (messagesDebug != nullptr) {
    setenv("G_MESSAGES_DEBUG", messagesDebug, 1);
  } else {
    unsetenv("G_MESSAGES_DEBUG");
  }
  dup2(STDERR_FILENO, STDOUT_FILENO);
  DebugLog("bridge: no answer within %d ms", 1000);
  std::printf("enabled=%d\n", DebugLogEnabled() ? 1 : 0);
  std::fflush(stdout);
  std::exit(0);
}

TEST(DebugLogDeathTest, SilentByDefault) {
  EXPECT_EXIT(LogWith(nullptr), ::testing::ExitedWithCode(0),
              testing::AllOf(Not(HasSubstr("no answer")), HasSubstr("enabled=0")));
}

TEST(DebugLogDeathTest, SilentForOtherDomains) {
  EXPECT_EXIT(LogWith("Gtk GLib-GIO"), ::testing::ExitedWithCode(0),
              testing::AllOf(Not(HasSubstr("no answer")), HasSubstr("enabled=0")));
}

TEST(DebugLogDeathTest, WrittenWhenTheDomainIsNamed) {
  for (const char* setting : {"Vesperin", "all", "Gtk Vesperin"}) {
    EXPECT_EXIT(LogWith(setting), ::testing::ExitedWithCode(0),
                testing::AllOf(HasSubstr("Vesperin-DEBUG"), HasSubstr("bridge: no answer within 1000 ms"),
                               HasSubstr("enabled=1")))
        << setting;
  }
}

}  // namespace
}  // namespace vesperin
