// Tells when a frame below the top document has finished loading, with the frame's address.
// A user script in the program's own script world reports each frame's load event through a
// message handler registered only in that world, so the page's scripts can neither see the
// channel nor forge a report.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "browser/gobject_owner.h"

namespace vesperin {

// The program's private script world, shared by everything the host runs inside pages.
inline constexpr const char* kPrivateScriptWorld = "vesperin-host";

class FrameLoadReporter {
 public:
  using Callback = std::function<void(const std::string& utf8Address)>;
  // Installs the script and the handler on `manager`; the callback runs from the signal.
  FrameLoadReporter(WebKitUserContentManager* manager, Callback onFrameLoaded);
  ~FrameLoadReporter();
  FrameLoadReporter(const FrameLoadReporter&) = delete;
  FrameLoadReporter& operator=(const FrameLoadReporter&) = delete;

 private:
  static void OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer self);

  struct UserScriptUnref {
    void operator()(WebKitUserScript* script) const { webkit_user_script_unref(script); }
  };

  GObjectPtr<WebKitUserContentManager> manager_;
  std::unique_ptr<WebKitUserScript, UserScriptUnref> script_;
  Callback onFrameLoaded_;
  std::optional<SignalConnection> connection_;
};

}  // namespace vesperin
