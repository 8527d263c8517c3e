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
  void RoamNext();
  void OnRoamClicked() override;
  void OnRoamTimer() override;
  void OnPageComplete(TextView address) override;

  // Harvester (harvester.cpp)
  void HarvestPage();

  // Run clock and status line (run_clock.cpp)
  void OnClockTimer() override;
  void OnStatusText(TextView text) override;
  void OnNewWindow(AutomationObject& slot, bool& cancel) override;

 private:
  HostInterface& host_;
  ProgramState& state_;
  const Settings& settings_;
};

}  // namespace vesperin
