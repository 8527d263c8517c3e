#include "app/host/edit_box.h"

#include <deque>
#include <optional>

#include "browser/gobject_owner.h"

namespace vesperin {

std::string WithCrLfBreaks(std::string_view text, bool afterCr) {
  std::string result;
  result.reserve(text.size());
  char previous = afterCr ? '\r' : '\0';
  for (char c : text) {
    if (c == '\n' && previous != '\r') result += '\r';
    result += c;
    previous = c;
  }
  return result;
}

namespace {

class SingleLineBox : public EditBox {
 public:
  SingleLineBox() : entry_(gtk_entry_new()) { gtk_entry_set_has_frame(GTK_ENTRY(entry_), TRUE); }

  GtkWidget* widget() const override { return entry_; }
  GtkWidget* textWidget() const override { return entry_; }
  std::string Text() const override { return gtk_entry_get_text(GTK_ENTRY(entry_)); }
  void SetText(std::string_view utf8) override { gtk_entry_set_text(GTK_ENTRY(entry_), std::string(utf8).c_str()); }
  void Append(std::string_view utf8) override {
    gtk_editable_set_position(GTK_EDITABLE(entry_), -1);
    gint position = gtk_editable_get_position(GTK_EDITABLE(entry_));
    gtk_editable_insert_text(GTK_EDITABLE(entry_), utf8.data(), static_cast<gint>(utf8.size()), &position);
    gtk_editable_set_position(GTK_EDITABLE(entry_), position);
  }
  int CaretOffset() const override { return gtk_editable_get_position(GTK_EDITABLE(entry_)); }

 private:
  GtkWidget* entry_;
};

class MultiLineBox : public EditBox {
 public:
  MultiLineBox() : scroller_(gtk_scrolled_window_new(nullptr, nullptr)), view_(gtk_text_view_new()) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller_), FALSE);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_IN);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
    gtk_container_add(GTK_CONTAINER(scroller_), view_);
    insertText_.emplace(buffer(), "insert-text", G_CALLBACK(&MultiLineBox::OnInsertText), this);
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_));
    layoutChanged_.emplace(vertical, "changed", G_CALLBACK(&MultiLineBox::OnLayoutChanged), this);
    for (const char* userInput : {"button-press-event", "key-press-event", "scroll-event"}) {
      userInput_.emplace_back(view_, userInput, G_CALLBACK(&MultiLineBox::OnUserInput), this);
    }
  }

  GtkWidget* widget() const override { return scroller_; }
  GtkWidget* textWidget() const override { return view_; }

  std::string Text() const override {
    GtkTextIter start;
    GtkTextIter end;
    gtk_text_buffer_get_bounds(buffer(), &start, &end);
    GCharPtr text(gtk_text_buffer_get_text(buffer(), &start, &end, TRUE));
    return text.get();
  }

  void SetText(std::string_view utf8) override {
    programmatic_ = true;
    gtk_text_buffer_set_text(buffer(), utf8.data(), static_cast<gint>(utf8.size()));
    programmatic_ = false;
  }

  void Append(std::string_view utf8) override {
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer(), &end);
    gtk_text_buffer_place_cursor(buffer(), &end);
    GtkTextMark* caret = gtk_text_buffer_get_insert(buffer());
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), caret);
    programmatic_ = true;
    gtk_text_buffer_insert_at_cursor(buffer(), utf8.data(), static_cast<gint>(utf8.size()));
    programmatic_ = false;
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(view_), caret);
    followCaret_ = true;
  }

  int CaretOffset() const override {
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer(), &caret, gtk_text_buffer_get_insert(buffer()));
    return gtk_text_iter_get_offset(&caret);
  }

 private:
  GtkTextBuffer* buffer() const { return gtk_text_view_get_buffer(GTK_TEXT_VIEW(view_)); }

  // The user's Enter key and pasted Unix line ends become CR LF, as the box's lines are
  // separated everywhere else; what the program writes is kept as it is.
  // Lines are measured lazily, so the text grows taller after the caret was scrolled to the
  // end; the caret is kept in view until the user scrolls, clicks or types.
  static void OnLayoutChanged(GtkAdjustment*, gpointer data) {
    auto* self = static_cast<MultiLineBox*>(data);
    if (!self->followCaret_) return;
    gtk_text_view_scroll_mark_onscreen(GTK_TEXT_VIEW(self->view_), gtk_text_buffer_get_insert(self->buffer()));
  }

  static gboolean OnUserInput(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<MultiLineBox*>(data)->followCaret_ = false;
    return FALSE;
  }

  static void OnInsertText(GtkTextBuffer* buffer, GtkTextIter* location, gchar* text, gint length, gpointer data) {
    auto* self = static_cast<MultiLineBox*>(data);
    if (self->programmatic_) return;
    std::string_view inserted(text, static_cast<std::size_t>(length));
    GtkTextIter before = *location;
    bool afterCr = gtk_text_iter_backward_char(&before) && gtk_text_iter_get_char(&before) == '\r';
    std::string converted = WithCrLfBreaks(inserted, afterCr);
    if (converted == inserted) return;
    g_signal_stop_emission_by_name(buffer, "insert-text");
    self->programmatic_ = true;
    gtk_text_buffer_insert(buffer, location, converted.data(), static_cast<gint>(converted.size()));
    self->programmatic_ = false;
  }

  GtkWidget* scroller_;
  GtkWidget* view_;
  bool programmatic_ = false;
  bool followCaret_ = false;
  std::optional<SignalConnection> insertText_;
  std::optional<SignalConnection> layoutChanged_;
  std::deque<SignalConnection> userInput_;
};

}  // namespace

std::unique_ptr<EditBox> EditBox::NewSingleLine() { return std::make_unique<SingleLineBox>(); }
std::unique_ptr<EditBox> EditBox::NewMultiLine() { return std::make_unique<MultiLineBox>(); }

}  // namespace vesperin
