#include "page/pump_step.h"

#include "platform/message_queue.h"

namespace vesperin {

bool PumpStep() {
  if (!GetInputState()) return false;
  ProcessPendingEvents();
  return true;
}

}  // namespace vesperin
