// Waiting for the browser engine: iterates the toolkit's main context (so the engine's
// answers arrive) without dispatching the program's message queue, so no handler runs.
#pragma once

namespace vesperin {

// Returns true once `done` is set, false when `boundMs` passed first.
bool WaitForEngine(const bool& done, unsigned boundMs);

}  // namespace vesperin
