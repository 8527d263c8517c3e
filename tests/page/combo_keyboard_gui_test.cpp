// The keyboard route of combo-box selection, end to end: the Down arrow goes through XTest to
// the X server and from there to the focused list of a page shown in a real top-level window
// (key events reach no off-screen window); the browser moves the selection and runs the
// page's change handler. A program of its own, since it needs the keyboard focus of the display.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <string>

#include "app/host/dom_bridge.h"
#include "app/host/gui_host.h"
#include "automation/late_bound.h"
#include "page/page_automation.h"
#include "page/press_key.h"
#include "platform/keyboard.h"
#include "platform/window_tree.h"
#include "text/text_helpers.h"

// Last: the X headers define macros that other headers' names would meet.
#include <gdk/gdkx.h>

namespace vesperin::testing {
namespace {

constexpr gint64 kGuardMicroseconds = 20 * G_USEC_PER_SEC;  // a bound against a hang, never asserted on

bool RunUntil(const std::function<bool()>& done) {
  const gint64 deadline = g_get_monotonic_time() + kGuardMicroseconds;
  while (!done() && g_get_monotonic_time() < deadline) {
    if (!g_main_context_iteration(nullptr, FALSE)) g_usleep(500);
  }
  return done();
}

constexpr const char* kPage = R"(<!DOCTYPE html><html><head><title></title></head><body>
<select id="multi" multiple><option>m</option></select>
<select id="list" onchange="document.title += 'change:' + this.selectedIndex + ';'"
        onkeydown="document.title += 'key:' + event.key + ';'"
        onkeyup="document.title += 'up:' + event.key + ';'">
  <option>zero</option><option>one</option><option>two</option><option>three</option>
</select>
</body></html>)";

// A browser view in a shown, focused top-level window, reached by the page library through
// the same window tree as the program's browser control.
class KeyboardPage : public ::testing::Test {
 protected:
  void SetUp() override {
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) GTEST_SKIP() << "needs an X display (xvfb-run)";
    InstallXTestKeyboard();

    window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    view_ = WEBKIT_WEB_VIEW(webkit_web_view_new());
    gtk_widget_set_size_request(GTK_WIDGET(view_), 400, 300);
    gtk_container_add(GTK_CONTAINER(window_), GTK_WIDGET(view_));
    g_signal_connect(view_, "load-changed", G_CALLBACK(+[](WebKitWebView*, WebKitLoadEvent event, gpointer done) {
                       if (event == WEBKIT_LOAD_FINISHED) *static_cast<bool*>(done) = true;
                     }),
                     &loaded_);
    gtk_widget_show_all(window_);
    gtk_window_present(GTK_WINDOW(window_));
    bridge_ = std::make_unique<DomBridge>(view_);
    control_ = CreateWindowNode(0, "Shell Embedding");
    WindowHandle docView = CreateWindowNode(control_, "Shell DocObject View");
    CreateWindowNode(docView, "Internet Explorer_Server", [this](WindowHandle, uint32_t message, uintptr_t, intptr_t) {
      if (message != RegisterWindowMessageA("WM_HTML_GETOBJECT")) return intptr_t{0};
      return static_cast<intptr_t>(LresultFromObject(MakeDocumentObject(*bridge_)));
    });

    webkit_web_view_load_html(view_, kPage, "http://127.0.0.1:9/keyboard.html");
    ASSERT_TRUE(RunUntil([&] { return loaded_; }));
    gtk_widget_grab_focus(GTK_WIDGET(view_));
    ASSERT_TRUE(RunUntil([&] { return gtk_window_is_active(GTK_WINDOW(window_)) && gtk_widget_has_focus(GTK_WIDGET(view_)); }));
    ASSERT_TRUE(page_.AttachWindow(control_, true));
  }

  void TearDown() override {
    page_.Destroy();
    if (control_ != 0) DestroyWindowNode(control_);
    bridge_.reset();
    if (window_ != nullptr) gtk_widget_destroy(window_);
  }

  Text Title() { return GetTextProperty(page_.document(), "title"); }
  int32_t SelectedIndex() {
    return TruncateToInteger(
        GetNumberProperty(CallObjectMethod(page_.document(), "getElementById", {"list"}), "selectedIndex"));
  }

  GtkWidget* window_ = nullptr;
  WebKitWebView* view_ = nullptr;
  bool loaded_ = false;
  std::unique_ptr<DomBridge> bridge_;
  WindowHandle control_ = 0;
  PageAutomation page_;
};

TEST_F(KeyboardPage, DownArrowThroughTheDisplayMovesTheSelectionAndRunsTheChangeHandler) {
  // The list before it is a multiple select: no combo box, so "list" is the first.
  ASSERT_EQ(page_.GetComboCount(), 1);
  EXPECT_TRUE(page_.SelectComboItemByIndex(1, 2, true));
  // The write left the option before; the browser's own key handling takes the last step.
  // Once the key is up, no repeat of it can follow.
  ASSERT_TRUE(RunUntil([&] { return Title() == "key:ArrowDown;change:2;up:ArrowDown;"; })) << Title();
  EXPECT_EQ(SelectedIndex(), 2);
  EXPECT_EQ(page_.GetComboSelectedIndex(1), 2);
}

TEST_F(KeyboardPage, FromNothingSelectedTheKeySelectsTheFirstOption) {
  EXPECT_TRUE(page_.SelectComboItemByIndex(1, 0, true));
  ASSERT_TRUE(RunUntil([&] { return Title() == "key:ArrowDown;change:0;up:ArrowDown;"; })) << Title();
  EXPECT_EQ(SelectedIndex(), 0);
}

TEST_F(KeyboardPage, NoComboBoxThereNoKeyPressed) {
  EXPECT_FALSE(page_.SelectComboItemByIndex(2, 1, true));
  EXPECT_TRUE(page_.SelectComboItemByIndex(1, 1, false));  // a written selection: no key, no handler
  ASSERT_TRUE(RunUntil([&] { return SelectedIndex() == 1; }));
  // A key of the test's own into the focused list shows that nothing came before it.
  CallMethod(CallObjectMethod(page_.document(), "getElementById", {"list"}), "focus");
  PressKey(0x25, 1);  // Left, down
  PressKey(0x25, 2);
  ASSERT_TRUE(RunUntil([&] { return !Title().empty() && Title().back() == ';' && FindText(Title(), "up:") > 0; })) << Title();
  EXPECT_EQ(Title().substr(0, 14), "key:ArrowLeft;");
}

}  // namespace
}  // namespace vesperin::testing

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!GTEST_FLAG_GET(list_tests)) gtk_init_check(&argc, &argv);
  return RUN_ALL_TESTS();
}
