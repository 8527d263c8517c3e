// A host that passes every call on to another one; tests derive from it to watch or time
// single operations of a real or fake host.
#pragma once

#include "app/host_interface.h"

namespace vesperin::testing {

// Each override passes its arguments unchanged to inner_ and returns its result. A derived host
// overrides only the calls it watches, and calls inner_ itself to keep them working.
class ForwardingHost : public HostInterface {
 public:
  // The inner host is held by reference and must outlive this one.
  explicit ForwardingHost(HostInterface& inner) : inner_(inner) {}

  Text ReadControlText(Control c, Property p) override { return inner_.ReadControlText(c, p); }
  int ReadControlNumber(Control c, Property p) override { return inner_.ReadControlNumber(c, p); }
  void WriteControlText(Control c, Property p, TextView v) override { inner_.WriteControlText(c, p, v); }
  void WriteControlNumber(Control c, Property p, int v) override { inner_.WriteControlNumber(c, p, v); }
  ClientSize GetClientSize() override { return inner_.GetClientSize(); }
  void AppendEditText(Control c, TextView t) override { inner_.AppendEditText(c, t); }
  void RemoveLeadingEditText(Control c, TextView prefix) override { inner_.RemoveLeadingEditText(c, prefix); }
  bool TypingInFirstLine(Control c) override { return inner_.TypingInFirstLine(c); }
  // Whatever thread or loop the inner host uses for the work, and its stopped-or-not answer, pass
  // through as they are.
  bool RunWhileBusy(const BlockingWork& work) override { return inner_.RunWhileBusy(work); }
  void SetStatusPartText(int part, TextView t) override { inner_.SetStatusPartText(part, t); }
  WindowHandle GetControlWindowHandle(Control c) override { return inner_.GetControlWindowHandle(c); }
  void ApplyVisualStyle(int scheme) override { inner_.ApplyVisualStyle(scheme); }
  void OpenInSystemBrowser(TextView a) override { inner_.OpenInSystemBrowser(a); }
  void BrowserNavigate(TextView a) override { inner_.BrowserNavigate(a); }
  Text BrowserLocation() override { return inner_.BrowserLocation(); }
  void BrowserTakeNewWindow(AutomationObject& slot) override { inner_.BrowserTakeNewWindow(slot); }
  Text BrowserCookieHeader(TextView a) override { return inner_.BrowserCookieHeader(a); }

 protected:
  // Protected so derived hosts can reach the wrapped host directly, bypassing their own overrides.
  HostInterface& inner_;
};

}  // namespace vesperin::testing
