// The harvest benchmark in the real main window (run under a display, e.g. xvfb-run): the
// appends go into the GTK box, and the layout and drawing they cause are timed after them.
#include <gtk/gtk.h>

#include <cstdio>

#include "app/host/gui_host.h"
#include "app/host/main_window.h"
#include "tests/spider/harvest_bench.h"

int main(int argc, char** argv) {
  using namespace vesperin;
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  if (!StartGuiHost(&argc, &argv)) {
    std::fputs("no display\n", stderr);
    return 1;
  }
  const Settings settings{"about:blank", "", ""};
  MainWindow window(settings);
  window.Show();
  // Runs the toolkit until it is idle, for 3 s at most (a box that never settles says so).
  const auto settle = [] {
    const gint64 deadline = g_get_monotonic_time() + 3 * G_USEC_PER_SEC;
    long iterations = 0;
    while (gtk_events_pending() && g_get_monotonic_time() < deadline) {
      gtk_main_iteration_do(FALSE);
      ++iterations;
    }
    if (gtk_events_pending()) std::printf("  (not idle after %ld toolkit iterations in 3 s)\n", iterations);
  };
  settle();
  const int result = testing::RunHarvestBench(window, "GTK main window", settle);
  window.Close();
  return result;
}
