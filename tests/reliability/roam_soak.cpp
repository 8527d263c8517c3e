// Soak, run by hand (not a test): the spider roams the loopback demo site in the real window
// for many page visits, and the resident memory of the program and of the browser's web
// processes and the size of the bridge's table are printed every so many visits, to see that
// they stay flat.
//   VESPERIN_SOAK_VISITS=10000 [VESPERIN_SOAK_EVERY=1000] xvfb-run -a build/tests/reliability/roam_soak
#include <gtk/gtk.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/address_lists.h"
#include "app/host/main_window.h"
#include "app/host/run_program.h"
#include "app/spider.h"
#include "tests/spider/demo_site.h"

namespace {

using namespace vesperin;

// A field of a process's status in /proc, as a number; 0 when it cannot be read.
long StatusField(const std::string& pid, const std::string& field) {
  std::ifstream status("/proc/" + pid + "/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(field, 0) == 0) return std::strtol(line.c_str() + field.size(), nullptr, 10);
  }
  return 0;
}

long ResidentKiB(const std::string& pid) { return StatusField(pid, "VmRSS:"); }

// Whether the process descends from this one (the engine may start its web processes
// through a helper); another program's web processes on the same machine do not count.
bool StartedByUs(const std::string& pid) {
  const long self = getpid();
  long parent = StatusField(pid, "PPid:");
  for (int depth = 0; depth < 4 && parent > 1; ++depth) {
    if (parent == self) return true;
    parent = StatusField(std::to_string(parent), "PPid:");
  }
  return false;
}

// The web processes this program's browser engine started, summed.
long WebProcessesKiB() {
  long total = 0;
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return 0;
  while (dirent* entry = readdir(proc)) {
    const std::string pid = entry->d_name;
    if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream cmdline("/proc/" + pid + "/cmdline");
    std::string command;
    std::getline(cmdline, command, '\0');
    if (command.find("WebKitWebProcess") != std::string::npos && StartedByUs(pid)) total += ResidentKiB(pid);
  }
  closedir(proc);
  return total;
}

constexpr int32_t kLongestQueue = 50;
constexpr int32_t kShortQueue = 10;

struct Soak {
  MainWindow* window = nullptr;
  int emptied = 0;  // visits taken out of the visited box so far
  int goal = 10000;
  int every = 1000;
  int nextReport = 0;
};

gboolean Sample(gpointer data) {
  auto* soak = static_cast<Soak*>(data);
  const int inBox = SplitLines(soak->window->ReadControlText(Control::编辑框_踩空间, Property::Text)).Count();
  const int visits = soak->emptied + inBox;
  if (visits >= soak->nextReport) {
    // The bridge's table of page values lives per document; a page the spider bound holds the
    // entries of its walks, and -1 says the page shown has not been bound yet.
    std::printf("%6d visits: program %6ld KiB, web processes %7ld KiB, bridge table %d entries\n", visits,
                ResidentKiB("self"), WebProcessesKiB(), soak->window->bridge().TableSize());
    std::fflush(stdout);
    soak->nextReport += soak->every;
  }
  if (visits >= soak->goal) {
    soak->window->Close();
    return G_SOURCE_REMOVE;
  }
  // Each page adds one address more than its visit takes: the queue is cut back to its first
  // lines now and then, so that it stays short and each step follows the page's completion
  // (with 100 or more waiting, steps wait for the countdown).
  const TextList queue = SplitLines(soak->window->ReadControlText(Control::编辑框_采集, Property::Text));
  if (queue.Count() > kLongestQueue) {
    Text kept;
    for (int32_t line = 1; line <= kShortQueue; ++line) kept += queue.Item(line) + "\r\n";
    soak->window->WriteControlText(Control::编辑框_采集, Property::Text, kept);
  }
  // The visited box grows with the roam; it is emptied now and then so that its own text does
  // not count as growth.
  if (inBox >= soak->every) {
    soak->emptied += inBox;
    soak->window->WriteControlText(Control::编辑框_踩空间, Property::Text, "");
  }
  return G_SOURCE_CONTINUE;
}

}  // namespace

int main(int argc, char** argv) {
  // Each space links to two others and none is closed: the queue grows by one a visit.
  testing::DemoSite site({"--lifetime", "36000", "--links", "1", "1", "--closed-every", "0"});
  if (!site.running()) {
    std::fprintf(stderr, "the demo site did not start\n");
    return 1;
  }
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Soak soak;
  if (const char* goal = std::getenv("VESPERIN_SOAK_VISITS")) soak.goal = std::atoi(goal);
  if (const char* every = std::getenv("VESPERIN_SOAK_EVERY")) soak.every = std::max(1, std::atoi(every));
  const Settings settings{site.Url("/space/1000"), "", site.root()};
  ProgramHooks hooks;
  hooks.windowShown = [&](MainWindow& window) {
    soak.window = &window;
    g_timeout_add(1000, &Sample, &soak);
    // Press 踩空间 once the start page is there.
    g_timeout_add(2000, [](gpointer w) -> gboolean {
      gtk_button_clicked(GTK_BUTTON(static_cast<MainWindow*>(w)->ControlWidget(Control::按钮_踩空间)));
      return G_SOURCE_REMOVE;
    }, &window);
  };
  return RunProgram(&argc, &argv, settings,
                    [&settings](HostInterface& host, ProgramState& state) {
                      return std::make_unique<Spider>(host, state, settings);
                    },
                    hooks);
}
