// Timing of one harvest (fetch, match, append) on a given host; run by hand, not a test.
#pragma once

#include <functional>

#include "app/host_interface.h"

namespace vesperin::testing {

// Harvests loopback pages through `host` and prints the timings; 0 on success. `settle`, when
// given, lets the host finish what it left for later (layout, drawing) and is timed apart.
int RunHarvestBench(HostInterface& host, const char* hostName, const std::function<void()>& settle = {});

}  // namespace vesperin::testing
