// The spider: the handlers of the main window, working on the program state through the
// host interface. No GTK or WebKit here.
#pragma once

#include "app/host_interface.h"
#include "app/program_state.h"
#include "app/settings.h"

namespace vesperin {

class Spider : public SpiderEvents {
 public:
  Spider(HostInterface& host, ProgramState& state, const Settings& settings)
      : host_(host), state_(state), settings_(settings) {}

  // Main window (main_window_handlers.cpp)
  void OnWindowCreated() override;
  void OnWindowResized() override;
  void OnBrowseClicked() override;
  void OnHelpClicked() override;
  void DropFirstCollected();

  // Roaming cycle (roaming_cycle.cpp)
  // Returns false when the step was held: the roam is paused, or the user is typing in the
  // first line of the queue (the countdown then runs, so a tick tries again).
  bool RoamNext();
  void OnRoamClicked() override;
  void OnRoamTimer() override;
  void OnPageComplete(TextView address) override;
  void OnPauseToggled() override;
  bool RoamPaused() const override { return paused_; }

  // Harvester (harvester.cpp)
  // Returns false when the window closed during the fetch; nothing is appended then.
  bool HarvestPage();

  // Run clock and status line (run_clock.cpp)
  void OnClockTimer() override;
  void OnStatusText(TextView text) override;
  void OnNewWindow(AutomationObject& slot, bool& cancel) override;

 private:
  HostInterface& host_;
  ProgramState& state_;
  const Settings& settings_;
  bool paused_ = false;
};

}  // namespace vesperin
