/*
 * Hosts one WebKit view in an offscreen GTK window for the whole program and drives it
 * synchronously by iterating the default main context until a condition holds or a deadline
 * passes. Load and WaitForLoad depend on the load-changed and load-failed handlers, which share
 * loading_, failed_ and replacedLoads_: a cancelled load is counted as replaced, so its later
 * FINISHED event is skipped instead of ending the wait for the newer load. PageEval runs a script
 * and returns its result as JSON text, and Spin only runs the loop for a set time.
 */
#include "page_host.h"

#include <memory>

#include "browser/bridge_gobject.h"

namespace vesperin::testing {
namespace {

// Sixty seconds; when reached, IterateUntil gives up and returns false.
constexpr gint64 kWaitMicroseconds = 60 * G_USEC_PER_SEC;  // a guard against a hang, never asserted on

// Iterates the main context until done() or the deadline; true when done.
template <typename Done>
bool IterateUntil(Done done, gint64 microseconds = kWaitMicroseconds) {
  const gint64 deadline = g_get_monotonic_time() + microseconds;
  while (!done()) {
    if (g_get_monotonic_time() >= deadline) return false;
    g_main_context_iteration(nullptr, FALSE);
    // The sleep keeps non-blocking iterations from spinning hot, and the check before it lets a
    // finished wait return without sleeping.
    if (!done()) g_usleep(200);
  }
  return true;
}

}  // namespace

PageHost& PageHost::Instance() {
  static PageHost* host = new PageHost();  // lives as long as the program, like GTK
  return *host;
}

PageHost::PageHost() {
  window_ = gtk_offscreen_window_new();
  view_ = reinterpret_cast<WebKitWebView*>(webkit_web_view_new());
  gtk_widget_set_size_request(reinterpret_cast<GtkWidget*>(view_), 800, 600);
  gtk_container_add(reinterpret_cast<GtkContainer*>(window_), reinterpret_cast<GtkWidget*>(view_));
  gtk_widget_show_all(window_);
  g_signal_connect_data(view_, "load-changed", reinterpret_cast<GCallback>(&PageHost::OnLoadChanged), this, nullptr,
                        GConnectFlags{});
  g_signal_connect_data(view_, "load-failed", reinterpret_cast<GCallback>(&PageHost::OnLoadFailed), this, nullptr,
                        GConnectFlags{});
}

void PageHost::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self) {
  auto* host = static_cast<PageHost*>(self);
  if (event == WEBKIT_LOAD_STARTED) host->loading_ = true;
  if (event != WEBKIT_LOAD_FINISHED) return;
  // A load that a newer one replaced ends with its own FINISHED, which is not the newer one's.
  if (host->replacedLoads_ > 0) {
    --host->replacedLoads_;
    return;
  }
  host->loading_ = false;
}

gboolean PageHost::OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError* error, gpointer self) {
  auto* host = static_cast<PageHost*>(self);
  if (g_error_matches(error, WEBKIT_NETWORK_ERROR, WEBKIT_NETWORK_ERROR_CANCELLED)) {
    ++host->replacedLoads_;
  } else {
    host->failed_ = true;
  }
  return FALSE;
}

bool PageHost::Load(std::string_view html, const char* baseUri) {
  // Both are set before the load starts, so a stale failure is cleared and WaitForLoad's first
  // wait returns at once.
  failed_ = false;
  loading_ = true;
  const std::string markup(html);
  webkit_web_view_load_html(view_, markup.c_str(), baseUri);
  return WaitForLoad();
}

bool PageHost::WaitForLoad() {
  // A navigation started by the page may not have reported its start yet.
  IterateUntil([this] { return loading_; }, G_USEC_PER_SEC / 2);
  return IterateUntil([this] { return !loading_; }) && !failed_;
}

std::string PageHost::PageEval(std::string_view script) {
  struct Answer {
    bool done = false;
    std::string json;
  };
  auto answer = std::make_shared<Answer>();
  webkit_web_view_evaluate_javascript(
      view_, script.data(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        // The callback owns and deletes a heap copy of the shared pointer, so Answer stays alive
        // even if PageEval has already timed out and returned an empty string.
        std::unique_ptr<std::shared_ptr<Answer>> owner(static_cast<std::shared_ptr<Answer>*>(data));
        GError* error = nullptr;
        GObjectPtr<JSCValue> value(
            webkit_web_view_evaluate_javascript_finish(reinterpret_cast<WebKitWebView*>(source), result, &error));
        GErrorPtr errorOwner(error);
        if (value != nullptr) {
          GCharPtr json(jsc_value_to_json(value.get(), 0));
          (*owner)->json = json ? json.get() : "undefined";
        }
        (*owner)->done = true;
      },
      new std::shared_ptr<Answer>(answer));
  IterateUntil([&] { return answer->done; });
  return answer->json;
}

void PageHost::Spin(unsigned milliseconds) {
  // done never holds, so this always runs until the deadline.
  IterateUntil([] { return false; }, static_cast<gint64>(milliseconds) * 1000);
}

}  // namespace vesperin::testing
