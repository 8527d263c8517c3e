/*
 * Builds the main window's form from GTK widgets at fixed rectangles, giving each control a window
 * node and an accessible name, and forwards user actions to the SpiderEvents handlers. Clicks,
 * keys and resizes are posted through lifeline_ instead of being called at once, so the handlers
 * run from the message queue, and only while handlers_ is set. Control properties are read and
 * written by Control value and dispatched to the edit boxes, group frames, labels, buttons or
 * timers. Close shuts the timers and the browser down, hides the window and posts the quit
 * message. RunWhileBusy runs blocking work on a thread while the GTK loop keeps turning.
 */
#include "app/host/main_window.h"

#include <gdk/gdkkeysyms.h>

#include <thread>

#include "app/host/box_menu.h"
#include "app/host/placement.h"
#include "app/host/visual_style.h"
#include "app/host/window_icon.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

constexpr const char* kTitle = "Vesperin V1.1    制作：Vesperin 开发组";
constexpr uint32_t kRoamTimerId = 1;
constexpr uint32_t kClockTimerId = 2;
// The timers have no widget; ReadControlNumber reports these fixed rectangles as their size.
constexpr Rect kRoamTimerRect{384, 112, 26, 26};
constexpr Rect kClockTimerRect{432, 112, 26, 26};

// The form's names, which the controls also carry as their accessible names.
constexpr std::array<const char*, 14> kControlNames = {
    "分组框1", "编辑框_采集", "时钟1",   "分组框2",     "编辑框_踩空间", "标签1",      "编辑框_地址",
    "按钮_浏览", "按钮_踩空间", "按钮_帮助", "标签2", "时钟2",         "互联网浏览器", "状态条",
};

// The name table is indexed by the Control's value, so the enumerators must stay in the table's
// order of 14 names.
const char* ControlName(Control control) { return kControlNames[static_cast<std::size_t>(control)]; }

bool IsTimer(Control control) { return control == Control::时钟1 || control == Control::时钟2; }

}  // namespace

// The tick callbacks reach the handlers only while handlers_ is set.
MainWindow::MainWindow(const Settings& settings)
    : roamTimer_(kRoamTimerId, [this] { if (handlers_ != nullptr) handlers_->OnRoamTimer(); }),
      clockTimer_(kClockTimerId, [this] { if (handlers_ != nullptr) handlers_->OnClockTimer(); }) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_title(GTK_WINDOW(window_), kTitle);
  gtk_window_set_default_size(GTK_WINDOW(window_), kDefaultWidth, kDefaultHeight);
  gtk_window_set_position(GTK_WINDOW(window_), GTK_WIN_POS_CENTER);
  // The minimum size equals the default size, so the window can grow but never shrinks below its
  // form.
  GdkGeometry smallest{};
  smallest.min_width = kDefaultWidth;
  smallest.min_height = kDefaultHeight;
  gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &smallest, GDK_HINT_MIN_SIZE);
  gtk_style_context_add_class(gtk_widget_get_style_context(window_), kMainWindowStyleClass);
  // GTK takes its own reference to the icon, so the pixbuf is released right after.
  if (GdkPixbuf* icon = NewWindowIcon(64)) {
    gtk_window_set_icon(GTK_WINDOW(window_), icon);
    g_object_unref(icon);
  }
  client_ = NewPlacementArea();
  gtk_container_add(GTK_CONTAINER(window_), client_);
  // The top window node, under parent 0, is the parent of the nodes of the controls outside the
  // group boxes.
  windowNode_ = CreateWindowNode(0, "VesperinMainWindow");
  BuildControls(settings);

  connections_.emplace_back(window_, "key-press-event", G_CALLBACK(&MainWindow::OnKeyPress), this);
  connections_.emplace_back(window_, "delete-event", G_CALLBACK(&MainWindow::OnDelete), this);
  connections_.emplace_back(window_, "realize", G_CALLBACK(&MainWindow::OnRealize), nullptr);
  // size-allocate reports each client allocation; OnClientAllocated posts a resize only when the
  // size changed.
  connections_.emplace_back(client_, "size-allocate", G_CALLBACK(&MainWindow::OnClientAllocated), this, true);
}

MainWindow::~MainWindow() {
  // The order matters. Close runs first. Resetting alive_ makes pending help-open callbacks see
  // the window as gone. Clearing the connections stops callbacks into members about to die. The
  // document provider is emptied before the DOM bridge it captures is destroyed. The browser goes
  // before the window node and the toplevel widget.
  Close();
  alive_.reset();
  connections_.clear();
  browser_->SetDocumentProvider({});
  bridge_.reset();
  browser_.reset();
  DestroyWindowNode(windowNode_);
  gtk_widget_destroy(window_);
}

void MainWindow::BuildControls(const Settings& settings) {
  // Group boxes with their boxes and the roaming timer.
  GtkWidget* group1 = AddGroupBox(Control::分组框1, "采集的空间", {8, 0, 424, 152});
  collectedBox_ = EditBox::NewMultiLine();
  // The controls of a group are placed on the group's area, and their nodes hang under the group
  // box's node, so their positions count from the group's corner.
  AddControl(Control::编辑框_采集, collectedBox_->widget(), group1, slot(Control::分组框1).node, "Edit",
             {8, 16, 408, 128});
  GtkWidget* group2 = AddGroupBox(Control::分组框2, "成功访问的空间", {440, 0, 350, 152});
  visitedBox_ = EditBox::NewMultiLine();
  AddControl(Control::编辑框_踩空间, visitedBox_->widget(), group2, slot(Control::分组框2).node, "Edit",
             {8, 16, 336, 128});

  // Context menus of the lists: save, read, and for the queue the roam's pause.
  AddListMenuEntries(*collectedBox_, GTK_WINDOW(window_),
                     {[this] { return handlers_ != nullptr && handlers_->RoamPaused(); },
                      [this] { Post(&SpiderEvents::OnPauseToggled); }});
  AddListMenuEntries(*visitedBox_, GTK_WINDOW(window_), {});

  // The address row.
  GtkWidget* label1 = gtk_label_new("地址：");
  gtk_label_set_xalign(GTK_LABEL(label1), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label1), 0.0f);
  gtk_style_context_add_class(gtk_widget_get_style_context(label1), kAddressLabelStyleClass);
  AddControl(Control::标签1, label1, client_, windowNode_, "Static", {8, 160, 32, 24});
  addressBox_ = EditBox::NewSingleLine();
  // The start address from the settings is converted to UTF-8 for the entry.
  addressBox_->SetText(ToUtf8(settings.startAddress));
  gtk_style_context_add_class(gtk_widget_get_style_context(addressBox_->widget()), kAddressBoxStyleClass);
  AddControl(Control::编辑框_地址, addressBox_->widget(), client_, windowNode_, "Edit", {40, 154, 320, 28});
  // Return in the address box goes there, as ">>" does.
  connections_.emplace_back(addressBox_->widget(), "activate", G_CALLBACK(&MainWindow::OnAddressActivated), this);
  AddButton(Control::按钮_浏览, ">>", {368, 154, 64, 28}, &SpiderEvents::OnBrowseClicked);
  AddButton(Control::按钮_踩空间, "踩空间", {440, 154, 64, 28}, &SpiderEvents::OnRoamClicked);
  AddButton(Control::按钮_帮助, "使用帮助", {512, 154, 72, 28}, &SpiderEvents::OnHelpClicked);
  GtkWidget* label2 = gtk_label_new("");
  gtk_label_set_xalign(GTK_LABEL(label2), 0.0f);
  gtk_label_set_yalign(GTK_LABEL(label2), 0.0f);
  gtk_style_context_add_class(gtk_widget_get_style_context(label2), kRunClockStyleClass);
  AddControl(Control::标签2, label2, client_, windowNode_, "Static", {600, 157, 144, 24});

  // The browser and the status bar.
  browser_ = std::make_unique<BrowserControl>(
      windowNode_,
      BrowserNotifications{
          [this](const std::string& address) {
            if (handlers_ != nullptr) handlers_->OnPageComplete(FromUtf8(address));
          },
          [this](AutomationObject& slot, bool& cancel) {
            if (handlers_ != nullptr) handlers_->OnNewWindow(slot, cancel);
          },
          [this](const std::string& text) {
            if (handlers_ != nullptr) handlers_->OnStatusText(FromUtf8(text));
          }});
  // The bridge works on the browser's web view. The document provider captures it, which is why
  // the destructor empties the provider first.
  bridge_ = std::make_unique<DomBridge>(browser_->webView());
  browser_->SetDocumentProvider([this] { return MakeDocumentObject(*bridge_); });
  PlaceChild(client_, browser_->widget(), {0, 184, 792, 364});
  // The browser's slot takes the browser's own control window instead of a new node.
  slot(Control::互联网浏览器) = {browser_->widget(), browser_->controlWindow()};
  atk_object_set_name(gtk_widget_get_accessible(browser_->widget()), ControlName(Control::互联网浏览器));
  // The status bar is docked to the bottom, so it follows the window's height.
  AddControl(Control::状态条, statusBar_.widget(), client_, windowNode_, "msctls_statusbar32",
             {0, kDefaultHeight - StatusBar::kHeight, kDefaultWidth, StatusBar::kHeight}, Anchor::DockBottom);

  // 时钟1 waits for the roaming cycle; 时钟2 ticks once a second from now on.
  roamTimer_.SetPeriod(0);
  clockTimer_.SetPeriod(1000);
}

GtkWidget* MainWindow::AddGroupBox(Control control, const char* caption, Rect rect) {
  // The frame is drawn behind the group's controls, which sit on the same area so that their
  // positions count from the group box's corner.
  GtkWidget* area = NewPlacementArea();
  GtkWidget* frame = gtk_frame_new(caption);
  gtk_frame_set_label_align(GTK_FRAME(frame), 0.02f, 0.5f);
  PlaceChild(area, frame, {0, 0, rect.width, rect.height});
  AddControl(control, area, client_, windowNode_, "Button", rect);
  // Index 0 holds 分组框1, and any other control goes to index 1. GroupFrame reads the frames back
  // for caption reads and writes.
  groupFrames_[control == Control::分组框1 ? 0 : 1] = frame;
  return area;
}

// Places the widget and stores it with a new window node under parentNode in the control's slot.
// The accessible name comes from the name table.
void MainWindow::AddControl(Control control, GtkWidget* widget, GtkWidget* parentArea, WindowHandle parentNode,
                            const char* className, Rect rect, Anchor anchor) {
  PlaceChild(parentArea, widget, rect, anchor);
  slot(control) = {widget, CreateWindowNode(parentNode, className)};
  atk_object_set_name(gtk_widget_get_accessible(widget), ControlName(control));
}

// Each clicked handler holds a pointer to its element of buttonBindings_, so that container must
// keep its elements' addresses as it grows.
GtkWidget* MainWindow::AddButton(Control control, const char* caption, Rect rect,
                                 void (SpiderEvents::*handler)()) {
  GtkWidget* button = gtk_button_new_with_label(caption);
  AddControl(control, button, client_, windowNode_, "Button", rect);
  buttonBindings_.push_back({this, handler});
  connections_.emplace_back(button, "clicked", G_CALLBACK(&MainWindow::OnButtonClicked), &buttonBindings_.back());
  return button;
}

// Defers the call to the message queue. The handler runs only if handlers_ is still set when the
// message is dispatched.
void MainWindow::Post(void (SpiderEvents::*handler)()) {
  lifeline_.Post([this, handler] {
    if (handlers_ != nullptr) (handlers_->*handler)();
  });
}

void MainWindow::Show() { gtk_widget_show_all(window_); }

// Once the lifeline has ended, a second call returns at once. The timers and the browser are shut
// down before the window is hidden, and then the quit message ends the loop.
void MainWindow::Close() {
  if (!lifeline_.Alive()) return;
  lifeline_.End();
  roamTimer_.Shutdown();
  clockTimer_.Shutdown();
  browser_->Shutdown();
  gtk_widget_hide(window_);
  PostQuitMessage();
}

// The binding carries both the window and the handler member to post.
void MainWindow::OnButtonClicked(GtkButton*, gpointer binding) {
  auto* clicked = static_cast<ButtonBinding*>(binding);
  clicked->window->Post(clicked->handler);
}

// F9 posts the pause toggle and Escape closes the window. Any other key returns FALSE and goes on
// to the focused widget.
gboolean MainWindow::OnKeyPress(GtkWidget*, GdkEventKey* event, gpointer self) {
  auto* window = static_cast<MainWindow*>(self);
  if (event->keyval == GDK_KEY_F9) {
    window->Post(&SpiderEvents::OnPauseToggled);
    return TRUE;
  }
  if (event->keyval != GDK_KEY_Escape) return FALSE;
  window->Close();
  return TRUE;
}

void MainWindow::OnAddressActivated(GtkEntry*, gpointer self) {
  static_cast<MainWindow*>(self)->Post(&SpiderEvents::OnBrowseClicked);
}

gboolean MainWindow::OnDelete(GtkWidget*, GdkEvent*, gpointer self) {
  static_cast<MainWindow*>(self)->Close();
  return TRUE;  // the window is destroyed after the message loop has ended
}

void MainWindow::OnRealize(GtkWidget* widget, gpointer) {
  GdkWindow* gdkWindow = gtk_widget_get_window(widget);
  // Window managers offer maximising only to windows they may resize; the frame is drawn
  // without resize handles, and the window never gets smaller than its form.
  gdk_window_set_functions(gdkWindow, static_cast<GdkWMFunction>(GDK_FUNC_MOVE | GDK_FUNC_RESIZE | GDK_FUNC_MINIMIZE |
                                                                  GDK_FUNC_MAXIMIZE | GDK_FUNC_CLOSE));
  gdk_window_set_decorations(gdkWindow, static_cast<GdkWMDecoration>(GDK_DECOR_BORDER | GDK_DECOR_TITLE |
                                                                      GDK_DECOR_MENU | GDK_DECOR_MINIMIZE |
                                                                      GDK_DECOR_MAXIMIZE));
}

// OnWindowResized is posted only when the width or the height differs from the last allocation
// seen.
void MainWindow::OnClientAllocated(GtkWidget*, GtkAllocation* allocation, gpointer data) {
  auto* self = static_cast<MainWindow*>(data);
  ClientSize size{allocation->width, allocation->height};
  if (size.width == self->lastClientSize_.width && size.height == self->lastClientSize_.height) return;
  self->lastClientSize_ = size;
  self->Post(&SpiderEvents::OnWindowResized);
}

GtkWidget* MainWindow::ControlWidget(Control control) const { return slot(control).widget; }

// For the edit boxes this is the inner entry or text view; other controls answer with their placed
// widget.
GtkWidget* MainWindow::ControlTextWidget(Control control) const {
  if (EditBox* box = editBox(control)) return box->textWidget();
  return ControlWidget(control);
}

GtkFrame* MainWindow::GroupFrame(Control control) const {
  if (control == Control::分组框1) return GTK_FRAME(groupFrames_[0]);
  if (control == Control::分组框2) return GTK_FRAME(groupFrames_[1]);
  return nullptr;
}

// Any control other than 时钟1 gives the clock timer, so callers pass only the two timers.
HostTimer& MainWindow::timer(Control control) { return control == Control::时钟1 ? roamTimer_ : clockTimer_; }

EditBox* MainWindow::editBox(Control control) const {
  switch (control) {
    case Control::编辑框_采集:
      return collectedBox_.get();
    case Control::编辑框_踩空间:
      return visitedBox_.get();
    case Control::编辑框_地址:
      return addressBox_.get();
    default:
      return nullptr;
  }
}

Text MainWindow::ReadControlText(Control control, Property property) {
  // Only Text and Caption are text properties; any other property reads as empty.
  if (property != Property::Text && property != Property::Caption) return {};
  if (EditBox* box = editBox(control)) return FromUtf8(box->Text());
  GtkWidget* widget = ControlWidget(control);
  // Group frames are checked before labels and buttons because a group's slot widget is its
  // placement area, not the frame.
  if (GtkFrame* frame = GroupFrame(control)) {
    const gchar* label = gtk_frame_get_label(frame);
    // A frame without a label reads as "".
    return FromUtf8(label != nullptr ? label : "");
  }
  if (GTK_IS_LABEL(widget)) return FromUtf8(gtk_label_get_text(GTK_LABEL(widget)));
  if (GTK_IS_BUTTON(widget)) return FromUtf8(gtk_button_get_label(GTK_BUTTON(widget)));
  return {};
}

void MainWindow::WriteControlText(Control control, Property property, TextView value) {
  if (property != Property::Text && property != Property::Caption) return;
  std::string utf8 = ToUtf8(value);
  if (EditBox* box = editBox(control)) return box->SetText(utf8);
  GtkWidget* widget = ControlWidget(control);
  if (GtkFrame* frame = GroupFrame(control)) {
    gtk_frame_set_label(frame, utf8.c_str());
  } else if (GTK_IS_LABEL(widget)) {
    gtk_label_set_text(GTK_LABEL(widget), utf8.c_str());
  } else if (GTK_IS_BUTTON(widget)) {
    gtk_button_set_label(GTK_BUTTON(widget), utf8.c_str());
  }
}

int MainWindow::ReadControlNumber(Control control, Property property) {
  // A timer reports its period, and its width and height from the fixed rectangles; anything else
  // reads 0. Other controls report the width and height of their placed rectangle.
  if (IsTimer(control)) {
    Rect rect = control == Control::时钟1 ? kRoamTimerRect : kClockTimerRect;
    if (property == Property::Period) return timer(control).Period();
    if (property == Property::Width) return rect.width;
    if (property == Property::Height) return rect.height;
    return 0;
  }
  Rect rect = PlacedRect(ControlWidget(control));
  if (property == Property::Width) return rect.width;
  if (property == Property::Height) return rect.height;
  return 0;
}

void MainWindow::WriteControlNumber(Control control, Property property, int value) {
  // Only Period can be written on a timer. For other controls, width or height changes while the
  // position is kept.
  if (IsTimer(control)) {
    if (property == Property::Period) timer(control).SetPeriod(value);
    return;
  }
  GtkWidget* widget = ControlWidget(control);
  Rect rect = PlacedRect(widget);
  // A negative size (the browser's height computed while minimised) is laid out as 0.
  if (property == Property::Width) rect.width = value;
  if (property == Property::Height) rect.height = value;
  SetPlacedRect(widget, rect);
}

ClientSize MainWindow::GetClientSize() {
  // As last laid out; before the first layout, the size the window is going to have.
  if (lastClientSize_.width > 0 || lastClientSize_.height > 0) return lastClientSize_;
  int width = 0;
  int height = 0;
  gtk_window_get_default_size(GTK_WINDOW(window_), &width, &height);
  return {width, height};
}

void MainWindow::AppendEditText(Control control, TextView text) {
  // Controls that are not edit boxes are ignored here, in RemoveLeadingEditText and in
  // TypingInFirstLine.
  if (EditBox* box = editBox(control)) box->Append(ToUtf8(text));
}

void MainWindow::RemoveLeadingEditText(Control control, TextView prefix) {
  if (EditBox* box = editBox(control)) box->RemoveLeading(ToUtf8(prefix));
}

bool MainWindow::TypingInFirstLine(Control control) {
  EditBox* box = editBox(control);
  return box != nullptr && box->TypingInFirstLine();
}

void MainWindow::SetStatusPartText(int part, TextView text) { statusBar_.SetPartText(part, ToUtf8(text)); }

WindowHandle MainWindow::GetControlWindowHandle(Control control) { return slot(control).node; }

void MainWindow::ApplyVisualStyle(int scheme) { vesperin::ApplyVisualStyle(scheme); }

namespace {

// An address that the system could not open, and the window that asked, while it lives.
struct OpenRequest {
  MainWindow* window;
  // alive is a weak copy of alive_, which expires once the destructor resets alive_.
  std::weak_ptr<const char> alive;
  std::string uri;
};

// Where the user finds an address by hand: a local file as its path.
std::string ShownAddress(const std::string& uri) {
  GCharPtr path(g_filename_from_uri(uri.c_str(), nullptr, nullptr));
  return path ? std::string(path.get()) : uri;
}

}  // namespace

void MainWindow::OpenInSystemBrowser(TextView address) {
  std::string uri = ToUtf8(address);
  if (uri.empty()) return;
  // Asynchronous: the program does not wait for the handler to start; when none can open
  // the page, the status bar says where it is.
  auto* request = new OpenRequest{this, alive_, uri};
  g_app_info_launch_default_for_uri_async(uri.c_str(), nullptr, nullptr, &MainWindow::OnHelpOpened, request);
}

void MainWindow::OnHelpOpened(GObject*, GAsyncResult* result, gpointer data) {
  // The request and the error are taken back whether or not the launch worked.
  std::unique_ptr<OpenRequest> request(static_cast<OpenRequest*>(data));
  GError* failure = nullptr;
  const bool opened = g_app_info_launch_default_for_uri_finish(result, &failure) != FALSE;
  GErrorPtr error(failure);
  // The expired check comes before any use of the window pointer. A failure is reported in status
  // part 2 only while the window lives and is not closed.
  if (opened || request->alive.expired() || request->window->Closed()) return;
  request->window->statusBar_.SetPartText(2, "无法打开帮助页面，请在浏览器中打开 " + ShownAddress(request->uri));
}

// These browser calls convert between the program's text and UTF-8 and forward to BrowserControl.
void MainWindow::BrowserNavigate(TextView address) { browser_->Navigate(ToUtf8(address)); }

Text MainWindow::BrowserLocation() { return FromUtf8(browser_->Location()); }

void MainWindow::BrowserTakeNewWindow(AutomationObject& slot) { browser_->TakeNewWindow(slot); }

Text MainWindow::BrowserCookieHeader(TextView address) { return FromUtf8(browser_->CookieHeader(ToUtf8(address))); }

namespace {

// The watch cursor over the window while it is set.
class BusyCursor {
 public:
  explicit BusyCursor(GtkWidget* window) : window_(gtk_widget_get_window(window)) {
    // Before the window is realised there is no GdkWindow, and nothing is set or reset.
    if (window_ == nullptr) return;
    cursor_ = AdoptObject(gdk_cursor_new_from_name(gdk_window_get_display(window_), "wait"));
    gdk_window_set_cursor(window_, cursor_.get());
  }
  ~BusyCursor() {
    // A null cursor gives the window its parent's cursor again.
    if (window_ != nullptr) gdk_window_set_cursor(window_, nullptr);
  }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  GdkWindow* window_;
  GObjectPtr<GdkCursor> cursor_;
};

}  // namespace

bool MainWindow::RunWhileBusy(const BlockingWork& work) {
  // A closed window runs no work and reports false.
  if (Closed()) return false;
  // The toolkit keeps drawing and taking input; the program's messages wait in their queue,
  // so no handler runs until the work is done.
  const std::string status = statusBar_.PartText(2);
  statusBar_.SetPartText(2, "正在采集网页，请稍候……");
  BusyCursor cursor(window_);
  busy_ = true;
  std::atomic<bool> stop{false};
  std::atomic<bool> done{false};
  // Whatever the work throws ends it like a normal return. done is then set and the main context
  // woken, because the loop below blocks in its iteration.
  std::thread worker([&] {
    try {
      work(stop);
    } catch (...) {
    }
    done = true;
    g_main_context_wakeup(nullptr);
  });
  while (!done.load()) {
    // Closing the window during the work raises the shared stop flag, and the loop still waits
    // until the worker is done.
    if (Closed()) stop = true;
    g_main_context_iteration(nullptr, TRUE);
  }
  worker.join();
  busy_ = false;
  if (!Closed()) statusBar_.SetPartText(2, status);
  // Returns false when the stop flag was raised.
  return !stop.load();
}

}  // namespace vesperin
