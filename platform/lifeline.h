// Messages posted on behalf of an object that may go away before they are dispatched: a
// message runs only while the lifeline that posted it has not ended.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>

#include "platform/message_queue.h"

namespace vesperin {

class Lifeline {
 public:
  Lifeline() = default;
  Lifeline(const Lifeline&) = delete;
  Lifeline& operator=(const Lifeline&) = delete;

  bool Alive() const { return token_ != nullptr; }
  // Messages already posted are dropped when they come up; nothing new is posted.
  void End() { token_.reset(); }

  void Post(MessageHandler handler) const {
    if (Alive()) PostMessageToQueue(Guard(std::move(handler)));
  }
  void PostTick(uint32_t timerId, MessageHandler handler) const {
    if (Alive()) PostTimerTick(timerId, Guard(std::move(handler)));
  }

 private:
  MessageHandler Guard(MessageHandler handler) const {
    return [alive = std::weak_ptr<const char>(token_), handler = std::move(handler)] {
      if (!alive.expired()) handler();
    };
  }

  std::shared_ptr<const char> token_ = std::make_shared<const char>('\0');
};

}  // namespace vesperin
