// Timing of one harvest (fetch, match, append) on a given host; run by hand, not a test.
#pragma once

#include "app/host_interface.h"

namespace vesperin::testing {

// Harvests loopback pages through `host` and prints the timings; 0 on success.
int RunHarvestBench(HostInterface& host, const char* hostName);

}  // namespace vesperin::testing
