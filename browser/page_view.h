// A page of its own for an outside program: a browser control in a top-level window that is
// shown or kept off-screen, with the DOM bridge behind its document window. PageAutomation
// binds to it through the window tree, as to any browser control:
//   PageView view({});  view.Load(address, &error);
//   PageAutomation page;  page.AttachWindow(view.controlWindow(), true);
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/window_tree.h"

namespace vesperin {

// Opens the toolkit's display and puts the toolkit behind the message queue; false when no
// display could be opened. Call once, before the first PageView.
bool StartPageToolkit(int* argc, char*** argv);

class PageView {
 public:
  struct Options {
    bool visible = false;  // a window on the screen; otherwise an off-screen one
    int width = 1024;
    int height = 768;
  };
  explicit PageView(Options options);
  ~PageView();
  PageView(const PageView&) = delete;
  PageView& operator=(const PageView&) = delete;

  // Loads an address (a text without scheme is taken as http, an absolute path as a file)
  // and waits for the top document to finish, dispatching the message queue meanwhile.
  // False, with the engine's reason in *error, when it failed or took longer than timeoutMs.
  bool Load(std::string_view utf8Address, std::string* error, unsigned timeoutMs = 30000);
  // Runs the toolkit and the message queue until the view has finished a load that began
  // after the last Load or WaitForLoad (a form submitted, a link clicked), whether or not it
  // finished meanwhile; false as for Load.
  bool WaitForLoad(std::string* error, unsigned timeoutMs = 30000);
  // The browser control's window: the document window lies below it.
  WindowHandle controlWindow() const;
  // The address of the top document ("" before the first load).
  std::string Location() const;

  struct Parts;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace vesperin
