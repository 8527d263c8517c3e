/*
 * Test helpers that drive the GLib main loop and the program's message queue until a condition
 * holds, record handler events into a shared log, and run page script synchronously. PumpUntil
 * arms a one-shot timeout that sets a local flag. Each pass then either dispatches queued messages
 * when input is pending, or runs one blocking toolkit iteration. RecordingHandlers appends each
 * event name to the shared EventLog and counts those arriving after the log is marked released.
 * EvaluateScript hands the async callback a heap-held shared pointer, which the callback takes
 * over before marking the result done.
 */
#include "tests/host/host_test_support.h"

#include <algorithm>

#include "platform/message_queue.h"

namespace vesperin::testing {
namespace {

// One-shot timeout callback: sets the bool it was given and returns G_SOURCE_REMOVE, so GLib drops
// the source after the first firing.
gboolean SetFlag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, int limitMs) {
  bool expired = false;
  // The flag lives on this stack frame, so the source is removed before returning unless it has
  // already fired and removed itself.
  guint limit = g_timeout_add(static_cast<guint>(limitMs), &SetFlag, &expired);
  // The answer that ended the loop: asked again, a condition on the display's pending input
  // can change without an iteration in between.
  bool finished = false;
  while (!(finished = done()) && !expired) {
    if (GetInputState()) {
      ProcessPendingEvents();
    } else {
      // A blocking iteration waits for at least one source, the limit timeout included, so the
      // loop cannot outlast limitMs.
      g_main_context_iteration(nullptr, TRUE);
    }
  }
  // After expiry the source is already gone, and removing an unknown id makes GLib complain.
  if (!expired) g_source_remove(limit);
  return finished;
}

void PumpFor(int ms) {
  bool over = false;
  g_timeout_add(static_cast<guint>(ms), &SetFlag, &over);
  // The bound is one second above the wait, so the inner flag ends the pump. For example,
  // PumpFor(300) stops after about 300 ms under a 1300 ms bound.
  PumpUntil([&] { return over; }, ms + 1000);
}

int EventLog::Count(const std::string& event) const {
  return static_cast<int>(std::count(events.begin(), events.end(), event));
}

bool EventLog::Completed(const std::string& address) const {
  return std::find(completed.begin(), completed.end(), address) != completed.end();
}

void RecordingHandlers::Record(const std::string& event) {
  log_->events.push_back(event);
  // Every event recorded while released is set is counted here as well as logged.
  if (log_->released) ++log_->afterRelease;
}

void RecordingHandlers::OnWindowCreated() {
  Record("created");
  if (onCreated) onCreated();
}

void RecordingHandlers::OnWindowResized() {
  Record("resized");
  if (onResized) onResized();
}

void RecordingHandlers::OnPageComplete(TextView address) {
  Record("complete");
  log_->completed.push_back(ToUtf8(address));
}

void RecordingHandlers::OnStatusText(TextView text) {
  Record("status");
  log_->statusTexts.push_back(ToUtf8(text));
}

void RecordingHandlers::OnNewWindow(AutomationObject& slot, bool& cancel) {
  Record("new-window");
  ++log_->newWindows;
  if (onNewWindow) onNewWindow(slot, cancel);
}

void AllocationLog::Record(GtkWidget*, GtkAllocation* allocation, gpointer log) {
  static_cast<AllocationLog*>(log)->rects.push_back({allocation->x, allocation->y, allocation->width, allocation->height});
}

namespace {

struct ScriptResult {
  bool done = false;
  std::string value;
};

void OnScriptFinished(GObject* view, GAsyncResult* result, gpointer data) {
  // Takes back the heap shared_ptr allocated in EvaluateScript and deletes it on return. The
  // ScriptResult survives while EvaluateScript still holds its own copy.
  std::unique_ptr<std::shared_ptr<ScriptResult>> owner(static_cast<std::shared_ptr<ScriptResult>*>(data));
  ScriptResult* answer = owner->get();
  // Errors are ignored; a null result leaves value empty, so the caller returns "".
  JSCValue* value = webkit_web_view_evaluate_javascript_finish(WEBKIT_WEB_VIEW(view), result, nullptr);
  if (value != nullptr) {
    gchar* text = jsc_value_to_string(value);
    answer->value = text != nullptr ? text : "";
    g_free(text);
    g_object_unref(value);
  }
  answer->done = true;
}

}  // namespace

std::string EvaluateScript(WebKitWebView* view, const std::string& script) {
  auto answer = std::make_shared<ScriptResult>();
  // The heap copy keeps the result alive even if the callback runs after EvaluateScript has given
  // up on its timeout.
  webkit_web_view_evaluate_javascript(view, script.c_str(), -1, nullptr, nullptr, nullptr, &OnScriptFinished,
                                      new std::shared_ptr<ScriptResult>(answer));
  // Only toolkit iterations here: a message dispatched meanwhile would run in the middle of
  // the test's own step.
  bool expired = false;
  guint limit = g_timeout_add(10000, &SetFlag, &expired);
  while (!answer->done && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(limit);
  return answer->value;
}

int VisibleToplevels() {
  GList* toplevels = gtk_window_list_toplevels();
  int visible = 0;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (gtk_widget_get_visible(GTK_WIDGET(item->data))) ++visible;
  }
  // Frees only the list; the windows it points to are left alone.
  g_list_free(toplevels);
  return visible;
}

}  // namespace vesperin::testing
