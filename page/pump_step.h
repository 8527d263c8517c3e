// The pump step of long loops: lets the messages waiting for the GUI thread run, so a walk
// over a large page or a deep window tree leaves the window responsive.
#pragma once

namespace vesperin {

// Dispatches the waiting messages when the queue holds any or the toolkit has input pending
// (the toolkit is asked at most once a millisecond); otherwise does nothing. True when it
// dispatched (a handler may have changed the page).
bool PumpStep();

// Whether a pump step now could dispatch anything: a message waits in the queue, or the
// toolkit has input pending (asked now).
bool AnythingWaiting();

}  // namespace vesperin
