// The system message box as a modal GTK dialog without owner window. While it is open the
// rest of the program takes no input, but queued messages are dispatched, as a pump step.
#include <gtk/gtk.h>

#include "app/host/gui_host.h"
#include "platform/message_box.h"
#include "platform/message_queue.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

constexpr uint32_t kButtonsMask = 0x0F;
constexpr uint32_t kIconMask = 0xF0;
constexpr uint32_t MB_OKCANCEL = 0x1;
constexpr uint32_t MB_YESNO = 0x4;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

GtkMessageType MessageType(uint32_t style) {
  switch (style & kIconMask) {
    case 0x10:
      return GTK_MESSAGE_ERROR;
    case 0x20:
      return GTK_MESSAGE_QUESTION;
    case 0x30:
      return GTK_MESSAGE_WARNING;
    case 0x40:
      return GTK_MESSAGE_INFO;
    default:
      return GTK_MESSAGE_OTHER;
  }
}

void AddButtons(GtkDialog* dialog, uint32_t style) {
  switch (style & kButtonsMask) {
    case MB_OKCANCEL:
      gtk_dialog_add_button(dialog, "确定", IDOK);
      gtk_dialog_add_button(dialog, "取消", IDCANCEL);
      break;
    case MB_YESNO:
      gtk_dialog_add_button(dialog, "是", IDYES);
      gtk_dialog_add_button(dialog, "否", IDNO);
      break;
    default:
      gtk_dialog_add_button(dialog, "确定", IDOK);
      break;
  }
}

// The answer when the box is closed without a button: Cancel or No where there is one.
int ClosedAnswer(uint32_t style) {
  switch (style & kButtonsMask) {
    case MB_OKCANCEL:
      return IDCANCEL;
    case MB_YESNO:
      return IDNO;
    default:
      return IDOK;
  }
}

struct Answer {
  bool given = false;
  int button = 0;
};

void OnResponse(GtkDialog*, gint response, gpointer data) {
  auto* answer = static_cast<Answer*>(data);
  answer->given = true;
  answer->button = response;
}

int ShowDialog(TextView text, TextView caption, uint32_t style) {
  std::string utf8Text = ToUtf8(text);
  GtkWidget* dialog =
      gtk_message_dialog_new(nullptr, GTK_DIALOG_MODAL, MessageType(style), GTK_BUTTONS_NONE, "%s", utf8Text.c_str());
  gtk_window_set_title(GTK_WINDOW(dialog), ToUtf8(caption).c_str());
  gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER);
  gtk_window_set_keep_above(GTK_WINDOW(dialog), TRUE);
  AddButtons(GTK_DIALOG(dialog), style);
  Answer answer;
  gulong handler = g_signal_connect(dialog, "response", G_CALLBACK(&OnResponse), &answer);
  gtk_widget_show_all(dialog);
  while (!answer.given) {
    ProcessPendingEvents();
    if (!answer.given) g_main_context_iteration(nullptr, TRUE);
  }
  g_signal_handler_disconnect(dialog, handler);
  gtk_widget_destroy(dialog);
  return answer.button > 0 ? answer.button : ClosedAnswer(style);
}

}  // namespace

void InstallDialogMessageBox() { InstallMessageBox(&ShowDialog); }

}  // namespace vesperin
