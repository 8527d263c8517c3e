/*
 * Adds save, load and pause entries to a list box's right-click menu and runs the file dialogs
 * behind them. Each GTK signal gets a heap object (an action, a menu binding or a dialog request)
 * that the connection's destroy notifier deletes when the connection goes away. The dialogs do not
 * block: the response handler does the file work, shows any failure in a message dialog, and then
 * destroys the dialog.
 */
#include "app/host/box_menu.h"

#include <memory>
#include <string>
#include <utility>

#include "app/host/gobject_owner.h"
#include "app/host/list_file.h"

namespace vesperin {
namespace {

using Action = std::function<void()>;

// The action is moved to the heap and handed to the signal, so each menu item owns its own copy;
// the destroy notifier deletes it when the item and its connection are destroyed.
void AppendItem(GtkMenuShell* menu, const char* label, Action action) {
  GtkWidget* item = gtk_menu_item_new_with_label(label);
  g_signal_connect_data(
      item, "activate", G_CALLBACK(+[](GtkMenuItem*, gpointer held) { (*static_cast<Action*>(held))(); }),
      new Action(std::move(action)), +[](gpointer held, GClosure*) { delete static_cast<Action*>(held); },
      GConnectFlags{});
  gtk_menu_shell_append(menu, item);
}

// The populate-popup connection owns this and deletes it when the connection goes away; box and
// parent must outlive the box's text widget.
struct MenuBinding {
  EditBox* box;
  GtkWindow* parent;
  PauseEntry pause;
};

// populate-popup runs each time the menu opens, so the entries and the pause label reflect the
// state at that moment; only a GtkMenu popup gets the entries.
void OnPopulatePopup(GtkTextView*, GtkWidget* popup, gpointer data) {
  if (!GTK_IS_MENU(popup)) return;
  auto* binding = static_cast<MenuBinding*>(data);
  GtkMenuShell* menu = GTK_MENU_SHELL(popup);
  gtk_menu_shell_append(menu, gtk_separator_menu_item_new());
  AppendItem(menu, "保存列表到文件…", [binding] { ShowSaveListDialog(*binding->box, binding->parent); });
  AppendItem(menu, "从文件读取列表（加在末尾）…", [binding] { ShowLoadListDialog(*binding->box, binding->parent); });
  // Only a box given a paused function gets the third entry; its label is read from paused() as
  // the menu opens, and activating it runs toggle.
  if (binding->pause.paused) {
    AppendItem(menu, binding->pause.paused() ? "继续漫游（F9）" : "暂停漫游（F9）", binding->pause.toggle);
  }
  gtk_widget_show_all(popup);
}

// The texts go through "%s", so a percent sign in a path or reason is shown as written; any
// response destroys the dialog.
void ShowFailure(GtkWindow* parent, const std::string& what, const std::string& reason) {
  GtkWidget* message = gtk_message_dialog_new(parent, GTK_DIALOG_DESTROY_WITH_PARENT, GTK_MESSAGE_ERROR,
                                              GTK_BUTTONS_CLOSE, "%s", what.c_str());
  gtk_message_dialog_format_secondary_text(GTK_MESSAGE_DIALOG(message), "%s", reason.c_str());
  g_signal_connect(message, "response", G_CALLBACK(gtk_widget_destroy), nullptr);
  gtk_widget_show(message);
}

struct DialogRequest {
  EditBox* box;
  GtkWindow* parent;
  bool save;
};

void OnDialogResponse(GtkDialog* dialog, gint response, gpointer data) {
  const auto* request = static_cast<DialogRequest*>(data);
  if (response == GTK_RESPONSE_ACCEPT) {
    GCharPtr path(gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog)));
    // This is the reason shown when the chooser gives no file name; the save and load calls
    // receive it so that they can fill in their own.
    std::string error = "没有选择文件";
    const bool done = path && (request->save ? SaveListFile(path.get(), request->box->Text(), error)
                                             : AppendListFile(*request->box, path.get(), error));
    if (!done) ShowFailure(request->parent, request->save ? "无法保存列表" : "无法读取列表", error);
  }
  // Every response, including cancel and close, destroys the dialog; that also drops the handler
  // and frees its DialogRequest.
  gtk_widget_destroy(GTK_WIDGET(dialog));
}

void ShowListDialog(EditBox& box, GtkWindow* parent, bool save) {
  GtkWidget* dialog = gtk_file_chooser_dialog_new(
      save ? "保存列表" : "读取列表", parent, save ? GTK_FILE_CHOOSER_ACTION_SAVE : GTK_FILE_CHOOSER_ACTION_OPEN,
      "取消", GTK_RESPONSE_CANCEL, save ? "保存" : "读取", GTK_RESPONSE_ACCEPT, nullptr);
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  if (save) {
    gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
    gtk_file_chooser_set_current_name(chooser, "地址列表.txt");
  }
  // The chooser takes ownership of each new filter.
  for (auto [name, pattern] : {std::pair{"文本文件", "*.txt"}, std::pair{"所有文件", "*"}}) {
    GtkFileFilter* filter = gtk_file_filter_new();
    gtk_file_filter_set_name(filter, name);
    gtk_file_filter_add_pattern(filter, pattern);
    gtk_file_chooser_add_filter(chooser, filter);
  }
  g_signal_connect_data(dialog, "response", G_CALLBACK(&OnDialogResponse), new DialogRequest{&box, parent, save},
                        +[](gpointer request, GClosure*) { delete static_cast<DialogRequest*>(request); },
                        GConnectFlags{});
  gtk_widget_show(dialog);
}

}  // namespace

void AddListMenuEntries(EditBox& box, GtkWindow* parent, PauseEntry pause) {
  g_signal_connect_data(box.textWidget(), "populate-popup", G_CALLBACK(&OnPopulatePopup),
                        new MenuBinding{&box, parent, std::move(pause)},
                        +[](gpointer binding, GClosure*) { delete static_cast<MenuBinding*>(binding); },
                        GConnectFlags{});
}

void ShowSaveListDialog(EditBox& box, GtkWindow* parent) { ShowListDialog(box, parent, true); }
void ShowLoadListDialog(EditBox& box, GtkWindow* parent) { ShowListDialog(box, parent, false); }

// Example: box text "a\r\nb" and file text "c" append "\r\nc\r\n", giving "a\r\nb\r\nc\r\n". An
// empty file succeeds without touching the box, and a read failure returns false with the reason
// LoadListFile left in error.
bool AppendListFile(EditBox& box, const std::string& path, std::string& error) {
  std::optional<std::string> list = LoadListFile(path, error);
  if (!list) return false;
  if (list->empty()) return true;
  // On lines of its own: after the box's last line, and ended so that later lines are too.
  const std::string text = box.Text();
  if (!text.empty() && !text.ends_with("\r\n")) list->insert(0, "\r\n");
  if (!list->ends_with("\r\n")) *list += "\r\n";
  box.Append(*list);
  return true;
}

}  // namespace vesperin
