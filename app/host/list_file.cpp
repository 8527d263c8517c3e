/*
 * Converts line breaks to CR LF and reads and writes list files with GLib's whole-file calls.
 * GLib's errors are turned into message strings and passed to the callers through their error
 * argument.
 */
#include "app/host/list_file.h"

#include <glib.h>

#include "app/host/gobject_owner.h"

namespace vesperin {
namespace {

// Hands the error to GErrorPtr and returns its message, or a fixed text when there is no error
// object.
std::string TakeError(GError* error) {
  GErrorPtr owned(error);
  return owned ? owned->message : "unknown error";
}

}  // namespace

// A CR directly followed by an LF counts as one break, because i skips the LF: "a\r\nb\rc\nd"
// gives "a\r\nb\r\nc\r\nd". The reserve adds a sixteenth of the size for the CRs that get
// inserted.
std::string WithCrLfLines(std::string_view text) {
  std::string lines;
  lines.reserve(text.size() + text.size() / 16);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines += "\r\n";
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      lines += c;
    }
  }
  return lines;
}

bool SaveListFile(const std::string& path, std::string_view utf8Text, std::string& error) {
  const std::string lines = WithCrLfLines(utf8Text);
  GError* failure = nullptr;
  // Written to a temporary file in the same folder, then renamed over the old one.
  if (g_file_set_contents(path.c_str(), lines.data(), static_cast<gssize>(lines.size()), &failure)) return true;
  error = TakeError(failure);
  return false;
}

std::optional<std::string> LoadListFile(const std::string& path, std::string& error) {
  gchar* contents = nullptr;
  gsize length = 0;
  GError* failure = nullptr;
  if (!g_file_get_contents(path.c_str(), &contents, &length, &failure)) {
    error = TakeError(failure);
    return std::nullopt;
  }
  GCharPtr owned(contents);
  std::string_view bytes(contents, length);
  // A UTF-8 byte-order mark is skipped before validation and before any conversion.
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::string text;
  if (g_utf8_validate(bytes.data(), static_cast<gssize>(bytes.size()), nullptr)) {
    text = bytes;
  } else {
    gsize written = 0;
    GCharPtr converted(g_convert(bytes.data(), static_cast<gssize>(bytes.size()), "UTF-8", "GB18030", nullptr,
                                 &written, &failure));
    if (!converted) {
      error = TakeError(failure);
      return std::nullopt;
    }
    text.assign(converted.get(), written);
  }
  // Zero bytes are removed after decoding, from either encoding, before the line breaks are
  // normalised.
  std::erase(text, '\0');
  return WithCrLfLines(text);
}

}  // namespace vesperin
