#include "browser/browser_windows.h"

namespace vesperin {

BrowserWindows::BrowserWindows(WindowHandle parent) {
  control_ = CreateWindowNode(parent, kBrowserControlClass);
  WindowHandle view = CreateWindowNode(control_, kDocObjectViewClass);
  // The procedure holds the provider, not this object, so a message that arrives while the
  // tree is being torn down finds no dangling pointer.
  document_ = CreateWindowNode(
      view, kDocumentWindowClass,
      [provider = provider_](WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        if (message != RegisterWindowMessageA(kGetObjectMessageName) || !*provider) return 0;
        return static_cast<intptr_t>(LresultFromObject((*provider)()));
      });
}

BrowserWindows::~BrowserWindows() { DestroyWindowNode(control_); }

}  // namespace vesperin
