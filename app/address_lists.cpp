#include "app/address_lists.h"

namespace vesperin {
namespace {

// Where the next CR LF at or after `pos` starts (`pos` on a character start), or npos.
std::size_t FindLineBreak(TextView text, std::size_t pos) {
  const std::size_t n = text.size();
  while (pos < n && n - pos >= 2) {
    if (text[pos] == '\r' && text[pos + 1] == '\n') return pos;
    // A two-byte character: its second byte never starts a line break.
    pos += static_cast<unsigned char>(text[pos]) >= 0x80 ? 2 : 1;
  }
  return TextView::npos;
}

}  // namespace

TextList SplitLines(TextView text) {
  TextList list;
  std::size_t mark = 0;
  for (std::size_t pos = FindLineBreak(text, 0); pos != TextView::npos; pos = FindLineBreak(text, mark)) {
    list.Append(text.substr(mark, pos - mark));
    mark = pos + 2;
  }
  if (mark < text.size()) list.Append(text.substr(mark));
  return list;
}

TextView FirstLineWithBreak(TextView text) {
  const std::size_t pos = FindLineBreak(text, 0);
  return pos == TextView::npos ? text : text.substr(0, pos + 2);
}

Text JoinLines(const TextList& list) {
  Text out;
  for (int32_t i = 1; i <= list.Count(); ++i) {
    if (i > 1) out += "\r\n";
    out += list.Item(i);
  }
  return out;
}

Text RemoveLine(TextView text, int32_t position) {
  TextList list = SplitLines(text);
  list.RemoveAt(position);
  return JoinLines(list);
}

}  // namespace vesperin
