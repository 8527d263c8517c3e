// The embedded web browser: a WebKitGTK view with a sunken border, silent (pages open no
// dialog of the host), sharing one ephemeral web context so nothing is written to disk.
// Its notifications are posted to the message queue and reach the callbacks from there:
//   page complete  the top document, and every frame below it, with that document's address
//   new window     a page asked for a window of its own; the callback answers through the
//                  slot and the cancel flag, and the page then loads in this same view when
//                  the slot holds this browser's application object
//   status text    the link under the pointer ("" when none) and the state of a load
#pragma once

#include <webkit2/webkit2.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/host/browser_application.h"
#include "app/host/browser_windows.h"
#include "app/host/frame_load_reporter.h"
#include "app/host/gobject_owner.h"
#include "app/host/lifeline.h"
#include "automation/automation_object.h"

namespace vesperin {

struct BrowserNotifications {
  std::function<void(const std::string& utf8Address)> pageComplete;
  std::function<void(AutomationObject& slot, bool& cancel)> newWindow;
  std::function<void(const std::string& utf8Text)> statusText;
};

class BrowserControl {
 public:
  // The control's windows go below `parentWindow` in the window tree.
  BrowserControl(WindowHandle parentWindow, BrowserNotifications notifications);
  ~BrowserControl();
  BrowserControl(const BrowserControl&) = delete;
  BrowserControl& operator=(const BrowserControl&) = delete;

  GtkWidget* widget() const { return frame_; }
  WebKitWebView* webView() const { return view_.get(); }
  WindowHandle controlWindow() const { return windows_.control(); }
  WindowHandle documentWindow() const { return windows_.document(); }

  // An empty address shows the empty page "about:blank"; a text without a scheme is taken as
  // an http address (a bad one ends in the engine's error page), an absolute path as a file.
  void Navigate(std::string_view utf8Address);
  // The address of the top document ("" before the first navigation).
  std::string Location() const;
  // Releases what the slot holds and puts this browser's application object there.
  void TakeNewWindow(AutomationObject& slot);
  const AutomationObject& applicationObject() const { return application_; }
  // The document object that the document window hands out.
  void SetDocumentProvider(DocumentProvider provider);
  // The browser's cookies for an address as a Cookie header value; waits for the engine
  // (1000 ms at most) without dispatching any message.
  std::string CookieHeader(std::string_view utf8Address);
  // No notification is posted or delivered any more, and the current load stops.
  void Shutdown();

  // The text for a load state, as the status text shows it.
  static std::string LoadStateText(WebKitLoadEvent event, std::string_view uri, bool failed);
  // What Navigate sends the engine to.
  static std::string NormalizeAddress(std::string_view utf8Address);

 private:
  void Connect(const char* signal, GCallback callback);
  void PostPageComplete(std::string address);
  void PostStatusText(std::string text);
  void PostNewWindow(std::string uri);

  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision*, WebKitPolicyDecisionType, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction* action, gpointer self);
  static void OnMouseTargetChanged(WebKitWebView*, WebKitHitTestResult* hit, guint, gpointer self);
  static gboolean OnScriptDialog(WebKitWebView*, WebKitScriptDialog* dialog, gpointer);
  static gboolean OnPermissionRequest(WebKitWebView*, WebKitPermissionRequest* request, gpointer);
  static gboolean OnRunFileChooser(WebKitWebView*, WebKitFileChooserRequest* request, gpointer);
  static gboolean OnAuthenticate(WebKitWebView*, WebKitAuthenticationRequest* request, gpointer);
  static gboolean OnHandledSilently(WebKitWebView*, gpointer, gpointer);

  BrowserNotifications notifications_;
  GtkWidget* frame_ = nullptr;
  GObjectPtr<WebKitWebView> view_;
  BrowserWindows windows_;
  std::shared_ptr<BrowserApplication> applicationObject_;
  AutomationObject application_;
  std::optional<FrameLoadReporter> frameReporter_;
  std::deque<SignalConnection> connections_;
  std::string lastStatus_;
  bool loadFailed_ = false;
  bool loadCancelled_ = false;  // the current load was cancelled by a newer navigation
  // Our error page in place of the engine's: asked for, then loading (its events are not
  // reported: the failed load already was).
  enum class ErrorPage { Idle, Requested, Loading } errorPage_ = ErrorPage::Idle;
  std::string failedAddress_;  // the address whose load failed
  Lifeline lifeline_;
};

// The one ephemeral web context of the program's browsers.
WebKitWebContext* SharedWebContext();

}  // namespace vesperin
