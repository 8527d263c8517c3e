// One WebKitWebView in an offscreen window for a whole test program, with fixture pages
// loaded from markup and a way to look at the page from its own script world.
#pragma once

#include <webkit2/webkit2.h>

#include <string>
#include <string_view>

namespace vesperin::testing {

class PageHost {
 public:
  // The program's one view, made on first use (GTK must be initialised).
  static PageHost& Instance();

  WebKitWebView* view() const { return view_; }

  // Loads markup as the page at baseUri and waits until it has finished loading;
  // false when it failed or took longer than a few seconds.
  bool Load(std::string_view html, const char* baseUri = "http://127.0.0.1/");
  // Waits until the current load has finished (after a navigation the page started).
  bool WaitForLoad();

  // Runs script in the page's own world and gives the result as JSON text ("" when the
  // script failed or did not answer within a few seconds).
  std::string PageEval(std::string_view script);

  // Lets the main loop run for a while (timers, pending loads).
  static void Spin(unsigned milliseconds);

 private:
  PageHost();
  static void OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer self);
  static gboolean OnLoadFailed(WebKitWebView*, WebKitLoadEvent, gchar*, GError*, gpointer self);

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool loading_ = false;
  bool failed_ = false;
  int replacedLoads_ = 0;  // cancelled loads whose FINISHED is still to come
};

}  // namespace vesperin::testing
