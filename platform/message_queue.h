// The GUI thread's message queue. Every event (click, timer tick, size change, browser
// notification) becomes a message here and is dispatched one handler at a time. A handler
// runs to its end unless it calls ProcessPendingEvents or shows a modal message box.
#pragma once

#include <cstdint>
#include <functional>

namespace vesperin {

using MessageHandler = std::function<void()>;

// Queues a message for the GUI thread.
void PostMessageToQueue(MessageHandler handler);
// Queues a timer tick unless a tick of that timer is already waiting.
void PostTimerTick(uint32_t timerId, MessageHandler handler);
// Asks the message loop to end; messages behind it stay queued.
void PostQuitMessage();

// True when messages wait in the queue or the toolkit has input pending.
bool GetInputState();
// True when messages wait in the queue; the toolkit is not asked.
bool MessagesWaiting();
// Dispatches each waiting message; stops at an empty queue or before a quit message.
void ProcessPendingEvents();
// Dispatches messages until a quit message is reached.
void RunMessageLoop();

// The toolkit behind the queue (installed by the GUI host): turn pending toolkit input into
// messages without blocking, and wait for the next toolkit event.
struct EventSource {
  std::function<bool()> inputPending;    // toolkit input waiting
  std::function<void(bool block)> poll;  // runs one toolkit iteration
};
void InstallEventSource(EventSource source);

}  // namespace vesperin
