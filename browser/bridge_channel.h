// One round trip to the page: a function body called in the bridge's isolated script
// world of the main frame, its arguments passed as values. The wait for the answer
// iterates the GLib main context only (the program's message queue is not pumped) and
// is bounded, so a page that does not answer never hangs the program.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "browser/bridge_gobject.h"

namespace vesperin {

class ScriptChannel {
 public:
  static constexpr unsigned kBoundMs = 1000;

  ScriptChannel(WebKitWebView* view, std::string worldName);
  ~ScriptChannel();
  ScriptChannel(const ScriptChannel&) = delete;
  ScriptChannel& operator=(const ScriptChannel&) = delete;

  // False when the view is gone, or while a call that ran out of time is still
  // unanswered: the page's thread is busy (an endless script), and a further call would
  // only wait out the bound again, so it fails at once instead.
  bool Ready() const;

  // The answer, or nullptr: not Ready, the call failed in the page, or no answer came
  // within kBoundMs. arguments is an a{sv} dictionary; a floating reference is taken.
  GObjectPtr<JSCValue> Call(std::string_view body, GVariant* arguments);

  // Sends without waiting for an answer (also while not Ready).
  void Post(std::string_view body, GVariant* arguments);

  // After a navigation the page may answer again: a call that ran out of time no
  // longer blocks the next ones.
  void ForgetUnanswered();

 private:
  struct Pending;
  GObjectPtr<WebKitWebView> View() const;

  mutable GWeakRef view_;
  std::string worldName_;
  std::shared_ptr<Pending> unanswered_;
};

}  // namespace vesperin
