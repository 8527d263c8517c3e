// The main window on GTK: every control at its place with its text, font and border, the
// timers, the status bar and the browser control, and the host operations the spider calls.
// Every event becomes a message; the handlers run from the message queue, one at a time.
//
// Size: the window's default size is 800 x 600. A window manager draws its frame around
// that; without one (as under Xvfb) the client area is the whole 800 x 600. The border is
// fixed: the window manager is asked to offer moving, minimising, maximising and closing, but
// no dragging of the edges.
#pragma once

#include <gtk/gtk.h>

#include <array>
#include <deque>
#include <memory>
#include <string>

#include "browser/browser_control.h"
#include "browser/dom_bridge.h"
#include "app/host/edit_box.h"
#include "app/host/host_timer.h"
#include "platform/lifeline.h"
#include "app/host/placement.h"
#include "app/host/status_bar.h"
#include "app/host_interface.h"
#include "app/settings.h"

namespace vesperin {

class MainWindow : public HostInterface {
 public:
  static constexpr int kDefaultWidth = 800;
  static constexpr int kDefaultHeight = 600;

  explicit MainWindow(const Settings& settings);
  ~MainWindow() override;
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Where events go; until set, events are dropped.
  void SetHandlers(SpiderEvents* handlers) { handlers_ = handlers; }
  void Show();
  // Closes as the close button does: no handler runs from here on, and the message loop ends.
  void Close();
  bool Closed() const { return !lifeline_.Alive(); }

  GtkWindow* window() const { return GTK_WINDOW(window_); }
  WindowHandle windowHandle() const { return windowNode_; }
  // The widget placed for a control (nullptr for the timers), for tests and the DOM bridge.
  GtkWidget* ControlWidget(Control control) const;
  // The widget that holds a control's text (the text view inside a multi-line box).
  GtkWidget* ControlTextWidget(Control control) const;
  BrowserControl& browser() { return *browser_; }
  DomBridge& bridge() { return *bridge_; }
  StatusBar& statusBar() { return statusBar_; }
  HostTimer& timer(Control control);
  EditBox* editBox(Control control) const;

  // HostInterface
  Text ReadControlText(Control control, Property property) override;
  int ReadControlNumber(Control control, Property property) override;
  void WriteControlText(Control control, Property property, TextView value) override;
  void WriteControlNumber(Control control, Property property, int value) override;
  ClientSize GetClientSize() override;
  void AppendEditText(Control editBox, TextView text) override;
  void RemoveLeadingEditText(Control editBox, TextView prefix) override;
  bool TypingInFirstLine(Control editBox) override;
  void SetStatusPartText(int part, TextView text) override;
  WindowHandle GetControlWindowHandle(Control control) override;
  void ApplyVisualStyle(int scheme) override;
  void OpenInSystemBrowser(TextView address) override;
  void BrowserNavigate(TextView address) override;
  Text BrowserLocation() override;
  void BrowserTakeNewWindow(AutomationObject& slot) override;
  Text BrowserCookieHeader(TextView address) override;
  bool RunWhileBusy(const BlockingWork& work) override;

  // True while RunWhileBusy waits for its work.
  bool Busy() const { return busy_; }

 private:
  struct ButtonBinding {
    MainWindow* window;
    void (SpiderEvents::*handler)();
  };
  struct ControlSlot {
    GtkWidget* widget = nullptr;
    WindowHandle node = 0;
  };

  void BuildControls(const Settings& settings);
  GtkWidget* AddGroupBox(Control control, const char* caption, Rect rect);
  void AddControl(Control control, GtkWidget* widget, GtkWidget* parentArea, WindowHandle parentNode,
                  const char* className, Rect rect, Anchor anchor = Anchor::Fixed);
  GtkWidget* AddButton(Control control, const char* caption, Rect rect, void (SpiderEvents::*handler)());
  void Post(void (SpiderEvents::*handler)());
  GtkFrame* GroupFrame(Control control) const;
  ControlSlot& slot(Control control) { return slots_[static_cast<std::size_t>(control)]; }
  const ControlSlot& slot(Control control) const { return slots_[static_cast<std::size_t>(control)]; }

  static void OnButtonClicked(GtkButton*, gpointer binding);
  static gboolean OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self);
  static gboolean OnDelete(GtkWidget*, GdkEvent*, gpointer self);
  static void OnClientAllocated(GtkWidget*, GtkAllocation* allocation, gpointer self);
  static void OnRealize(GtkWidget* widget, gpointer);
  static void OnAddressActivated(GtkEntry*, gpointer self);
  static void OnHelpOpened(GObject*, GAsyncResult* result, gpointer request);

  GtkWidget* window_ = nullptr;
  GtkWidget* client_ = nullptr;
  WindowHandle windowNode_ = 0;
  std::array<ControlSlot, 14> slots_{};
  std::array<GtkWidget*, 2> groupFrames_{};  // the frames drawn by the two group boxes
  std::unique_ptr<EditBox> collectedBox_;
  std::unique_ptr<EditBox> visitedBox_;
  std::unique_ptr<EditBox> addressBox_;
  HostTimer roamTimer_;
  HostTimer clockTimer_;
  std::unique_ptr<BrowserControl> browser_;
  std::unique_ptr<DomBridge> bridge_;  // the document objects of the browser's page
  StatusBar statusBar_;
  SpiderEvents* handlers_ = nullptr;
  ClientSize lastClientSize_;
  Lifeline lifeline_;
  std::shared_ptr<const char> alive_ = std::make_shared<const char>('\0');  // for asynchronous answers
  bool busy_ = false;
  std::deque<ButtonBinding> buttonBindings_;
  std::deque<SignalConnection> connections_;
};

}  // namespace vesperin
