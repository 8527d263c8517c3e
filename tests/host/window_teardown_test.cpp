// The main window closed and destroyed while its boxes are still scrolling to lines just
// written: the toolkit reports no warning or critical on the way.
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <string>
#include <vector>

#include "app/host/main_window.h"
#include "tests/host/host_test_support.h"

namespace vesperin {
namespace {

// Every warning and critical of any domain, while it lives (fatal ones still end the program).
class ToolkitComplaints {
 public:
  ToolkitComplaints() { previous_ = g_log_set_default_handler(&Record, this); }
  ~ToolkitComplaints() { g_log_set_default_handler(previous_, nullptr); }
  const std::vector<std::string>& messages() const { return messages_; }

 private:
  static void Record(const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer self) {
    if ((level & (G_LOG_LEVEL_WARNING | G_LOG_LEVEL_CRITICAL)) == 0) return;
    static_cast<ToolkitComplaints*>(self)->messages_.push_back(std::string(domain ? domain : "") + ": " + message);
  }
  GLogFunc previous_ = nullptr;
  std::vector<std::string> messages_;
};

TEST(WindowTeardown, ClosedWhileTheBoxesScrollToNewLines) {
  ToolkitComplaints complaints;
  const Settings settings{"about:blank", "", ""};
  // The scroll animation's progress at the moment of closing varies; several rounds, each
  // closing a little later, meet it at different points.
  for (int round = 0; round < 6; ++round) {
    MainWindow window(settings);
    window.Show();
    ASSERT_TRUE(testing::PumpUntil([&] { return gtk_widget_get_mapped(GTK_WIDGET(window.window())); }));
    for (int line = 0; line < 300; ++line) {
      window.AppendEditText(Control::编辑框_采集, "http://127.0.0.1/space/" + std::to_string(line) + "\r\n");
      window.AppendEditText(Control::编辑框_踩空间, "http://127.0.0.1/space/" + std::to_string(line) + "\r\n");
    }
    testing::PumpFor(round * 20);
    window.Close();
  }
  testing::PumpFor(50);
  EXPECT_TRUE(complaints.messages().empty()) << complaints.messages().front();
}

}  // namespace
}  // namespace vesperin
