#include "app/host/run_program.h"

#include <cstdio>

#include "app/host/gui_host.h"
#include "app/host/main_window.h"
#include "platform/message_queue.h"

namespace vesperin {
namespace {

// Releases the program state once, when the program ends: on every path out of RunProgram,
// after the window (declared later, so destroyed first) is gone.
class ReleaseAtEnd {
 public:
  ReleaseAtEnd(ProgramState& state, const ProgramHooks& hooks) : state_(state), hooks_(hooks) {}
  ~ReleaseAtEnd() {
    ReleaseProgramState(state_);
    if (hooks_.stateReleased) hooks_.stateReleased(state_);
  }
  ReleaseAtEnd(const ReleaseAtEnd&) = delete;
  ReleaseAtEnd& operator=(const ReleaseAtEnd&) = delete;

 private:
  ProgramState& state_;
  const ProgramHooks& hooks_;
};

}  // namespace

int RunProgram(int* argc, char*** argv, const Settings& settings, const HandlersFactory& makeHandlers,
               const ProgramHooks& hooks) {
  if (!StartGuiHost(argc, argv)) {
    std::fputs("vesperin: cannot open the display\n", stderr);
    return 1;
  }
  ProgramState state;
  InitProgramState(state);
  ReleaseAtEnd release(state, hooks);
  {
    MainWindow window(settings);
    std::unique_ptr<SpiderEvents> handlers = makeHandlers(window, state);
    window.SetHandlers(handlers.get());
    // The created handler runs as part of creating the window, before it is shown.
    handlers->OnWindowCreated();
    window.Show();
    if (hooks.windowShown) hooks.windowShown(window);
    RunMessageLoop();
    window.Close();
    window.SetHandlers(nullptr);
  }
  return 0;
}

}  // namespace vesperin
