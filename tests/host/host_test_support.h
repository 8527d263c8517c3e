// What the display tests of the host share: pumping until something happened, handlers that
// record what reaches them, and a way to run script in the page.
#pragma once

#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/host/placement.h"
#include "app/host_interface.h"
#include "text/code_page.h"

namespace vesperin::testing {

// Dispatches messages and runs toolkit iterations until `done` holds or `limitMs` has
// passed (a safety bound: the test fails then, it does not measure anything).
bool PumpUntil(const std::function<bool()>& done, int limitMs = 20000);
// Dispatches and iterates for a little while, to see that nothing more comes.
void PumpFor(int ms);

// Everything the window's events delivered, in order; texts back in UTF-8.
struct EventLog {
  std::vector<std::string> events;  // "created", "resized", "browse", "roam", "help", ...
  std::vector<std::string> completed;
  std::vector<std::string> statusTexts;
  int newWindows = 0;
  bool released = false;
  int afterRelease = 0;  // events that came after the state was released

  int Count(const std::string& event) const;
  bool Completed(const std::string& address) const;
};

class RecordingHandlers : public SpiderEvents {
 public:
  explicit RecordingHandlers(std::shared_ptr<EventLog> log) : log_(std::move(log)) {}

  std::function<void()> onCreated;
  std::function<void()> onResized;
  std::function<void(AutomationObject& slot, bool& cancel)> onNewWindow;

  void OnWindowCreated() override;
  void OnWindowResized() override;
  void OnBrowseClicked() override { Record("browse"); }
  void OnRoamClicked() override { Record("roam"); }
  void OnHelpClicked() override { Record("help"); }
  void OnPauseToggled() override { Record("pause"); }
  void OnRoamTimer() override { Record("roam-timer"); }
  void OnClockTimer() override { Record("clock-timer"); }
  void OnPageComplete(TextView address) override;
  void OnStatusText(TextView text) override;
  void OnNewWindow(AutomationObject& slot, bool& cancel) override;

  EventLog& log() { return *log_; }

 private:
  void Record(const std::string& event);
  std::shared_ptr<EventLog> log_;
};

// Every allocation a widget gets (connect Record to its "size-allocate").
struct AllocationLog {
  std::vector<Rect> rects;
  static void Record(GtkWidget*, GtkAllocation* allocation, gpointer log);
};

// Runs script in the page's own world and returns its result as a string ("" on failure).
std::string EvaluateScript(WebKitWebView* view, const std::string& script);

// Top-level windows of the process that are shown.
int VisibleToplevels();

}  // namespace vesperin::testing
