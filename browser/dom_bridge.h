// The DOM bridge: the document shown in a WebKitWebView, and everything reached from
// it, as late-bound automation objects (automation/dispatch.h).
//
// Every read, write and call is one round trip to the page, run in the bridge's own
// isolated script world, which page scripts can neither see nor change. A round trip
// waits at most 1000 ms; a page that does not answer (an endless script) makes the
// call fail with empty values, and further calls fail at once until the page answers
// or navigates. Values live in a table in the page; releasing the last handle frees
// the entry. After the main frame navigates, older handles read empty and their calls
// do nothing; handles that outlive the bridge or the view read empty too.
//
// Members resolve without regard to letter case ("ID" finds id, "innertext" finds
// innerText), the exact name first. A read of a method calls it (with or without
// arguments), a call of a property reads it, and a property read with arguments
// indexes the collection it yields. Writes go to existing members only: a missing
// member, a read-only property and a method fail. Results: texts (in the code page),
// numbers (32-bit integers when whole, else reals), booleans, empty (null, undefined,
// failure), or a new handle for any object or function. Event handlers that the page's
// own scripts or markup set (onclick and the like) belong to the page's world and read
// empty here; FireEvent still runs them.
//
// Members that the document model of the automation library expects and a current
// engine lacks, supplied in the bridge's world (invisible to the page):
//
// | member                  | on                       | behaviour                                              |
// |-------------------------|--------------------------|--------------------------------------------------------|
// | FireEvent(name[, h])    | elements, documents,     | fires event name (a leading "on" dropped) as a plain   |
// |                         | windows                  | cancelable Event, bubbling except focus/blur/load and  |
// |                         |                          | the like: page listeners and handlers run, no default  |
// |                         |                          | action (a check box keeps its state, a link does not   |
// |                         |                          | navigate); true unless a handler cancelled it          |
// | createPopup()           | windows                  | a pop-up object, not yet shown                         |
// | document.body           | pop-ups                  | the element that holds the pop-up's content (styled    |
// |                         |                          | and filled by the caller; kept from page style sheets) |
// | show(x, y, w, h[, a])   | pop-ups                  | shows it at x, y (CSS pixels, from the view's top left |
// |                         |                          | corner, or from element a's when given), w by h; a     |
// |                         |                          | mouse press elsewhere in the page hides it             |
// | hide(), isOpen          | pop-ups                  | hides it; whether it is shown                          |
// | selection               | documents                | the selection: type, createRange(), empty()            |
// | createRange()           | selections               | a text range over the current selection                |
// | htmlText, text (Text)   | text ranges              | the selection as markup, as plain text ("" without     |
// |                         |                          | one); writing text replaces the selection              |
// | pasteHTML(markup)       | text ranges              | replaces the selection by the markup (its scripts do   |
// |                         |                          | not run); nothing without a selection                  |
// | execScript(code[, l])   | windows                  | runs code at global scope in the page's own world when |
// |                         |                          | l is omitted, "JScript" or "JavaScript" (any case);    |
// |                         |                          | "VBScript" and other languages run nothing             |
// | navigate(url)           | windows                  | the window goes to url                                 |
// | parentWindow            | documents                | the document's window                                  |
// | frames                  | documents                | the frame windows in document order: length, item(i)   |
// |                         |                          | or item(name); read with an index, that frame          |
// | item(i), item(name)     | windows                  | the i-th frame window, or the one of that name         |
// | name, id (ID),          | windows                  | the frame's name; the id of its frame element; its     |
// | frameElement            |                          | FRAME or IFRAME element (also for frames of another    |
// |                         |                          | origin, found from the parent document)                |
// | all                     | documents, elements      | every element below (document.all for a document)      |
// | tags(tag)               | all collections          | the elements of that tag below the collection's root   |
// | item(), item(name)      | collections              | no index: the first item; a text that is no number:    |
// |                         |                          | namedItem; a negative index: empty                     |
// | url                     | elements                 | the address of the element's document                  |
// | outerText               | elements                 | (only where the engine has none) innerText; writing    |
// |                         |                          | replaces the element by the text                       |
#pragma once

#include <memory>

#include "browser/bridge_gobject.h"
#include "automation/automation_object.h"

namespace vesperin {

class BridgeSession;

class DomBridge {
 public:
  // The view must outlive the bridge's use; if it goes first, every call fails.
  explicit DomBridge(WebKitWebView* view);
  ~DomBridge();
  DomBridge(const DomBridge&) = delete;
  DomBridge& operator=(const DomBridge&) = delete;

  // The document shown now, as a new handle; empty when the page does not answer.
  AutomationObject Document();

  // Entries this bridge holds in the page's table; -1 when the page does not answer.
  int TableSize();

 private:
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer session);

  std::shared_ptr<BridgeSession> session_;
  SignalConnection loadChanged_;
};

// The live document of the bridge's view (the factory the browser control uses).
AutomationObject MakeDocumentObject(DomBridge& bridge);

}  // namespace vesperin
