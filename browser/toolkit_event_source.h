// The toolkit behind the message queue: pending toolkit input counts as input waiting, and
// a pump step runs one toolkit iteration.
#pragma once

namespace vesperin {

void InstallToolkitEventSource();

}  // namespace vesperin
