/*
 * Runs a browser control inside a toolkit window and turns its load notifications into a blocking
 * wait. Parts owns the window, the control and the DOM bridge. The control's load-finished handler
 * sets finished and failure. Wait polls the toolkit and the message queue until that flag is set
 * or the deadline passes, then resets both for the next load. StartPageToolkit must run before the
 * first PageView so the toolkit's events reach the message queue.
 */
#include "browser/page_view.h"

#include <gtk/gtk.h>

#include "browser/browser_control.h"
#include "browser/dom_bridge.h"
#include "browser/toolkit_event_source.h"
#include "platform/message_queue.h"

namespace vesperin {

bool StartPageToolkit(int* argc, char*** argv) {
  if (!gtk_init_check(argc, argv)) return false;
  InstallToolkitEventSource();
  return true;
}

struct PageView::Parts {
  explicit Parts(const Options& options)
      : window(options.visible ? gtk_window_new(GTK_WINDOW_TOPLEVEL) : gtk_offscreen_window_new()),
        browser(0, BrowserNotifications{}),
        bridge(browser.webView()) {
    // The provider captures `this`, so ~Parts clears it before shutting the control down.
    browser.SetDocumentProvider([this] { return MakeDocumentObject(bridge); });
    browser.SetLoadFinishedHandler([this](const std::string& address, bool failed) {
      finished = true;
      if (failed) failure = "nothing could be loaded from " + address;
    });
    gtk_window_set_default_size(GTK_WINDOW(window), options.width, options.height);
    gtk_widget_set_size_request(browser.widget(), options.width, options.height);
    gtk_container_add(GTK_CONTAINER(window), browser.widget());
    gtk_widget_show_all(window);
  }
  ~Parts() {
    browser.SetDocumentProvider({});
    browser.Shutdown();
    gtk_widget_destroy(window);
  }

  bool Wait(std::string* error, unsigned timeoutMs) {
    // Monotonic time counts microseconds: the default 30000 ms puts the deadline 30,000,000 later,
    // and widening to gint64 first keeps a large timeout from overflowing.
    const gint64 deadline = g_get_monotonic_time() + gint64{timeoutMs} * 1000;
    // Never blocks in the toolkit, so the bound holds even when no event comes at all.
    while (!finished && g_get_monotonic_time() < deadline) {
      // A false return means nothing was dispatched; the one-millisecond sleep keeps the loop from
      // spinning the processor.
      if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(1000);
      ProcessPendingEvents();
    }
    // One more round after the loop lets messages queued by the finishing load run even when
    // finished was already set before the loop began.
    ProcessPendingEvents();
    // A finish without a reason counts as loaded; no finish by the deadline makes the timeout the
    // reason.
    if (!finished && failure.empty()) failure = "the page did not finish loading in time";
    // What has been waited for is used up: the next wait is for the next load.
    const bool loaded = failure.empty();
    if (!loaded && error != nullptr) *error = failure;
    finished = false;
    failure.clear();
    return loaded;
  }

  GtkWidget* window;
  BrowserControl browser;
  DomBridge bridge;
  bool finished = false;
  std::string failure;
};

PageView::PageView(Options options) : parts_(std::make_unique<Parts>(options)) {}
PageView::~PageView() = default;

bool PageView::Load(std::string_view utf8Address, std::string* error, unsigned timeoutMs) {
  // Cleared before navigating, so a finish left over from an earlier load cannot end this wait at
  // once.
  parts_->finished = false;
  parts_->failure.clear();
  parts_->browser.Navigate(utf8Address);
  return parts_->Wait(error, timeoutMs);
}

bool PageView::WaitForLoad(std::string* error, unsigned timeoutMs) {
  // The load may have finished already while the bridge waited for the engine.
  return parts_->Wait(error, timeoutMs);
}

WindowHandle PageView::controlWindow() const { return parts_->browser.controlWindow(); }
std::string PageView::Location() const { return parts_->browser.Location(); }

}  // namespace vesperin
