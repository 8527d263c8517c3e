// The host's message box (a modal dialog that keeps dispatching queued messages) and its
// keyboard (key events through XTest to the focused widget).
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include "platform/keyboard.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "tests/host/host_test_support.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// Walks every toplevel window and returns the last visible message dialog it meets, or nullptr
// when none is up; only the list is freed, not the windows in it.
GtkWidget* OpenMessageDialog() {
  GList* toplevels = gtk_window_list_toplevels();
  GtkWidget* found = nullptr;
  for (GList* item = toplevels; item != nullptr; item = item->next) {
    if (GTK_IS_MESSAGE_DIALOG(item->data) && gtk_widget_get_visible(GTK_WIDGET(item->data))) {
      found = GTK_WIDGET(item->data);
    }
  }
  g_list_free(toplevels);
  return found;
}

// What the timer notes about the open dialog. Each default is the opposite of what the test
// expects, so a timer that never gets as far as noting the dialog fails every check.
struct DialogSeen {
  std::string title;
  std::string text;
  GtkMessageType type = GTK_MESSAGE_OTHER;
  bool modal = false;
  bool hasOwner = true;
  bool messageRanWhileOpen = false;
};

TEST(MessageBox, IsAModalDialogWithoutOwnerThatKeepsTheQueueGoing) {
  struct Watch {
    DialogSeen seen;
    bool queuedRan = false;
    bool queuedPosted = false;
  } watch;
  // Once the dialog is up: posts a message, waits for it to run, notes the dialog, presses OK.
  g_timeout_add(20, [](gpointer data) -> gboolean {
    auto* w = static_cast<Watch*>(data);
    GtkWidget* dialog = OpenMessageDialog();
    // The timer fires every 20 ms while ShowMessageBox runs its own loop, so it keeps polling
    // until the dialog has appeared.
    if (dialog == nullptr) return G_SOURCE_CONTINUE;
    // The message is posted only once, then polled for until it has run. This shows that the
    // dialog's loop dispatches queued messages while it is open.
    if (!w->queuedPosted) {
      w->queuedPosted = true;
      PostMessageToQueue([w] { w->queuedRan = true; });
    }
    if (!w->queuedRan) return G_SOURCE_CONTINUE;
    DialogSeen& seen = w->seen;
    seen.title = gtk_window_get_title(GTK_WINDOW(dialog));
    gchar* text = nullptr;
    // The text comes back as a copy, which is why it is freed right after it is copied.
    g_object_get(dialog, "text", &text, "message-type", &seen.type, nullptr);
    seen.text = text != nullptr ? text : "";
    g_free(text);
    seen.modal = gtk_window_get_modal(GTK_WINDOW(dialog));
    seen.hasOwner = gtk_window_get_transient_for(GTK_WINDOW(dialog)) != nullptr;
    seen.messageRanWhileOpen = true;
    // The response code 1 becomes ShowMessageBox's return value, which is checked below.
    gtk_dialog_response(GTK_DIALOG(dialog), 1);
    return G_SOURCE_REMOVE;
  }, &watch);
  // Blocks until the timer answers the dialog, so every field of watch is filled in before the
  // checks run.
  int answer = ShowMessageBox("共有链接数目：3 个！你输入的索引超出范围！"_cp, "★提醒你！"_cp, MB_OK | MB_ICONERROR);
  EXPECT_EQ(answer, 1);
  EXPECT_TRUE(watch.seen.messageRanWhileOpen);
  EXPECT_EQ(watch.seen.title, "★提醒你！");
  EXPECT_EQ(watch.seen.text, "共有链接数目：3 个！你输入的索引超出范围！");
  EXPECT_EQ(watch.seen.type, GTK_MESSAGE_ERROR);
  EXPECT_TRUE(watch.seen.modal);
  EXPECT_FALSE(watch.seen.hasOwner);
  EXPECT_EQ(OpenMessageDialog(), nullptr);  // gone after the answer
}

// Closing the window sends the delete-event response, which the box reports as 1, the same as OK.
TEST(MessageBox, ClosingTheEmptyBoxCountsAsOk) {
  g_timeout_add(20, [](gpointer) -> gboolean {
    GtkWidget* dialog = OpenMessageDialog();
    if (dialog == nullptr) return G_SOURCE_CONTINUE;
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_DELETE_EVENT);
    return G_SOURCE_REMOVE;
  }, nullptr);
  EXPECT_EQ(ShowMessageBox(""_cp, ""_cp, MB_OK), 1);
}

TEST(Keyboard, KeyEventsReachTheFocusedWidget) {
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  GtkWidget* entry = gtk_entry_new();
  gtk_container_add(GTK_CONTAINER(window), entry);
  gtk_widget_show_all(window);
  gtk_window_present(GTK_WINDOW(window));
  gtk_widget_grab_focus(entry);
  // XTest events go to whichever window has the focus, so the keys are sent only once the entry is
  // focused and its window is active.
  ASSERT_TRUE(PumpUntil([&] { return gtk_widget_has_focus(entry) && gtk_window_is_active(GTK_WINDOW(window)); }));
  for (uint8_t key : {uint8_t{'V'}, uint8_t{'K'}, uint8_t{'7'}}) {
    // Upper-case codes with no Shift pressed type lower-case letters, hence "vk7".
    keybd_event(key, 0, 0, 0);
    keybd_event(key, 0, KEYEVENTF_KEYUP, 0);
  }
  EXPECT_TRUE(PumpUntil([&] { return std::string(gtk_entry_get_text(GTK_ENTRY(entry))) == "vk7"; }))
      << gtk_entry_get_text(GTK_ENTRY(entry));
  keybd_event(0xFF, 0, 0, 0);  // a key without a symbol sends nothing
  gtk_widget_destroy(window);
}

}  // namespace
}  // namespace vesperin::testing
