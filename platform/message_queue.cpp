#include "platform/message_queue.h"

#include <deque>
#include <utility>

namespace vesperin {
namespace {

struct QueuedMessage {
  enum class Kind { Handler, TimerTick, Quit };
  Kind kind = Kind::Handler;
  uint32_t timerId = 0;
  MessageHandler handler;
};

// The one queue of the GUI thread. Dispatch is the only place handlers run: the message
// loop at the top, and pump steps (ProcessPendingEvents) that a running handler asks for.
// Toolkit callbacks and nested toolkit iterations (waiting for the browser or the network)
// only add messages, so a handler never starts in the middle of another one otherwise.
struct MessageQueue {
  std::deque<QueuedMessage> messages;
  EventSource source;
  bool loopRunning = false;
  int dispatchDepth = 0;  // above 1 only inside a pump step that a handler asked for

  bool TickWaiting(uint32_t timerId) const {
    for (const auto& m : messages) {
      if (m.kind == QueuedMessage::Kind::TimerTick && m.timerId == timerId) return true;
    }
    return false;
  }

  bool QuitAtFront() const { return !messages.empty() && messages.front().kind == QueuedMessage::Kind::Quit; }

  // Takes the front message off the queue before running it, so a handler that pumps
  // sees only what comes after it.
  void DispatchFront() {
    QueuedMessage message = std::move(messages.front());
    messages.pop_front();
    ++dispatchDepth;
    if (message.handler) message.handler();
    --dispatchDepth;
  }
};

MessageQueue& Queue() {
  static MessageQueue queue;
  return queue;
}

bool ToolkitInputPending() {
  auto& q = Queue();
  return q.source.inputPending && q.source.inputPending();
}

void PollToolkit(bool block) {
  auto& q = Queue();
  if (q.source.poll) q.source.poll(block);
}

// Upper bound on the toolkit iterations of one pump step: a source that keeps reporting
// input (a busy animation) must not hold the pump forever.
constexpr int kMaxPollsPerPump = 256;

}  // namespace

void PostMessageToQueue(MessageHandler handler) {
  Queue().messages.push_back({QueuedMessage::Kind::Handler, 0, std::move(handler)});
}

void PostTimerTick(uint32_t timerId, MessageHandler handler) {
  auto& q = Queue();
  if (q.TickWaiting(timerId)) return;
  q.messages.push_back({QueuedMessage::Kind::TimerTick, timerId, std::move(handler)});
}

void PostQuitMessage() { Queue().messages.push_back({QueuedMessage::Kind::Quit, 0, {}}); }

bool GetInputState() { return !Queue().messages.empty() || ToolkitInputPending(); }

bool MessagesWaiting() { return !Queue().messages.empty(); }

void ProcessPendingEvents() {
  for (int i = 0; i < kMaxPollsPerPump && ToolkitInputPending(); ++i) PollToolkit(false);
  auto& q = Queue();
  while (!q.messages.empty() && !q.QuitAtFront()) q.DispatchFront();
}

void RunMessageLoop() {
  auto& q = Queue();
  // One loop per thread, never inside a handler: a handler pumps with ProcessPendingEvents.
  if (q.loopRunning || q.dispatchDepth > 0) return;
  q.loopRunning = true;
  for (;;) {
    if (q.QuitAtFront()) {
      q.messages.pop_front();
      break;
    }
    if (!q.messages.empty()) {
      q.DispatchFront();
    } else if (q.source.poll) {
      PollToolkit(true);
    } else {
      break;  // nothing can ever arrive
    }
  }
  q.loopRunning = false;
}

void InstallEventSource(EventSource source) { Queue().source = std::move(source); }

}  // namespace vesperin
