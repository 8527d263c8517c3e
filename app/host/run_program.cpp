#include "app/host/run_program.h"

#include <glib-unix.h>

#include <csignal>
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

// SIGINT and SIGTERM close the window as its close button does, so the program ends the
// ordinary way (the run script stops the demo site on Ctrl+C).
class CloseOnSignals {
 public:
  explicit CloseOnSignals(MainWindow& window)
      : interrupt_(g_unix_signal_add(SIGINT, &CloseOnSignals::OnSignal, &window)),
        terminate_(g_unix_signal_add(SIGTERM, &CloseOnSignals::OnSignal, &window)) {}
  ~CloseOnSignals() {
    g_source_remove(interrupt_);
    g_source_remove(terminate_);
  }
  CloseOnSignals(const CloseOnSignals&) = delete;
  CloseOnSignals& operator=(const CloseOnSignals&) = delete;

 private:
  static gboolean OnSignal(gpointer window) {
    static_cast<MainWindow*>(window)->Close();
    return G_SOURCE_CONTINUE;
  }
  guint interrupt_;
  guint terminate_;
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
    CloseOnSignals closeOnSignals(window);
    if (hooks.windowShown) hooks.windowShown(window);
    RunMessageLoop();
    window.Close();
    window.SetHandlers(nullptr);
  }
  return 0;
}

}  // namespace vesperin
