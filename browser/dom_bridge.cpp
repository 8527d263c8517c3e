#include "browser/dom_bridge.h"

#include "browser/bridge_session.h"

namespace vesperin {

DomBridge::DomBridge(WebKitWebView* view)
    : session_(std::make_shared<BridgeSession>(view)),
      loadChanged_(view, "load-changed", reinterpret_cast<GCallback>(&DomBridge::OnLoadChanged), session_.get()) {}

DomBridge::~DomBridge() {
  loadChanged_.Disconnect();
  session_->Close();
}

void DomBridge::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer session) {
  if (event == WEBKIT_LOAD_COMMITTED) static_cast<BridgeSession*>(session)->OnNavigation();
}

// The calls below wait for the page while the main loop runs; a handler that destroys
// the bridge meanwhile must not take the session from under them.
AutomationObject DomBridge::Document() {
  const std::shared_ptr<BridgeSession> session = session_;
  std::optional<Variant> document = session->OpenDocument();
  const AutomationObject* object = document ? document->As<AutomationObject>() : nullptr;
  return object != nullptr ? *object : AutomationObject();
}

int DomBridge::TableSize() {
  const std::shared_ptr<BridgeSession> session = session_;
  std::optional<int32_t> size = session->TableSize();
  return size ? *size : -1;
}

AutomationObject MakeDocumentObject(DomBridge& bridge) { return bridge.Document(); }

}  // namespace vesperin
