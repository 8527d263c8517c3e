/*
 * Wires a frame-load reporter into a user content manager. The constructor connects the message
 * signal, registers the handler in the private script world and adds the script to every frame.
 * The destructor disconnects first, then removes the script and the handler. Each message the
 * script posts arrives in OnMessage, which passes only string payloads on to the stored callback.
 */
#include "browser/frame_load_reporter.h"

#include <utility>

namespace vesperin {
namespace {

constexpr const char* kHandlerName = "frameLoaded";

// Runs at the start of every document of every frame; the top document has its own
// notification. `post` is taken at once: later changes to the page's objects cannot reach it.
constexpr const char* kReporterScript = R"js(
(() => {
  if (window === window.top) return;
  const channel = window.webkit.messageHandlers.frameLoaded;
  const report = () => channel.postMessage(String(window.location.href));
  if (document.readyState === 'complete') report();
  else window.addEventListener('load', report, { once: true });
})();
)js";

}  // namespace

FrameLoadReporter::FrameLoadReporter(WebKitUserContentManager* manager, Callback onFrameLoaded)
    : manager_(static_cast<WebKitUserContentManager*>(g_object_ref(manager))),
      onFrameLoaded_(std::move(onFrameLoaded)) {
  // The detailed signal name limits the connection to messages for this one handler, so messages
  // posted to other handlers on the same manager never reach OnMessage.
  std::string signal = std::string("script-message-received::") + kHandlerName;
  // `this` is the signal's user data, so the connection must end before the object does; the
  // destructor resets it first for that reason.
  connection_.emplace(manager, signal.c_str(), G_CALLBACK(&FrameLoadReporter::OnMessage), this);
  webkit_user_content_manager_register_script_message_handler_in_world(manager, kHandlerName, kPrivateScriptWorld);
  script_.reset(webkit_user_script_new_for_world(kReporterScript, WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                                                 WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, kPrivateScriptWorld,
                                                 nullptr, nullptr));
  webkit_user_content_manager_add_script(manager, script_.get());
}

FrameLoadReporter::~FrameLoadReporter() {
  // Disconnecting before anything else means no message delivered through this connection can
  // reach OnMessage while the rest of the object is being taken apart.
  connection_.reset();
  webkit_user_content_manager_remove_script(manager_.get(), script_.get());
  webkit_user_content_manager_unregister_script_message_handler_in_world(manager_.get(), kHandlerName,
                                                                         kPrivateScriptWorld);
}

void FrameLoadReporter::OnMessage(WebKitUserContentManager*, WebKitJavascriptResult* result, gpointer data) {
  auto* self = static_cast<FrameLoadReporter*>(data);
  JSCValue* value = webkit_javascript_result_get_js_value(result);
  // A payload other than a string is dropped without calling back.
  if (!jsc_value_is_string(value)) return;
  GCharPtr address(jsc_value_to_string(value));
  self->onFrameLoaded_(address.get());
}

}  // namespace vesperin
