// A host without a display: controls as plain values, timers on a virtual clock with the
// host's period rules, and a browser that only records what it is asked.
#pragma once

#include <array>
#include <climits>
#include <map>
#include <utility>
#include <vector>

#include "app/host_interface.h"

namespace vesperin::testing {

class FakeHost : public HostInterface {
 public:
  struct Timer {
    int period = 0;
    int remainingMs = 0;
    int countdownsStarted = 0;
    bool running() const { return period > 0; }
  };

  // Where timer ticks go.
  void Connect(SpiderEvents& events) { events_ = &events; }

  Text ReadControlText(Control control, Property /*property*/) override { return texts_[control]; }
  int ReadControlNumber(Control control, Property property) override {
    return property == Property::Period ? timers_[control].period : numbers_[{control, property}];
  }
  void WriteControlText(Control control, Property /*property*/, TextView value) override {
    texts_[control] = Text(value);
  }
  void WriteControlNumber(Control control, Property property, int value) override {
    if (property == Property::Period) {
      SetPeriod(timers_[control], value);
    } else {
      numbers_[{control, property}] = value;
    }
  }
  ClientSize GetClientSize() override { return {792, 568}; }
  void AppendEditText(Control editBox, TextView text) override {
    texts_[editBox] += text;
    ++appendCalls[editBox];
  }
  void RemoveLeadingEditText(Control editBox, TextView prefix) override {
    Text& box = texts_[editBox];
    if (box.starts_with(prefix)) box.erase(0, prefix.size());
  }
  bool TypingInFirstLine(Control editBox) override { return typingInFirstLine[editBox]; }
  bool RunWhileBusy(const BlockingWork& work) override {
    ++busyRuns;
    // A window closed during the work: the work is told to stop.
    const std::atomic<bool> stop{closeWhileBusy};
    work(stop);
    return !closeWhileBusy;
  }
  void SetStatusPartText(int part, TextView text) override {
    if (part >= 0 && part < static_cast<int>(status.size())) status[static_cast<std::size_t>(part)] = Text(text);
  }
  WindowHandle GetControlWindowHandle(Control /*control*/) override {
    ++windowHandleReads;
    return 0;
  }
  void ApplyVisualStyle(int /*scheme*/) override {}
  void OpenInSystemBrowser(TextView /*address*/) override {}
  void BrowserNavigate(TextView address) override { navigations.emplace_back(address); }
  Text BrowserLocation() override {
    ++locationReads;
    return location;
  }
  void BrowserTakeNewWindow(AutomationObject& slot) override {
    slot.Clear();
    slot.Copy(browserObject);
  }
  Text BrowserCookieHeader(TextView address) override {
    cookieRequests.emplace_back(address);
    return cookies;
  }

  // --- for tests
  Text& text(Control control) { return texts_[control]; }
  const Timer& timer(Control control) { return timers_[control]; }

  // Moves the virtual clock on, dispatching each timer tick at its time, one at a time.
  void AdvanceMs(int ms) {
    int left = ms;
    for (;;) {
      Control due{};
      int dueIn = INT_MAX;
      for (auto& [control, t] : timers_) {
        if (t.running() && t.remainingMs < dueIn) {
          dueIn = t.remainingMs;
          due = control;
        }
      }
      const int step = dueIn > left ? left : dueIn;
      for (auto& entry : timers_) {
        if (entry.second.running()) entry.second.remainingMs -= step;
      }
      if (dueIn > left) return;
      left -= step;
      timers_[due].remainingMs = timers_[due].period;  // the timer runs until its period is 0
      Tick(due);
    }
  }

  std::array<Text, 3> status;
  std::map<Control, int> appendCalls;
  std::vector<Text> navigations;
  Text location = "about:blank";
  Text cookies;
  std::vector<Text> cookieRequests;
  int locationReads = 0;
  int windowHandleReads = 0;
  AutomationObject browserObject;
  std::map<Control, bool> typingInFirstLine;
  bool closeWhileBusy = false;
  int busyRuns = 0;

 private:
  // The host's rules: negative is 0, the same period changes nothing, any other value
  // stops the timer and starts a new countdown when above 0.
  static void SetPeriod(Timer& t, int value) {
    if (value < 0) value = 0;
    if (value == t.period) return;
    t.period = value;
    t.remainingMs = value;
    if (value > 0) ++t.countdownsStarted;
  }

  void Tick(Control timer) {
    if (events_ == nullptr) return;
    if (timer == Control::时钟1) events_->OnRoamTimer();
    if (timer == Control::时钟2) events_->OnClockTimer();
  }

  SpiderEvents* events_ = nullptr;
  std::map<Control, Text> texts_;
  std::map<std::pair<Control, Property>, int> numbers_;
  std::map<Control, Timer> timers_;
};

}  // namespace vesperin::testing
