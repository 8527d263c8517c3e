#include "app/host/host_timer.h"

#include <utility>

namespace vesperin {

HostTimer::HostTimer(uint32_t timerId, std::function<void()> onTick)
    : timerId_(timerId), onTick_(std::move(onTick)) {}

HostTimer::~HostTimer() { Shutdown(); }

void HostTimer::SetPeriod(int period) {
  if (period < 0) period = 0;
  if (period == period_) return;
  Stop();
  period_ = period;
  if (period_ > 0 && lifeline_.Alive()) {
    // GLib measures the next expiry from the end of the previous one, so a late tick
    // does not bring a burst of catch-up ticks.
    source_ = g_timeout_add(static_cast<guint>(period_), &HostTimer::OnExpiry, this);
    ++countdowns_;
  }
}

void HostTimer::Shutdown() {
  Stop();
  lifeline_.End();
}

void HostTimer::Stop() {
  if (source_ != 0) g_source_remove(source_);
  source_ = 0;
}

gboolean HostTimer::OnExpiry(gpointer data) {
  auto* self = static_cast<HostTimer*>(data);
  ++self->expiries_;
  // A tick still waiting when the timer is stopped is dropped, as stopping takes back what
  // the timer had posted.
  self->lifeline_.PostTick(self->timerId_, [self] {
    if (self->Running()) self->onTick_();
  });
  return G_SOURCE_CONTINUE;
}

}  // namespace vesperin
