// A timer control: a countdown of `Period` milliseconds that posts a tick message at each
// expiry. At most one tick waits in the queue; expiries while the thread is busy are not
// made up.
#pragma once

#include <glib.h>

#include <cstdint>
#include <functional>

#include "platform/lifeline.h"

namespace vesperin {

class HostTimer {
 public:
  // `onTick` runs from the message queue, once per dispatched tick.
  HostTimer(uint32_t timerId, std::function<void()> onTick);
  ~HostTimer();
  HostTimer(const HostTimer&) = delete;
  HostTimer& operator=(const HostTimer&) = delete;

  int Period() const { return period_; }
  // Negative is stored as 0; the period it already has changes nothing (a running
  // countdown goes on); any other value stops the timer and, above 0, starts a new countdown.
  void SetPeriod(int period);
  // Stops for good: no further tick is posted and none already posted runs.
  void Shutdown();

  bool Running() const { return source_ != 0; }
  // Countdowns started so far; a restart shows as a new one.
  uint64_t CountdownsStarted() const { return countdowns_; }
  // Expiries of the platform timer so far, whether or not their tick was dispatched.
  uint64_t Expiries() const { return expiries_; }

 private:
  static gboolean OnExpiry(gpointer self);
  void Stop();

  uint32_t timerId_;
  std::function<void()> onTick_;
  int period_ = 0;
  guint source_ = 0;
  uint64_t countdowns_ = 0;
  uint64_t expiries_ = 0;
  Lifeline lifeline_;
};

}  // namespace vesperin
