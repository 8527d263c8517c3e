// The edit boxes of the main window: a single-line box that scrolls horizontally, and a
// multi-line box that wraps long lines and scrolls vertically. Texts here are UTF-8; line
// breaks inside a multi-line box are CR LF, also where the user types or pastes them.
#pragma once

#include <gtk/gtk.h>

#include <memory>
#include <string>
#include <string_view>

namespace vesperin {

class EditBox {
 public:
  virtual ~EditBox() = default;
  static std::unique_ptr<EditBox> NewSingleLine();
  static std::unique_ptr<EditBox> NewMultiLine();

  // The widget placed in the window (with its border), and the one that takes the text.
  virtual GtkWidget* widget() const = 0;
  virtual GtkWidget* textWidget() const = 0;
  virtual std::string Text() const = 0;
  virtual void SetText(std::string_view utf8) = 0;
  // Inserts the text at the end. The user's caret and selection stay where they were (before
  // the new text when they were at the end); the end is scrolled into view unless the user
  // is typing in the box.
  virtual void Append(std::string_view utf8) = 0;
  // Deletes `prefix` from the start when the text starts with it; the caret, the selection
  // and the rest of the text stay as they are. Returns whether it was deleted.
  virtual bool RemoveLeading(std::string_view utf8Prefix) = 0;
  // True while the user is typing in the first line: the box has the focus within its window,
  // the caret is in the first line, and the user's last edit left it there.
  virtual bool TypingInFirstLine() const = 0;
  // The caret, in characters from the start.
  virtual int CaretOffset() const = 0;
};

// Lone LF become CR LF; `afterCr` tells whether the text goes right after a CR.
std::string WithCrLfBreaks(std::string_view text, bool afterCr);

}  // namespace vesperin
