// The document-window protocol, the one meeting point of the page library and the browser
// control in the window tree. A browser control puts three windows there:
//   "Shell Embedding" (the control's own window)
//     "Shell DocObject View"
//       "Internet Explorer_Server" (the document window)
// The document window answers the registered message "WM_HTML_GETOBJECT" with the document
// object of the page shown, handed over as an lresult that ObjectFromLresult turns back into
// the object. Both sides of that exchange live here.
#pragma once

#include <functional>
#include <memory>

#include "automation/automation_object.h"
#include "platform/window_tree.h"

namespace vesperin {

inline constexpr const char* kBrowserControlClass = "Shell Embedding";
inline constexpr const char* kDocObjectViewClass = "Shell DocObject View";
inline constexpr const char* kDocumentWindowClass = "Internet Explorer_Server";
inline constexpr const char* kGetObjectMessageName = "WM_HTML_GETOBJECT";
// How long the asking side waits for the document window's answer.
inline constexpr uint32_t kGetObjectTimeoutMs = 1000;

// The class name read into a 255-character buffer and compared exactly (letter case counts).
bool IsDocumentWindow(WindowHandle window);

// The asking side: sends "WM_HTML_GETOBJECT" to a document window and converts the answer.
// A window that does not answer in time, is hung or has no document gives false and leaves
// `document` as it was.
bool RequestDocumentObject(WindowHandle documentWindow, AutomationObject& document);

// The answering side: where the document window gets its document from. Without a provider
// it answers 0, and no object can be made of that.
using DocumentProvider = std::function<AutomationObject()>;

// The three windows of a browser control, below `parent`, destroyed with this object.
class DocumentWindows {
 public:
  explicit DocumentWindows(WindowHandle parent, DocumentProvider provider = {});
  ~DocumentWindows();
  DocumentWindows(const DocumentWindows&) = delete;
  DocumentWindows& operator=(const DocumentWindows&) = delete;

  WindowHandle control() const { return control_; }
  WindowHandle document() const { return document_; }
  void SetDocumentProvider(DocumentProvider provider) { *provider_ = std::move(provider); }

 private:
  // The window procedure holds the provider, not this object, so a message that arrives while
  // the tree is being torn down finds no dangling pointer.
  std::shared_ptr<DocumentProvider> provider_ = std::make_shared<DocumentProvider>();
  WindowHandle control_ = 0;
  WindowHandle document_ = 0;
};

}  // namespace vesperin
