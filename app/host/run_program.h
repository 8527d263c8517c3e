// The program from start to end: the GUI host, the program state, the main window and its
// handlers, the message loop, and the release of the state once the windows are gone.
#pragma once

#include <functional>
#include <memory>

#include "app/host_interface.h"
#include "app/program_state.h"
#include "app/settings.h"

namespace vesperin {

class MainWindow;

using HandlersFactory = std::function<std::unique_ptr<SpiderEvents>(HostInterface& host, ProgramState& state)>;

// Points where tests look in; all optional.
struct ProgramHooks {
  std::function<void(MainWindow& window)> windowShown;  // before the message loop starts
  std::function<void(ProgramState& state)> stateReleased;  // right after the release
};

// Returns the exit code: 0, or 1 when there is no display.
int RunProgram(int* argc, char*** argv, const Settings& settings, const HandlersFactory& makeHandlers,
               const ProgramHooks& hooks = {});

}  // namespace vesperin
