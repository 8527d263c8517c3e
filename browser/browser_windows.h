// The browser control's windows in the program's window tree:
//   "Shell Embedding" (the control's own window)
//     "Shell DocObject View"
//       "Internet Explorer_Server" (the document window)
// The document window answers the registered message "WM_HTML_GETOBJECT" with the document
// object of the page shown, handed over as an lresult for ObjectFromLresult.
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

using DocumentProvider = std::function<AutomationObject()>;

class BrowserWindows {
 public:
  explicit BrowserWindows(WindowHandle parent);
  ~BrowserWindows();
  BrowserWindows(const BrowserWindows&) = delete;
  BrowserWindows& operator=(const BrowserWindows&) = delete;

  WindowHandle control() const { return control_; }
  WindowHandle document() const { return document_; }
  // Where the document window gets its document from; without one it answers 0, and no
  // object can be made of that.
  void SetDocumentProvider(DocumentProvider provider) { *provider_ = std::move(provider); }

 private:
  std::shared_ptr<DocumentProvider> provider_ = std::make_shared<DocumentProvider>();
  WindowHandle control_ = 0;
  WindowHandle document_ = 0;
};

}  // namespace vesperin
