// The main window under a real window manager (openbox, started on the test display): it
// maximises and restores, and the browser follows the client width each time.
#include <gtest/gtest.h>
// After gtest: the X headers define None.
#include <X11/Xatom.h>
#include <gdk/gdkx.h>
#include <signal.h>
#include <sys/wait.h>

#include <memory>
#include <string>

#include "app/host/main_window.h"
#include "browser/gobject_owner.h"
#include "app/spider.h"
#include "platform/message_queue.h"
#include "tests/host/host_test_support.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// The window manager as a child process for as long as the object lives.
class WindowManager {
 public:
  WindowManager() {
    gchar* argv[] = {const_cast<gchar*>("openbox"), const_cast<gchar*>("--sm-disable"), nullptr};
    GError* error = nullptr;
    if (!g_spawn_async(nullptr, argv, nullptr, static_cast<GSpawnFlags>(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD),
                       nullptr, nullptr, &pid_, &error)) {
      g_error_free(error);
      pid_ = 0;
    }
  }
  ~WindowManager() {
    if (pid_ == 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    g_spawn_close_pid(pid_);
  }
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  bool started() const { return pid_ != 0; }
  // The manager has taken the screen: it announces itself on the root window (read from the
  // server each time; the toolkit's own answer is cached for seconds).
  static bool Managing() {
    Display* display = GDK_DISPLAY_XDISPLAY(gdk_display_get_default());
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    const int status = XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW, &type,
                                          &format, &count, &after, &data);
    if (data != nullptr) XFree(data);
    return status == Success && count == 1;
  }

 private:
  GPid pid_ = 0;
};

TEST(WindowManagerTest, WindowMaximisesAndRestoresWithTheBrowserFollowing) {
  if (GCharPtr openbox(g_find_program_in_path("openbox")); !openbox) GTEST_SKIP() << "openbox is not installed";
  WindowManager manager;
  ASSERT_TRUE(manager.started());
  // Nothing wakes the toolkit when the manager announces itself: a ticking source looks often.
  const guint ticker = g_timeout_add(20, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  const bool managing = PumpUntil([] { return WindowManager::Managing(); });
  g_source_remove(ticker);
  ASSERT_TRUE(managing);

  ProgramState state;
  InitProgramState(state);
  const Settings settings{"about:blank"_cp, ""_cp, ""_cp};
  {
    MainWindow window(settings);
    Spider spider(window, state, settings);
    window.SetHandlers(&spider);
    window.Show();
    GtkWidget* client = gtk_bin_get_child(GTK_BIN(window.window()));
    GtkWidget* browser = window.ControlWidget(Control::互联网浏览器);
    const auto followed = [&] {
      const int width = gtk_widget_get_allocated_width(client);
      const int height = gtk_widget_get_allocated_height(client);
      return gtk_widget_get_allocated_width(browser) == width &&
             gtk_widget_get_allocated_height(browser) == height - 20 - 152 - 28 - 2;
    };
    const auto maximised = [&] {
      GdkWindow* gdkWindow = gtk_widget_get_window(GTK_WIDGET(window.window()));
      return gdkWindow != nullptr && (gdk_window_get_state(gdkWindow) & GDK_WINDOW_STATE_MAXIMIZED) != 0;
    };
    ASSERT_TRUE(PumpUntil([&] { return gtk_widget_get_mapped(client) && followed(); }));
    const int restoredWidth = gtk_widget_get_allocated_width(client);
    EXPECT_EQ(restoredWidth, 800);

    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      gtk_window_maximize(window.window());
      ASSERT_TRUE(PumpUntil([&] { return maximised() && gtk_widget_get_allocated_width(client) > 800 && followed(); }))
          << gtk_widget_get_allocated_width(client) << " wide, maximised " << maximised();
      gtk_window_unmaximize(window.window());
      ASSERT_TRUE(PumpUntil([&] {
        return !maximised() && gtk_widget_get_allocated_width(client) == restoredWidth && followed();
      })) << gtk_widget_get_allocated_width(client) << " wide";
    }
    window.SetHandlers(nullptr);
    window.Close();
  }
  RunMessageLoop();  // up to the quit message that closing posted
  ReleaseProgramState(state);
}

}  // namespace
}  // namespace vesperin::testing
