// The main window read from its live widgets: places, sizes, texts, fonts, borders, the
// window tree, the resize rule, and the host operations on the controls.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "browser/gobject_owner.h"
#include "app/host/host_timer.h"
#include "app/host/main_window.h"
#include "app/host/visual_style.h"
#include "app/spider.h"
#include "automation/late_bound.h"
#include "platform/message_queue.h"
#include "tests/host/host_test_support.h"
#include "tests/host/synthetic_keys.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// A loopback port that nothing listens on (and that the engine does not refuse outright).
int UnusedPort() {
  const int probe = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  close(probe);
  return ntohs(address.sin_port);
}

class MainWindowTest : public ::testing::Test {
 protected:
  MainWindowTest() {
    InitProgramState(state_);
    window_.SetHandlers(&handlers_);
  }
  ~MainWindowTest() override {
    window_.SetHandlers(nullptr);
    windowOwner_.reset();
    RunMessageLoop();  // up to the quit message that closing the window posted
    ReleaseProgramState(state_);
  }

  void ShowAndSettle() {
    window_.Show();
    ASSERT_TRUE(PumpUntil([&] { return log_->Count("resized") > 0; }));
  }

  // The widget's place relative to its parent widget, as laid out now.
  static Rect LiveRect(GtkWidget* widget) {
    int x = 0;
    int y = 0;
    gtk_widget_translate_coordinates(widget, gtk_widget_get_parent(widget), 0, 0, &x, &y);
    return {x, y, gtk_widget_get_allocated_width(widget), gtk_widget_get_allocated_height(widget)};
  }

  GtkWidget* client() const { return gtk_bin_get_child(GTK_BIN(window_.window())); }

  Settings settings_{"http://127.0.0.1:1/space/1"_cp, "file:///help.html"_cp, "http://127.0.0.1:1"_cp};
  ProgramState state_;
  std::unique_ptr<MainWindow> windowOwner_ = std::make_unique<MainWindow>(settings_);
  MainWindow& window_ = *windowOwner_;
  std::shared_ptr<EventLog> log_ = std::make_shared<EventLog>();
  RecordingHandlers handlers_{log_};
};

struct ControlCase {
  Control control;
  Control parent;  // 状态条 stands for the window itself here
  Rect rect;
  const char* text;
  const char* formName;
  const char* className;
};

constexpr Control kWindow = Control::状态条;

const ControlCase kControls[] = {
    {Control::分组框1, kWindow, {8, 0, 424, 152}, "采集的空间", "分组框1", "Button"},
    {Control::编辑框_采集, Control::分组框1, {8, 16, 408, 128}, "", "编辑框_采集", "Edit"},
    {Control::分组框2, kWindow, {440, 0, 350, 152}, "成功访问的空间", "分组框2", "Button"},
    {Control::编辑框_踩空间, Control::分组框2, {8, 16, 336, 128}, "", "编辑框_踩空间", "Edit"},
    {Control::标签1, kWindow, {8, 160, 32, 24}, "地址：", "标签1", "Static"},
    {Control::编辑框_地址, kWindow, {40, 154, 320, 28}, "http://127.0.0.1:1/space/1", "编辑框_地址", "Edit"},
    {Control::按钮_浏览, kWindow, {368, 154, 64, 28}, ">>", "按钮_浏览", "Button"},
    {Control::按钮_踩空间, kWindow, {440, 154, 64, 28}, "踩空间", "按钮_踩空间", "Button"},
    {Control::按钮_帮助, kWindow, {512, 154, 72, 28}, "使用帮助", "按钮_帮助", "Button"},
    {Control::标签2, kWindow, {600, 157, 144, 24}, "", "标签2", "Static"},
};

TEST_F(MainWindowTest, ControlsSitAtTheirPlacesWithTheirTextsAndNames) {
  ShowAndSettle();
  for (const auto& c : kControls) {
    SCOPED_TRACE(c.formName);
    GtkWidget* widget = window_.ControlWidget(c.control);
    ASSERT_NE(widget, nullptr);
    GtkWidget* parent = c.parent == kWindow ? client() : window_.ControlWidget(c.parent);
    EXPECT_EQ(gtk_widget_get_parent(widget), parent);
    EXPECT_EQ(LiveRect(widget), c.rect);
    EXPECT_EQ(ToUtf8(window_.ReadControlText(c.control, Property::Text)), c.text);
    EXPECT_STREQ(atk_object_get_name(gtk_widget_get_accessible(widget)), c.formName);
    EXPECT_EQ(window_.ReadControlNumber(c.control, Property::Width), c.rect.width);
    EXPECT_EQ(window_.ReadControlNumber(c.control, Property::Height), c.rect.height);
    // The same parent in the window tree, and the control's window class.
    WindowHandle node = window_.GetControlWindowHandle(c.control);
    WindowHandle parentNode =
        c.parent == kWindow ? window_.windowHandle() : window_.GetControlWindowHandle(c.parent);
    bool found = false;
    for (WindowHandle w = FindWindowExA(parentNode, 0, nullptr, nullptr); w != 0;
         w = FindWindowExA(parentNode, w, nullptr, nullptr)) {
      found = found || w == node;
    }
    EXPECT_TRUE(found);
    char className[255];
    ASSERT_GT(GetClassNameA(node, className, sizeof className), 0);
    EXPECT_STREQ(className, c.className);
  }
}

TEST_F(MainWindowTest, WindowHasItsTitleSizeCentreIconAndTimers) {
  ShowAndSettle();
  EXPECT_STREQ(gtk_window_get_title(window_.window()), "Vesperin V1.1    制作：Vesperin 开发组");
  int width = 0;
  int height = 0;
  gtk_window_get_size(window_.window(), &width, &height);
  EXPECT_EQ(width, 800);
  EXPECT_EQ(height, 600);
  // No window manager draws a frame under the test display: the client area is the window.
  EXPECT_EQ(window_.GetClientSize().width, 800);
  EXPECT_EQ(window_.GetClientSize().height, 600);
  GdkRectangle screen;
  gdk_monitor_get_geometry(gdk_display_get_primary_monitor(gdk_display_get_default()), &screen);
  int x = 0;
  int y = 0;
  gtk_window_get_position(window_.window(), &x, &y);
  if (screen.width >= 800 && screen.height >= 600) {
    EXPECT_EQ(x, screen.x + (screen.width - 800) / 2);
    EXPECT_EQ(y, screen.y + (screen.height - 600) / 2);
  }
  EXPECT_NE(gtk_window_get_icon(window_.window()), nullptr);
  EXPECT_EQ(window_.ReadControlNumber(Control::时钟1, Property::Period), 0);
  EXPECT_FALSE(window_.timer(Control::时钟1).Running());
  EXPECT_EQ(window_.ReadControlNumber(Control::时钟2, Property::Period), 1000);
  EXPECT_TRUE(window_.timer(Control::时钟2).Running());
  EXPECT_EQ(window_.GetControlWindowHandle(Control::时钟1), 0u);
  EXPECT_EQ(window_.ControlWidget(Control::时钟2), nullptr);
}

TEST_F(MainWindowTest, BoxesWrapAndScrollAndControlsHaveSunkenBorders) {
  for (Control box : {Control::编辑框_采集, Control::编辑框_踩空间}) {
    GtkWidget* scroller = window_.ControlWidget(box);
    GtkPolicyType horizontal;
    GtkPolicyType vertical;
    gtk_scrolled_window_get_policy(GTK_SCROLLED_WINDOW(scroller), &horizontal, &vertical);
    EXPECT_EQ(horizontal, GTK_POLICY_NEVER);
    EXPECT_EQ(vertical, GTK_POLICY_ALWAYS);
    EXPECT_EQ(gtk_scrolled_window_get_shadow_type(GTK_SCROLLED_WINDOW(scroller)), GTK_SHADOW_IN);
    GtkWidget* view = window_.ControlTextWidget(box);
    EXPECT_NE(gtk_text_view_get_wrap_mode(GTK_TEXT_VIEW(view)), GTK_WRAP_NONE);
    EXPECT_TRUE(gtk_text_view_get_editable(GTK_TEXT_VIEW(view)));
  }
  GtkWidget* address = window_.ControlWidget(Control::编辑框_地址);
  EXPECT_TRUE(gtk_entry_get_has_frame(GTK_ENTRY(address)));
  EXPECT_EQ(gtk_frame_get_shadow_type(GTK_FRAME(window_.ControlWidget(Control::互联网浏览器))), GTK_SHADOW_IN);
}

// The face and pixel height a widget's style asks for, and the face the system finds for it.
struct FontFacts {
  std::string requested;
  int pixelHeight = 0;
  std::string resolved;
  bool coversChinese = false;
};

FontFacts FontOf(GtkWidget* widget) {
  FontFacts facts;
  PangoFontDescription* description = nullptr;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  gtk_style_context_get(style, gtk_style_context_get_state(style), "font", &description, nullptr);
  facts.requested = pango_font_description_get_family(description);
  // Sizes in points at the screen's resolution (96 dots per inch unless set).
  double size = static_cast<double>(pango_font_description_get_size(description)) / PANGO_SCALE;
  if (!pango_font_description_get_size_is_absolute(description)) {
    double dpi = gdk_screen_get_resolution(gtk_widget_get_screen(widget));
    size = size * (dpi > 0 ? dpi : 96.0) / 72.0;
  }
  facts.pixelHeight = static_cast<int>(size + 0.5);
  PangoFont* font = pango_context_load_font(gtk_widget_get_pango_context(widget), description);
  if (font != nullptr) {
    PangoFontDescription* loaded = pango_font_describe(font);
    facts.resolved = pango_font_description_get_family(loaded);
    facts.coversChinese = pango_font_has_char(font, 0x5B8B);  // 宋
    pango_font_description_free(loaded);
    g_object_unref(font);
  }
  pango_font_description_free(description);
  return facts;
}

TEST_F(MainWindowTest, AddressBoxAndLabelUseSongTiThroughAnInstalledChineseFont) {
  ShowAndSettle();
  struct {
    Control control;
    int pixelHeight;
  } cases[] = {{Control::编辑框_地址, 16}, {Control::标签1, 12}, {Control::编辑框_采集, 12}};
  for (const auto& c : cases) {
    FontFacts facts = FontOf(window_.ControlTextWidget(c.control));
    EXPECT_EQ(facts.requested.rfind("宋体", 0), 0u) << facts.requested;
    EXPECT_EQ(facts.pixelHeight, c.pixelHeight);
    EXPECT_FALSE(facts.resolved.empty());
    EXPECT_TRUE(facts.coversChinese) << facts.resolved;
  }
}

TEST_F(MainWindowTest, StatusBarHasThreePartsEndingAt150And300) {
  ShowAndSettle();
  StatusBar& bar = window_.statusBar();
  EXPECT_EQ(LiveRect(bar.widget()), (Rect{0, 580, 800, 20}));
  EXPECT_EQ(window_.ReadControlNumber(Control::状态条, Property::Height), 20);
  EXPECT_EQ(LiveRect(bar.PartWidget(0)), (Rect{0, 0, 150, 20}));
  EXPECT_EQ(LiveRect(bar.PartWidget(1)), (Rect{150, 0, 150, 20}));
  EXPECT_EQ(LiveRect(bar.PartWidget(2)), (Rect{300, 0, 500, 20}));
  EXPECT_EQ(bar.PartWidget(3), nullptr);
  window_.SetStatusPartText(2, "完成"_cp);
  window_.SetStatusPartText(3, "outside"_cp);
  window_.SetStatusPartText(-1, "outside"_cp);
  EXPECT_EQ(bar.PartText(0), "");
  EXPECT_EQ(bar.PartText(1), "");
  EXPECT_EQ(bar.PartText(2), "完成");
}

// What a window manager does on maximise and restore: the window takes the work area, then
// its own size again. Without one under the test display, the test does it itself.
TEST_F(MainWindowTest, BrowserFollowsTheClientSizeAfterMaximiseAndRestore) {
  Spider spider(window_, state_, settings_);
  handlers_.onResized = [&] { spider.OnWindowResized(); };
  ShowAndSettle();
  GdkRectangle area;
  gdk_monitor_get_workarea(gdk_display_get_primary_monitor(gdk_display_get_default()), &area);
  const int maxWidth = std::max(area.width, 900);
  const int maxHeight = std::max(area.height, 700);
  GtkWidget* browser = window_.ControlWidget(Control::互联网浏览器);
  GtkWidget* help = window_.ControlWidget(Control::按钮_帮助);
  for (auto [width, height] : {std::pair{800, 600}, std::pair{maxWidth, maxHeight}, std::pair{800, 600}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    gtk_window_resize(window_.window(), width, height);
    ASSERT_TRUE(PumpUntil([&] {
      Rect r = LiveRect(browser);
      return r.width == width && r.height == height - 20 - 152 - 28 - 2;
    }));
    EXPECT_EQ(LiveRect(browser), (Rect{0, 184, width, height - 202}));
    EXPECT_EQ(LiveRect(window_.statusBar().widget()), (Rect{0, height - 20, width, 20}));
    EXPECT_EQ(LiveRect(help), (Rect{512, 154, 72, 28}));  // nothing else moves
  }
}

TEST_F(MainWindowTest, AppendKeepsTheCaretAndSelectionAndScrollsTheEndIntoView) {
  ShowAndSettle();
  EditBox* box = window_.editBox(Control::编辑框_采集);
  window_.WriteControlText(Control::编辑框_采集, Property::Text, "第一行\r\n第二行"_cp);
  // The user has selected "一行" backwards: the caret at its start, the bound at its end.
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box->textWidget()));
  GtkTextIter caret;
  GtkTextIter bound;
  gtk_text_buffer_get_iter_at_offset(buffer, &caret, 1);
  gtk_text_buffer_get_iter_at_offset(buffer, &bound, 3);
  gtk_text_buffer_select_range(buffer, &caret, &bound);
  Text expected = "第一行\r\n第二行"_cp;
  for (int i = 0; i < 60; ++i) {
    Text line = "http://127.0.0.1:1/space/"_cp + std::to_string(i) + "\r\n";
    window_.AppendEditText(Control::编辑框_采集, line);
    expected += line;
  }
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text), expected);
  EXPECT_EQ(box->CaretOffset(), 1);
  gtk_text_buffer_get_selection_bounds(buffer, &caret, &bound);
  EXPECT_EQ(gtk_text_iter_get_offset(&caret), 1);
  EXPECT_EQ(gtk_text_iter_get_offset(&bound), 3);
  GtkAdjustment* scroll = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(box->textWidget()));
  // Once laid out, the text is taller than the box, and the box shows its end.
  ASSERT_TRUE(PumpUntil([&] {
    double page = gtk_adjustment_get_page_size(scroll);
    double upper = gtk_adjustment_get_upper(scroll);
    return upper > page && gtk_adjustment_get_value(scroll) + page >= upper - 1;
  }, 3000)) << gtk_adjustment_get_value(scroll) << " " << gtk_adjustment_get_page_size(scroll) << " " << gtk_adjustment_get_upper(scroll);

  // A caret at the end stays before what is appended, so the user's typing is not split.
  window_.WriteControlText(Control::编辑框_地址, Property::Text, "abc"_cp);
  gtk_editable_set_position(GTK_EDITABLE(window_.ControlTextWidget(Control::编辑框_地址)), -1);
  window_.AppendEditText(Control::编辑框_地址, "地址"_cp);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_地址, Property::Text), "abc地址"_cp);
  EXPECT_EQ(window_.editBox(Control::编辑框_地址)->CaretOffset(), 3);
}

// The box that follows its end is at its end whenever its text grows taller, not some time
// after: a scroll that takes its time is restarted by every append of a busy box.
TEST_F(MainWindowTest, AFollowingBoxIsAtItsEndEachTimeItsTextGrows) {
  ShowAndSettle();
  EditBox* box = window_.editBox(Control::编辑框_采集);
  GtkAdjustment* scroll = gtk_scrollable_get_vadjustment(GTK_SCROLLABLE(box->textWidget()));
  struct Seen {
    int grown = 0;
    int behind = 0;
  } seen;
  const gulong watch = g_signal_connect_after(scroll, "changed", G_CALLBACK(+[](GtkAdjustment* a, gpointer data) {
    auto* s = static_cast<Seen*>(data);
    if (gtk_adjustment_get_upper(a) <= gtk_adjustment_get_page_size(a)) return;
    ++s->grown;
    if (gtk_adjustment_get_value(a) + gtk_adjustment_get_page_size(a) < gtk_adjustment_get_upper(a) - 1) ++s->behind;
  }), &seen);
  for (int i = 0; i < 60; ++i) {
    window_.AppendEditText(Control::编辑框_采集, "http://127.0.0.1:1/space/"_cp + std::to_string(i) + "\r\n");
  }
  EXPECT_TRUE(PumpUntil([&] { return seen.grown > 0 && !gtk_events_pending(); }));
  g_signal_handler_disconnect(scroll, watch);
  EXPECT_EQ(seen.behind, 0) << "of " << seen.grown;
}

TEST_F(MainWindowTest, RemovingTheFirstLineKeepsTheCaretAndSelectionOnTheirText) {
  EditBox* box = window_.editBox(Control::编辑框_采集);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box->textWidget()));
  window_.WriteControlText(Control::编辑框_采集, Property::Text, "第一\r\n第二行\r\n第三\r\n"_cp);
  GtkTextIter caret;
  GtkTextIter bound;
  gtk_text_buffer_get_iter_at_offset(buffer, &caret, 6);  // "第二行|"
  gtk_text_buffer_get_iter_at_offset(buffer, &bound, 5);
  gtk_text_buffer_select_range(buffer, &caret, &bound);
  window_.RemoveLeadingEditText(Control::编辑框_采集, "第一\r\n"_cp);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text), "第二行\r\n第三\r\n"_cp);
  gtk_text_buffer_get_selection_bounds(buffer, &bound, &caret);
  EXPECT_EQ(box->CaretOffset(), 2);
  EXPECT_EQ(gtk_text_iter_get_offset(&bound), 1);
  // A prefix that is no longer there removes nothing.
  window_.RemoveLeadingEditText(Control::编辑框_采集, "第一\r\n"_cp);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text), "第二行\r\n第三\r\n"_cp);
}

// A page that cannot be opened: the status text says so and stays so, and the page shown in
// its place speaks the program's language.
TEST_F(MainWindowTest, AFailedLoadIsReportedAsFailedWithAnErrorPageInChinese) {
  ShowAndSettle();
  const std::string address = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/space/1";
  window_.BrowserNavigate(FromUtf8(address));
  WebKitWebView* view = window_.browser().webView();
  const auto title = [&] {
    const gchar* text = webkit_web_view_get_title(view);
    return std::string(text != nullptr ? text : "");
  };
  ASSERT_TRUE(PumpUntil([&] { return title() == "无法打开网页" && !webkit_web_view_is_loading(view); })) << title();
  ASSERT_TRUE(PumpUntil([&] { return log_->Completed(address); }));
  PumpFor(300);  // whatever the error page's own load would report has come by now
  const auto failed = std::find(log_->statusTexts.begin(), log_->statusTexts.end(), "无法打开网页 " + address);
  ASSERT_NE(failed, log_->statusTexts.end());
  // Nothing of the error page's own load follows. The browser may still clear its status text
  // when what is under the pointer changes: the tests share one display, and another test's
  // window can move the pointer over this one at any time.
  for (auto later = failed + 1; later != log_->statusTexts.end(); ++later) EXPECT_EQ(*later, "");
  EXPECT_NE(EvaluateScript(view, "document.body.innerText").find("请检查地址"), std::string::npos);
  EXPECT_EQ(EvaluateScript(view, "document.documentElement.lang"), "zh-CN");
}

// The run clock up to 99 hours and the status texts of the program, with counts up to seven
// digits, are shown whole in their places.
TEST_F(MainWindowTest, RunClockAndStatusTextsFitTheirPlaces) {
  ShowAndSettle();
  GtkWidget* clock = window_.ControlWidget(Control::标签2);
  window_.WriteControlText(Control::标签2, Property::Caption, "已运行：99小时59分钟59秒"_cp);
  int minimum = 0;
  int natural = 0;
  gtk_widget_get_preferred_width(clock, &minimum, &natural);
  EXPECT_LE(natural, 144) << "the run clock needs " << natural << " pixels";
  struct Case {
    int part;
    const char* text;
  };
  for (const Case& c : {Case{0, "已经采集了9999999个地址"}, Case{1, "已经访问了9999999个空间"},
                        Case{2, "正在采集网页，请稍候……"}, Case{2, "已暂停：按 F9 继续"}}) {
    SCOPED_TRACE(c.text);
    window_.SetStatusPartText(c.part, FromUtf8(c.text));
    GtkWidget* label = gtk_bin_get_child(GTK_BIN(window_.statusBar().PartWidget(c.part)));
    // The part's label gets the same width whatever it shows; the text needs no more.
    gtk_widget_get_preferred_width(label, &minimum, &natural);
    EXPECT_LE(natural, gtk_widget_get_allocated_width(label));
  }
}

// Where nothing can open the help page, the status bar says where it is.
TEST_F(MainWindowTest, HelpThatCannotBeOpenedSaysWhereThePageIs) {
  ShowAndSettle();
  const Settings settings{""_cp, "file:///nowhere/vesperin/help.html"_cp, ""_cp};
  Spider spider(window_, state_, settings);
  spider.OnHelpClicked();
  ASSERT_TRUE(PumpUntil([&] { return !window_.statusBar().PartText(2).empty(); }));
  EXPECT_EQ(window_.statusBar().PartText(2), "无法打开帮助页面，请在浏览器中打开 /nowhere/vesperin/help.html");
  EXPECT_EQ(log_->Count("help"), 0);  // said by the host, not through a handler
}

// Keys of the window: Return in the address box browses as ">>" does; F9 anywhere pauses or
// resumes the roam; Return elsewhere is the box's own.
TEST_F(MainWindowTest, ReturnInTheAddressBoxBrowsesAndF9TogglesThePause) {
  ShowAndSettle();
  gtk_widget_grab_focus(window_.ControlTextWidget(Control::编辑框_地址));
  SendKey(window_.window(), GDK_KEY_Return);
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("browse") == 1; }));
  gtk_widget_grab_focus(window_.ControlTextWidget(Control::编辑框_采集));
  SendKey(window_.window(), GDK_KEY_Return);
  SendKey(window_.window(), GDK_KEY_F9);
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("pause") == 1; }));
  EXPECT_EQ(log_->Count("browse"), 1);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text), "\r\n"_cp);
}

// The lists' context menus: save, read (added at the end, the caret kept), and for the queue
// the pause, whose entry follows the roam's state.
TEST_F(MainWindowTest, ListMenusSaveReadAndPause) {
  ShowAndSettle();
  const auto menuLabels = [&](Control box) {
    GtkWidget* menu = gtk_menu_new();
    g_object_ref_sink(menu);
    g_signal_emit_by_name(window_.ControlTextWidget(box), "populate-popup", menu);
    std::vector<std::string> labels;
    GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
    for (GList* item = items; item != nullptr; item = item->next) {
      if (GTK_IS_SEPARATOR_MENU_ITEM(item->data)) continue;
      const gchar* label = gtk_menu_item_get_label(GTK_MENU_ITEM(item->data));
      labels.emplace_back(label != nullptr ? label : "");
      if (labels.back() == "暂停漫游（F9）") gtk_menu_item_activate(GTK_MENU_ITEM(item->data));
      if (labels.back() == "从文件读取列表（加在末尾）…") gtk_menu_item_activate(GTK_MENU_ITEM(item->data));
    }
    g_list_free(items);
    gtk_widget_destroy(menu);
    g_object_unref(menu);
    return labels;
  };
  const auto has = [](const std::vector<std::string>& labels, const char* label) {
    return std::find(labels.begin(), labels.end(), label) != labels.end();
  };
  const auto fileDialog = [] {
    GtkWidget* found = nullptr;
    GList* windows = gtk_window_list_toplevels();
    for (GList* w = windows; w != nullptr; w = w->next) {
      if (GTK_IS_FILE_CHOOSER_DIALOG(w->data) && gtk_widget_get_visible(GTK_WIDGET(w->data))) found = GTK_WIDGET(w->data);
    }
    g_list_free(windows);
    return found;
  };

  // A list file in GB18030, read into the queue through the menu's dialog.
  gchar* folder = g_dir_make_tmp("vesperin-menu-XXXXXX", nullptr);
  ASSERT_NE(folder, nullptr);
  const std::string path = std::string(folder) + "/queue.txt";
  ASSERT_TRUE(g_file_set_contents(path.c_str(), "http://a/1\n\xBF\xD5\xBC\xE4", -1, nullptr));
  window_.WriteControlText(Control::编辑框_采集, Property::Text, "http://waiting/1"_cp);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(window_.ControlTextWidget(Control::编辑框_采集)));
  GtkTextIter start;
  gtk_text_buffer_get_start_iter(buffer, &start);
  gtk_text_buffer_place_cursor(buffer, &start);

  const std::vector<std::string> queue = menuLabels(Control::编辑框_采集);
  EXPECT_TRUE(has(queue, "保存列表到文件…"));
  EXPECT_TRUE(has(queue, "从文件读取列表（加在末尾）…"));
  EXPECT_TRUE(has(queue, "暂停漫游（F9）"));
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("pause") == 1 && fileDialog() != nullptr; }));
  GtkWidget* dialog = fileDialog();
  ASSERT_TRUE(gtk_file_chooser_set_filename(GTK_FILE_CHOOSER(dialog), path.c_str()));
  ASSERT_TRUE(PumpUntil([&] {
    GCharPtr chosen(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    return chosen && path == chosen.get();
  }));
  gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text), "http://waiting/1\r\nhttp://a/1\r\n空间\r\n"_cp);
  EXPECT_EQ(window_.editBox(Control::编辑框_采集)->CaretOffset(), 0);
  EXPECT_EQ(fileDialog(), nullptr);

  const std::vector<std::string> visited = menuLabels(Control::编辑框_踩空间);
  EXPECT_TRUE(has(visited, "保存列表到文件…"));
  EXPECT_FALSE(has(visited, "暂停漫游（F9）"));
  if (GtkWidget* other = fileDialog()) gtk_widget_destroy(other);
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
  g_free(folder);
}

// The queue's first line counts as being typed from the user's key in it until Return, a move
// of the caret to another line, or the focus going elsewhere; lines the program removes above
// the user's line bring it up.
TEST_F(MainWindowTest, TypingInTheFirstLineIsToldFromTheProgramsEdits) {
  ShowAndSettle();
  GtkWidget* view = window_.ControlTextWidget(Control::编辑框_采集);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(view));
  window_.WriteControlText(Control::编辑框_采集, Property::Text, "http://a/1\r\nhttp://a/2\r\n"_cp);
  gtk_widget_grab_focus(view);
  GtkTextIter at;
  gtk_text_buffer_get_start_iter(buffer, &at);
  gtk_text_buffer_place_cursor(buffer, &at);
  EXPECT_FALSE(window_.TypingInFirstLine(Control::编辑框_采集));  // the caret alone is no typing
  SendKey(window_.window(), GDK_KEY_Q);
  EXPECT_TRUE(window_.TypingInFirstLine(Control::编辑框_采集));
  window_.AppendEditText(Control::编辑框_采集, "http://found/1\r\n"_cp);  // the program's edits change nothing
  EXPECT_TRUE(window_.TypingInFirstLine(Control::编辑框_采集));
  SendKey(window_.window(), GDK_KEY_Return);
  EXPECT_FALSE(window_.TypingInFirstLine(Control::编辑框_采集));  // the line is done; the caret is on line 2
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text),
            "Q\r\nhttp://a/1\r\nhttp://a/2\r\nhttp://found/1\r\n"_cp);

  SendKey(window_.window(), GDK_KEY_W);  // typing on line 2, which the step below brings up
  EXPECT_FALSE(window_.TypingInFirstLine(Control::编辑框_采集));
  window_.RemoveLeadingEditText(Control::编辑框_采集, "Q\r\n"_cp);
  EXPECT_TRUE(window_.TypingInFirstLine(Control::编辑框_采集));
  gtk_widget_grab_focus(window_.ControlTextWidget(Control::编辑框_地址));
  EXPECT_FALSE(window_.TypingInFirstLine(Control::编辑框_采集));
  gtk_widget_grab_focus(view);
  EXPECT_TRUE(window_.TypingInFirstLine(Control::编辑框_采集));  // back at the half-typed line
  gtk_text_buffer_get_end_iter(buffer, &at);
  gtk_text_buffer_place_cursor(buffer, &at);
  EXPECT_FALSE(window_.TypingInFirstLine(Control::编辑框_采集));
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_采集, Property::Text),
            "Whttp://a/1\r\nhttp://a/2\r\nhttp://found/1\r\n"_cp);
}

TEST_F(MainWindowTest, TypedLineBreaksBecomeCrLfWhileWrittenTextStaysAsItIs) {
  EditBox* box = window_.editBox(Control::编辑框_踩空间);
  GtkTextBuffer* buffer = gtk_text_view_get_buffer(GTK_TEXT_VIEW(box->textWidget()));
  window_.WriteControlText(Control::编辑框_踩空间, Property::Text, "a\nb\r"_cp);  // the program's own text
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_踩空间, Property::Text), "a\nb\r"_cp);
  GtkTextIter end;
  gtk_text_buffer_get_end_iter(buffer, &end);
  gtk_text_buffer_place_cursor(buffer, &end);
  // The user presses Enter after the trailing CR, then pastes two Unix lines.
  gtk_text_buffer_insert_interactive_at_cursor(buffer, "\n", -1, TRUE);
  gtk_text_buffer_insert_interactive_at_cursor(buffer, "x\ny\n", -1, TRUE);
  EXPECT_EQ(window_.ReadControlText(Control::编辑框_踩空间, Property::Text), "a\nb\r\nx\r\ny\r\n"_cp);
}

TEST_F(MainWindowTest, CaptionsAndSizesCanBeWritten) {
  ShowAndSettle();
  window_.WriteControlText(Control::标签2, Property::Caption, "已运行：0小时0分钟1秒"_cp);
  EXPECT_EQ(window_.ReadControlText(Control::标签2, Property::Caption), "已运行：0小时0分钟1秒"_cp);
  EXPECT_STREQ(gtk_label_get_text(GTK_LABEL(window_.ControlWidget(Control::标签2))), "已运行：0小时0分钟1秒");
  window_.WriteControlText(Control::分组框1, Property::Caption, "别的"_cp);
  EXPECT_EQ(window_.ReadControlText(Control::分组框1, Property::Caption), "别的"_cp);
  window_.WriteControlNumber(Control::互联网浏览器, Property::Height, -40);  // minimised
  EXPECT_EQ(window_.ReadControlNumber(Control::互联网浏览器, Property::Height), 0);
  window_.WriteControlNumber(Control::互联网浏览器, Property::Height, 300);
  ASSERT_TRUE(PumpUntil([&] { return LiveRect(window_.ControlWidget(Control::互联网浏览器)).height == 300; }));
}

TEST_F(MainWindowTest, ClicksAndTimerTicksArriveThroughTheQueue) {
  ShowAndSettle();
  gtk_button_clicked(GTK_BUTTON(window_.ControlWidget(Control::按钮_浏览)));
  gtk_button_clicked(GTK_BUTTON(window_.ControlWidget(Control::按钮_踩空间)));
  gtk_button_clicked(GTK_BUTTON(window_.ControlWidget(Control::按钮_帮助)));
  EXPECT_EQ(log_->Count("browse"), 0);  // posted, not yet dispatched
  EXPECT_TRUE(GetInputState());
  ProcessPendingEvents();
  EXPECT_EQ(log_->Count("browse"), 1);
  EXPECT_EQ(log_->Count("roam"), 1);
  EXPECT_EQ(log_->Count("help"), 1);
  window_.WriteControlNumber(Control::时钟1, Property::Period, 20);
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("roam-timer") >= 2; }));
  window_.WriteControlNumber(Control::时钟1, Property::Period, 0);
  EXPECT_FALSE(window_.timer(Control::时钟1).Running());
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("clock-timer") >= 1; }));
}

TEST_F(MainWindowTest, BrowserWindowHoldsTheDocumentWindowTwoLevelsDown) {
  WindowHandle browser = window_.GetControlWindowHandle(Control::互联网浏览器);
  char className[255];
  ASSERT_GT(GetClassNameA(browser, className, sizeof className), 0);
  EXPECT_STREQ(className, "Shell Embedding");
  // Not a direct child: below "Shell DocObject View".
  EXPECT_EQ(FindWindowExA(browser, 0, "Internet Explorer_Server", nullptr), 0u);
  WindowHandle view = FindWindowExA(browser, 0, nullptr, nullptr);
  GetClassNameA(view, className, sizeof className);
  EXPECT_STREQ(className, "Shell DocObject View");
  WindowHandle document = FindWindowExA(view, 0, nullptr, nullptr);
  GetClassNameA(document, className, sizeof className);
  EXPECT_STREQ(className, "Internet Explorer_Server");
  EXPECT_NE(std::strcmp(className, "internet explorer_server"), 0);
  EXPECT_EQ(document, window_.browser().documentWindow());

  // The main window's children in the order of the form.
  std::vector<std::string> classes;
  for (WindowHandle w = FindWindowExA(window_.windowHandle(), 0, nullptr, nullptr); w != 0;
       w = FindWindowExA(window_.windowHandle(), w, nullptr, nullptr)) {
    GetClassNameA(w, className, sizeof className);
    classes.emplace_back(className);
  }
  EXPECT_EQ(classes, (std::vector<std::string>{"Button", "Button", "Static", "Edit", "Button", "Button", "Button",
                                               "Static", "Shell Embedding", "msctls_statusbar32"}));
}

TEST_F(MainWindowTest, DocumentWindowHandsOutTheDocumentOfThePageShown) {
  ShowAndSettle();
  webkit_web_view_load_html(window_.browser().webView(), "<title>Fixture 页</title><p>x</p>", "http://127.0.0.1:1/");
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("complete") > 0; }));
  WindowHandle document = window_.browser().documentWindow();
  uintptr_t answer = 0;
  EXPECT_NE(SendMessageTimeoutA(document, RegisterWindowMessageA("WM_HTML_GETOBJECT"), 0, 0, SMTO_ABORTIFHUNG,
                                1000, &answer),
            0);
  AutomationObject object;
  ASSERT_EQ(ObjectFromLresult(answer, IID_IHTMLDocument, 0, object), 0);
  EXPECT_EQ(GetTextProperty(object, "title"), "Fixture 页"_cp);
  // Other messages get no object.
  answer = 7;
  SendMessageTimeoutA(document, RegisterWindowMessageA("WM_SOMETHING_ELSE"), 0, 0, SMTO_ABORTIFHUNG, 1000, &answer);
  EXPECT_EQ(answer, 0u);
}

// The browser's own drawing, as it would go to the screen, at a point of the page area.
struct Pixel {
  int red = 0, green = 0, blue = 0, alpha = 0;
  bool operator==(const Pixel&) const = default;
};

Pixel DrawnPixel(GtkWidget* widget, int x, int y) {
  using Surface = std::unique_ptr<cairo_surface_t, decltype(&cairo_surface_destroy)>;
  using Context = std::unique_ptr<cairo_t, decltype(&cairo_destroy)>;
  Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, gtk_widget_get_allocated_width(widget),
                                             gtk_widget_get_allocated_height(widget)),
                  &cairo_surface_destroy);
  gtk_widget_draw(widget, Context(cairo_create(surface.get()), &cairo_destroy).get());
  cairo_surface_flush(surface.get());
  const unsigned char* row = cairo_image_surface_get_data(surface.get()) + y * cairo_image_surface_get_stride(surface.get());
  const unsigned char* bgra = row + x * 4;  // premultiplied, blue first in memory
  return {bgra[2], bgra[1], bgra[0], bgra[3]};
}

// The clock's caption, lines added to the boxes and status texts lay the whole window out
// again, once a second and more while roaming. The browser keeps its allocation through
// that: a web view that is given another size, even for a moment, throws its drawn frame
// away and shows nothing (or black, without compositing) until the page has drawn again.
TEST_F(MainWindowTest, BrowserKeepsItsPlaceAndItsPageThroughRelayouts) {
  ShowAndSettle();
  GtkWidget* browser = window_.ControlWidget(Control::互联网浏览器);
  GtkWidget* view = GTK_WIDGET(window_.browser().webView());
  webkit_web_view_load_html(window_.browser().webView(),
                            "<body style='margin:0;background:rgb(0,128,255)'><p>x</p></body>", "http://127.0.0.1:1/");
  ASSERT_TRUE(PumpUntil([&] { return log_->Count("complete") > 0; }));
  const Pixel blue{0, 128, 255, 255};
  ASSERT_TRUE(PumpUntil([&] { return DrawnPixel(view, 400, 300) == blue; }));

  AllocationLog clientLog;
  AllocationLog browserLog;
  AllocationLog viewLog;
  SignalConnection clientAllocated(client(), "size-allocate", G_CALLBACK(&AllocationLog::Record), &clientLog);
  SignalConnection browserAllocated(browser, "size-allocate", G_CALLBACK(&AllocationLog::Record), &browserLog);
  SignalConnection viewAllocated(view, "size-allocate", G_CALLBACK(&AllocationLog::Record), &viewLog);
  for (int second = 1; second <= 5; ++second) {
    SCOPED_TRACE(second);
    window_.WriteControlText(Control::标签2, Property::Caption,
                             "已运行：0小时0分钟"_cp + std::to_string(second) + "秒"_cp);
    window_.AppendEditText(Control::编辑框_踩空间, "http://127.0.0.1:1/space/"_cp + std::to_string(second) + "\r\n");
    window_.SetStatusPartText(1, "已经访问了"_cp + std::to_string(second) + "个空间"_cp);
    ASSERT_TRUE(PumpUntil([&] { return clientLog.rects.size() >= static_cast<std::size_t>(second); }));
    EXPECT_EQ(DrawnPixel(view, 400, 300), blue);
  }
  for (const Rect& rect : browserLog.rects) EXPECT_EQ(rect, (Rect{0, 184, 792, 364}));
  // Inside the sunken border.
  for (const Rect& rect : viewLog.rects) EXPECT_EQ(rect, (Rect{1, 185, 790, 362}));
}

GdkRGBA BackgroundOf(GtkWidget* widget) {
  GdkRGBA* colour = nullptr;
  GtkStyleContext* style = gtk_widget_get_style_context(widget);
  gtk_style_context_get(style, gtk_style_context_get_state(style), "background-color", &colour, nullptr);
  GdkRGBA copy = *colour;
  gdk_rgba_free(colour);
  return copy;
}

TEST_F(MainWindowTest, VisualSchemesRestyleEveryWindowAndZeroRemovesThem) {
  GtkWidget* window = GTK_WIDGET(window_.window());
  window_.ApplyVisualStyle(0);
  const GdkRGBA plain = BackgroundOf(window);
  std::vector<GdkRGBA> looks;
  for (int scheme : {1, 2, 3}) {
    window_.ApplyVisualStyle(scheme);
    EXPECT_EQ(CurrentVisualStyle(), scheme);
    looks.push_back(BackgroundOf(window));
    EXPECT_FALSE(gdk_rgba_equal(&looks.back(), &plain));
  }
  EXPECT_FALSE(gdk_rgba_equal(&looks[0], &looks[1]));
  EXPECT_FALSE(gdk_rgba_equal(&looks[1], &looks[2]));
  // A window made later is drawn in the scheme too.
  GtkWidget* later = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_style_context_add_class(gtk_widget_get_style_context(later), kMainWindowStyleClass);
  GdkRGBA laterLook = BackgroundOf(later);
  EXPECT_TRUE(gdk_rgba_equal(&laterLook, &looks[2]));
  window_.ApplyVisualStyle(9);  // no such scheme: nothing changes
  EXPECT_EQ(CurrentVisualStyle(), 3);
  window_.ApplyVisualStyle(0);
  GdkRGBA again = BackgroundOf(window);
  EXPECT_TRUE(gdk_rgba_equal(&again, &plain));
  gtk_widget_destroy(later);
}

}  // namespace
}  // namespace vesperin::testing
