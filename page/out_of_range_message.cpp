/*
 * Checks a 1-based index against a collection's length and, when asked, shows an error box. The
 * message joins the collection's prefix, the length and a fixed suffix. IndexWithinLength compares
 * only with the length: with length 5, index 5 passes, and index 6 fails and shows a box that
 * reports 5.
 */
#include "page/out_of_range_message.h"

#include "platform/message_box.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;

// The publisher's address, shown after the caption's greeting.
constexpr const char* kPublisherAddress = "http://vesperin.example.org";

// Each listed collection has its own prefix; any other value gives an empty one.
Text CountPrefix(IndexedCollection collection) {
  switch (collection) {
    case IndexedCollection::kLinks: return "共有链接数目："_cp;
    case IndexedCollection::kForms: return "共有表单数目："_cp;
    case IndexedCollection::kFrames: return "共有框架数目："_cp;
  }
  return {};
}

}  // namespace

void ShowOutOfRangeMessage(IndexedCollection collection, int32_t length) {
  const Text text = ConcatText({CountPrefix(collection), IntegerToText(length), " 个！你输入的索引超出范围！"_cp});
  const Text caption = ConcatText({"★Quillet★提醒你！"_cp, kPublisherAddress});
  // A single OK button with an error icon.
  ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
}

bool IndexWithinLength(int32_t index, int32_t length, bool showMessage, IndexedCollection collection) {
  if (index <= length) return true;
  if (showMessage) ShowOutOfRangeMessage(collection, length);
  return false;
}

}  // namespace vesperin
