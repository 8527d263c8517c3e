// One real browser view for a whole test program: fixture pages are loaded into it, and the
// page library reaches it as the program does, through the browser control's window tree
// (its document window answers "WM_HTML_GETOBJECT" with the DOM bridge's live document).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "automation/automation_object.h"
#include "platform/window_tree.h"

namespace vesperin::testing {

// An RGB colour read from the view, 0xRRGGBB.
using Rgb = uint32_t;

class TestBrowser {
 public:
  // The browser of this program; nullptr when no display could be opened.
  static TestBrowser* Get();

  // Shows markup (UTF-8) as a page at the fixture address; false when it did not finish loading.
  bool Load(std::string_view html);
  // Waits for the navigation that the page has started to finish.
  bool WaitForLoad();
  // The browser control's window: the document window lies below it.
  WindowHandle control() const;
  // The document shown now, straight from the bridge (for a test's own checks).
  AutomationObject Document();
  // Script dialogs (alert, confirm, prompt) the page has opened so far.
  int scriptDialogs() const;
  // The colour the view shows at a point of the page, from a snapshot.
  std::optional<Rgb> PixelAt(int x, int y);
  // Runs the toolkit until done() holds or a generous bound passes.
  bool RunUntil(const std::function<bool()>& done);

  static constexpr const char* kFixtureAddress = "http://127.0.0.1:9/fixture.html";

  struct Parts;
  explicit TestBrowser(std::unique_ptr<Parts> parts);
  ~TestBrowser();
  TestBrowser(const TestBrowser&) = delete;
  TestBrowser& operator=(const TestBrowser&) = delete;

 private:
  std::unique_ptr<Parts> parts_;
};

}  // namespace vesperin::testing
