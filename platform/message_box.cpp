#include "platform/message_box.h"

#include <utility>

namespace vesperin {
namespace {

// Without a GUI host installed there is nobody to show the box to: report OK.
MessageBoxImpl& CurrentMessageBox() {
  static MessageBoxImpl impl = [](TextView, TextView, uint32_t) { return 1; };
  return impl;
}

}  // namespace

int ShowMessageBox(TextView text, TextView caption, uint32_t style) {
  return CurrentMessageBox()(text, caption, style);
}

MessageBoxImpl InstallMessageBox(MessageBoxImpl impl) {
  return std::exchange(CurrentMessageBox(), std::move(impl));
}

}  // namespace vesperin
