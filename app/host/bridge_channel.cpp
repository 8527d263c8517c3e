/*
 * Runs page script functions in a named script world of a web view held by weak reference. Call
 * waits a bounded time for the result, and Post does not wait at all. A Call that times out is
 * kept as unanswered and, through Ready, blocks further Calls until its reply arrives or
 * ForgetUnanswered drops it.
 */
#include "app/host/bridge_channel.h"

#include "app/host/bounded_wait.h"
#include "text/debug_log.h"

#include <utility>

namespace vesperin {
namespace {

constexpr const char* kSourceUri = "vesperin-bridge";

}  // namespace

// Shared between the waiting call and the reply callback, which may come long after
// the wait gave up (or never, if the page never answers and the program ends first).
struct ScriptChannel::Pending {
  bool done = false;
  GObjectPtr<JSCValue> value;

  static void OnReply(GObject* source, GAsyncResult* result, gpointer data) {
    // Takes back the heap shared_ptr that Call passed as user data, so the Pending lives as long
    // as whichever of Call or this callback needs it last.
    std::unique_ptr<std::shared_ptr<Pending>> pending(static_cast<std::shared_ptr<Pending>*>(data));
    GError* error = nullptr;
    JSCValue* value = webkit_web_view_call_async_javascript_function_finish(
        reinterpret_cast<WebKitWebView*>(source), result, &error);
    // On an error the value stays null; the error is freed here and not reported.
    GErrorPtr errorOwner(error);
    (*pending)->value.reset(value);
    (*pending)->done = true;
  }
};

ScriptChannel::ScriptChannel(WebKitWebView* view, std::string worldName) : worldName_(std::move(worldName)) {
  g_weak_ref_init(&view_, view);
}

ScriptChannel::~ScriptChannel() { g_weak_ref_clear(&view_); }

GObjectPtr<WebKitWebView> ScriptChannel::View() const {
  return GObjectPtr<WebKitWebView>(static_cast<WebKitWebView*>(g_weak_ref_get(&view_)));
}

bool ScriptChannel::Ready() const { return View() != nullptr && (unanswered_ == nullptr || unanswered_->done); }

void ScriptChannel::ForgetUnanswered() { unanswered_.reset(); }

GObjectPtr<JSCValue> ScriptChannel::Call(std::string_view body, GVariant* arguments) {
  // Sunk before any early return, so a floating argument is freed whether or not the call is made.
  GVariantPtr ownedArguments = SinkVariant(arguments);
  GObjectPtr<WebKitWebView> view = View();
  if (view == nullptr || !Ready()) return nullptr;
  unanswered_.reset();

  auto pending = std::make_shared<Pending>();
  GObjectPtr<GCancellable> cancellable(g_cancellable_new());
  webkit_web_view_call_async_javascript_function(view.get(), body.data(), static_cast<gssize>(body.size()),
                                                 ownedArguments.get(), worldName_.c_str(), kSourceUri,
                                                 cancellable.get(), &Pending::OnReply,
                                                 new std::shared_ptr<Pending>(pending));
  // Released so the call holds no reference to the view while it waits.
  view.reset();

  WaitForEngine(pending->done, kBoundMs);

  if (!pending->done) {
    DebugLog("bridge: the page did not answer within %u ms", kBoundMs);
    g_cancellable_cancel(cancellable.get());
    // Kept so that Ready stays false until this late reply lands or ForgetUnanswered drops it.
    unanswered_ = std::move(pending);
    return nullptr;
  }
  return std::move(pending->value);
}

void ScriptChannel::Post(std::string_view body, GVariant* arguments) {
  GVariantPtr ownedArguments = SinkVariant(arguments);
  GObjectPtr<WebKitWebView> view = View();
  if (view == nullptr) return;
  webkit_web_view_call_async_javascript_function(view.get(), body.data(), static_cast<gssize>(body.size()),
                                                 ownedArguments.get(), worldName_.c_str(), kSourceUri, nullptr,
                                                 nullptr, nullptr);
}

}  // namespace vesperin
