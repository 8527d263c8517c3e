/*
 * Implements the two edit boxes over GTK: a single-line box on a GtkEntry, and a multi-line box on
 * a GtkTextView inside a scrolled window. The multi-line box listens to its buffer's signals for
 * three jobs. It rewrites the user's lone LF as CR LF, it tracks the line the user last edited,
 * and it keeps the end in view after appends until the user scrolls, clicks or types. The
 * programmatic_ flag is raised around the box's own buffer changes so that the conversion leaves
 * them alone. Both classes sit in an anonymous namespace and are reached through the two factory
 * functions at the bottom.
 */
#include "app/host/edit_box.h"

#include <deque>
#include <optional>

#include "browser/gobject_owner.h"

namespace vesperin {

// Walks the text once and remembers the previous character; an LF gets a CR before it unless that
// character was a CR, and a lone CR is kept as it is. afterCr seeds the previous character, so an
// LF typed right after an existing CR stays a bare LF. Example: "a\nb\r\nc" becomes "a\r\nb\r\nc",
// and "\n" with afterCr true stays "\n".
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

// The entry is both the placed widget and the text widget. It has no typing tracking, so
// TypingInFirstLine always answers false.
class SingleLineBox : public EditBox {
 public:
  SingleLineBox() : entry_(gtk_entry_new()) { gtk_entry_set_has_frame(GTK_ENTRY(entry_), TRUE); }

  GtkWidget* widget() const override { return entry_; }
  GtkWidget* textWidget() const override { return entry_; }
  std::string Text() const override { return gtk_entry_get_text(GTK_ENTRY(entry_)); }
  void SetText(std::string_view utf8) override { gtk_entry_set_text(GTK_ENTRY(entry_), std::string(utf8).c_str()); }
  // Inserting moves the caret, so the selection bounds and the caret are read first and restored
  // afterwards. With a selection, the region is reselected from its far end to the old caret,
  // which keeps the caret on its own side: for start 2, end 5 and caret 2, the call selects from 5
  // to 2.
  void Append(std::string_view utf8) override {
    GtkEditable* editable = GTK_EDITABLE(entry_);
    gint start = 0;
    gint end = 0;
    const bool selected = gtk_editable_get_selection_bounds(editable, &start, &end) != FALSE;
    const gint caret = gtk_editable_get_position(editable);
    // position starts at the length in characters, and insert_text advances it past the new text.
    gint position = gtk_entry_get_text_length(GTK_ENTRY(entry_));
    gtk_editable_insert_text(editable, utf8.data(), static_cast<gint>(utf8.size()), &position);
    if (selected) {
      gtk_editable_select_region(editable, caret == start ? end : start, caret);
    } else {
      gtk_editable_set_position(editable, caret);
    }
  }
  // The prefix is compared as bytes but deleted by character count, because the entry's positions
  // count characters: a 6-byte prefix holding two 3-byte characters deletes positions 0 to 2. An
  // empty prefix, or one that does not match, leaves the text untouched.
  bool RemoveLeading(std::string_view utf8Prefix) override {
    if (utf8Prefix.empty() || !Text().starts_with(utf8Prefix)) return false;
    gtk_editable_delete_text(GTK_EDITABLE(entry_), 0,
                             static_cast<gint>(g_utf8_strlen(utf8Prefix.data(), static_cast<gssize>(utf8Prefix.size()))));
    return true;
  }
  bool TypingInFirstLine() const override { return false; }
  int CaretOffset() const override { return gtk_editable_get_position(GTK_EDITABLE(entry_)); }

 private:
  GtkWidget* entry_;
};

class MultiLineBox : public EditBox {
 public:
  // The scroller never scrolls horizontally, because the view wraps by word or character, and it
  // always shows the vertical bar. The signal connections live in optionals and a deque, so each
  // one is made after the widgets exist.
  MultiLineBox() : scroller_(gtk_scrolled_window_new(nullptr, nullptr)), view_(gtk_text_view_new()) {
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroller_), GTK_POLICY_NEVER, GTK_POLICY_ALWAYS);
    gtk_scrolled_window_set_overlay_scrolling(GTK_SCROLLED_WINDOW(scroller_), FALSE);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroller_), GTK_SHADOW_IN);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view_), GTK_WRAP_WORD_CHAR);
    gtk_container_add(GTK_CONTAINER(scroller_), view_);
    // When the user inserts text with line breaks to convert, OnInsertText stops this emission and
    // inserts the converted text itself.
    insertText_.emplace(buffer(), "insert-text", G_CALLBACK(&MultiLineBox::OnInsertText), this);
    userEdit_.emplace(buffer(), "end-user-action", G_CALLBACK(&MultiLineBox::OnUserEdit), this);
    caretMoved_.emplace(buffer(), "mark-set", G_CALLBACK(&MultiLineBox::OnMarkSet), this);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(buffer(), &end);
    // The typing-line mark has left gravity, so text inserted at the start of that line goes after
    // the mark.
    typingLine_ = gtk_text_buffer_create_mark(buffer(), nullptr, &end, TRUE);
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_));
    // The vertical adjustment changes whenever the measured height of the text changes, and that
    // drives OnLayoutChanged.
    layoutChanged_.emplace(vertical, "changed", G_CALLBACK(&MultiLineBox::OnLayoutChanged), this);
    // Any click, key press or wheel scroll in the view ends the following of the end.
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

  // Setting the text emits insert-text; programmatic_ makes OnInsertText keep the program's line
  // breaks as given.
  void SetText(std::string_view utf8) override {
    programmatic_ = true;
    gtk_text_buffer_set_text(buffer(), utf8.data(), static_cast<gint>(utf8.size()));
    programmatic_ = false;
  }

  void Append(std::string_view utf8) override {
    GtkTextBuffer* text = buffer();
    // The caret and the selection bound are held by marks that stay before inserted text.
    GtkTextIter caretAt;
    GtkTextIter boundAt;
    gtk_text_buffer_get_iter_at_mark(text, &caretAt, gtk_text_buffer_get_insert(text));
    gtk_text_buffer_get_iter_at_mark(text, &boundAt, gtk_text_buffer_get_selection_bound(text));
    // Temporary marks with left gravity are used: a caret or bound sitting at the end stays before
    // the appended text. Both marks are deleted once the selection is restored.
    GtkTextMark* caret = gtk_text_buffer_create_mark(text, nullptr, &caretAt, TRUE);
    GtkTextMark* bound = gtk_text_buffer_create_mark(text, nullptr, &boundAt, TRUE);
    GtkTextIter end;
    gtk_text_buffer_get_end_iter(text, &end);
    programmatic_ = true;
    gtk_text_buffer_insert(text, &end, utf8.data(), static_cast<gint>(utf8.size()));
    programmatic_ = false;
    // The iterators are read back from the temporary marks. select_range puts the insert mark at
    // the first iterator and the selection bound at the second, so the caret keeps its side.
    gtk_text_buffer_get_iter_at_mark(text, &caretAt, caret);
    gtk_text_buffer_get_iter_at_mark(text, &boundAt, bound);
    gtk_text_buffer_select_range(text, &caretAt, &boundAt);
    gtk_text_buffer_delete_mark(text, caret);
    gtk_text_buffer_delete_mark(text, bound);
    // The view stays where the user types.
    if (!typing_ || !gtk_widget_is_focus(view_)) {
      ShowEnd();
      // followEnd_ keeps later growth of the layout scrolled to the end (see OnLayoutChanged).
      followEnd_ = true;
    }
  }

  bool RemoveLeading(std::string_view utf8Prefix) override {
    // The comparison is by bytes; the deleted range ends at the prefix's character count, which is
    // the buffer offset.
    if (utf8Prefix.empty() || !Text().starts_with(utf8Prefix)) return false;
    GtkTextIter start;
    GtkTextIter stop;
    gtk_text_buffer_get_start_iter(buffer(), &start);
    gtk_text_buffer_get_iter_at_offset(
        buffer(), &stop, static_cast<gint>(g_utf8_strlen(utf8Prefix.data(), static_cast<gssize>(utf8Prefix.size()))));
    programmatic_ = true;
    gtk_text_buffer_delete(buffer(), &start, &stop);
    programmatic_ = false;
    return true;
  }

  bool TypingInFirstLine() const override {
    if (!typing_ || !gtk_widget_is_focus(view_)) return false;
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer(), &caret, gtk_text_buffer_get_insert(buffer()));
    return gtk_text_iter_get_line(&caret) == 0;
  }

  // The offset counts characters, not bytes.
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
    // This runs on each change of the adjustment and re-scrolls only while followEnd_ holds.
    if (self->followEnd_) self->ShowEnd();
  }

  // Scrolls to the end at once. The view's own scrolling to a mark animates the scroll bar,
  // restarted on every append of a busy box, and hiding the window in the middle of such an
  // animation makes the toolkit end it twice (two criticals of its own).
  void ShowEnd() {
    GtkAdjustment* vertical = gtk_scrolled_window_get_vadjustment(GTK_SCROLLED_WINDOW(scroller_));
    // The last page begins at upper minus page size. With upper 900 and page 300, the value
    // becomes 600.
    gtk_adjustment_set_value(vertical, gtk_adjustment_get_upper(vertical) - gtk_adjustment_get_page_size(vertical));
  }

  // Returns FALSE so the event still reaches the view; the only effect here is to stop the
  // following of the end.
  static gboolean OnUserInput(GtkWidget*, GdkEvent*, gpointer data) {
    static_cast<MultiLineBox*>(data)->followEnd_ = false;
    return FALSE;
  }

  // The line the user last edited, so that the program leaves a half-typed line alone.
  static void OnUserEdit(GtkTextBuffer* buffer, gpointer data) {
    // Runs after each user action on the buffer. It moves the typing-line mark to the start of the
    // caret's line and marks the user as typing.
    auto* self = static_cast<MultiLineBox*>(data);
    GtkTextIter caret;
    gtk_text_buffer_get_iter_at_mark(buffer, &caret, gtk_text_buffer_get_insert(buffer));
    gtk_text_iter_set_line_offset(&caret, 0);
    gtk_text_buffer_move_mark(buffer, self->typingLine_, &caret);
    self->typing_ = true;
  }

  // The caret moved to another line without an edit: the user has left the line.
  static void OnMarkSet(GtkTextBuffer* buffer, GtkTextIter* location, GtkTextMark* mark, gpointer data) {
    auto* self = static_cast<MultiLineBox*>(data);
    // Only moves of the caret mark count. Moves of other marks, such as the selection bound, and
    // any move while the user is not typing are ignored.
    if (!self->typing_ || mark != gtk_text_buffer_get_insert(buffer)) return;
    GtkTextIter line;
    gtk_text_buffer_get_iter_at_mark(buffer, &line, self->typingLine_);
    // Only line numbers are compared, so moving within the edited line keeps typing_ set.
    if (gtk_text_iter_get_line(location) != gtk_text_iter_get_line(&line)) self->typing_ = false;
  }

  // Converts only the user's insertions. The character before the insertion point decides afterCr,
  // so Enter pressed right after an existing CR inserts a bare LF. When the text needs no change,
  // the default insert goes ahead. Otherwise the emission is stopped and the converted text is
  // inserted at the same iterator under programmatic_, so this handler does not convert it a
  // second time.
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
  GtkTextMark* typingLine_ = nullptr;  // start of the line of the user's last edit
  // typing_ is set by OnUserEdit and cleared when the caret moves to another line.
  bool typing_ = false;
  // programmatic_ is true only while the box changes its own buffer.
  bool programmatic_ = false;
  // followEnd_ is set by Append when it scrolls to the end, and cleared by user input.
  bool followEnd_ = false;
  std::optional<SignalConnection> insertText_;
  std::optional<SignalConnection> userEdit_;
  std::optional<SignalConnection> caretMoved_;
  std::optional<SignalConnection> layoutChanged_;
  std::deque<SignalConnection> userInput_;
};

}  // namespace

// These factories hand out the concrete boxes through the EditBox interface.
std::unique_ptr<EditBox> EditBox::NewSingleLine() { return std::make_unique<SingleLineBox>(); }
std::unique_ptr<EditBox> EditBox::NewMultiLine() { return std::make_unique<MultiLineBox>(); }

}  // namespace vesperin
