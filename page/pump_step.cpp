#include "page/pump_step.h"

#include <chrono>

#include "platform/message_queue.h"

namespace vesperin {
namespace {

using Clock = std::chrono::steady_clock;

// Asking the toolkit whether input waits polls every source it watches, which costs more than
// a walk's whole visit of an element; so a run of steps asks it at most this often. Toolkit
// input comes when it comes: a step that does not ask leaves it to a step a moment later.
// The queue's own messages are looked for at every step. Reading the clock costs a good part
// of a step too, so it is read every few steps only.
constexpr std::chrono::microseconds kToolkitAskInterval{1000};
constexpr unsigned kStepsPerClockRead = 16;

}  // namespace

bool PumpStep() {
  if (!MessagesWaiting()) {
    thread_local unsigned stepsToClockRead = 0;
    if (stepsToClockRead-- != 0) return false;
    stepsToClockRead = kStepsPerClockRead - 1;
    thread_local Clock::time_point nextToolkitAsk;
    const Clock::time_point now = Clock::now();
    if (now < nextToolkitAsk) return false;
    nextToolkitAsk = now + kToolkitAskInterval;
    if (!GetInputState()) return false;
  }
  ProcessPendingEvents();
  return true;
}

bool AnythingWaiting() { return MessagesWaiting() || GetInputState(); }

}  // namespace vesperin
