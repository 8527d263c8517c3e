#include "app/address_lists.h"

namespace vesperin {

TextList SplitLines(TextView text) {
  TextList list;
  const std::size_t n = text.size();
  std::size_t mark = 0;
  std::size_t pos = 0;
  while (n - pos >= 2) {
    if (text[pos] == '\r' && text[pos + 1] == '\n') {
      list.Append(text.substr(mark, pos - mark));
      pos += 2;
      mark = pos;
    } else if (static_cast<unsigned char>(text[pos]) >= 0x80) {
      pos += 2;  // a two-byte character: its second byte never starts a line break
    } else {
      pos += 1;
    }
  }
  if (mark < n) list.Append(text.substr(mark));
  return list;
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
