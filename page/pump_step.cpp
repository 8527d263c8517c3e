#include "page/pump_step.h"

#include "platform/message_queue.h"

namespace vesperin {

void PumpStep() {
  if (GetInputState()) ProcessPendingEvents();
}

}  // namespace vesperin
