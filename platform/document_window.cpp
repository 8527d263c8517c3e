/*
 * Both sides of the document-object exchange: the asking side checks a window's class and sends
 * the registered message, turning the lresult back into an object; the answering side builds the
 * three nested browser-control windows, whose innermost procedure answers from a shared provider.
 */
#include "platform/document_window.h"

#include <cstring>

namespace vesperin {

bool IsDocumentWindow(WindowHandle window) {
  char className[255] = {};
  GetClassNameA(window, className, static_cast<int>(sizeof className));
  return std::strcmp(className, kDocumentWindowClass) == 0;
}

bool RequestDocumentObject(WindowHandle documentWindow, AutomationObject& document) {
  uintptr_t result = 0;
  // A window that does not answer in time, or is hung, leaves result at 0 and the
  // conversion fails.
  SendMessageTimeoutA(documentWindow, RegisterWindowMessageA(kGetObjectMessageName), 0, 0, SMTO_ABORTIFHUNG,
                      kGetObjectTimeoutMs, &result);
  return ObjectFromLresult(result, IID_IHTMLDocument, 0, document) == 0;
}

DocumentWindows::DocumentWindows(WindowHandle parent, DocumentProvider provider) {
  *provider_ = std::move(provider);
  control_ = CreateWindowNode(parent, kBrowserControlClass);
  WindowHandle view = CreateWindowNode(control_, kDocObjectViewClass);
  document_ = CreateWindowNode(
      view, kDocumentWindowClass,
      [provider = provider_](WindowHandle, uint32_t message, uintptr_t, intptr_t) -> intptr_t {
        // Reads the provider through the shared pointer, so a provider set later with
        // SetDocumentProvider is the one used.
        if (message != RegisterWindowMessageA(kGetObjectMessageName) || !*provider) return 0;
        return static_cast<intptr_t>(LresultFromObject((*provider)()));
      });
}

// Destroying the control window takes the view and document windows with it.
DocumentWindows::~DocumentWindows() { DestroyWindowNode(control_); }

}  // namespace vesperin
