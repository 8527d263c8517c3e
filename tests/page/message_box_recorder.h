// Records the message boxes shown while it lives, instead of showing them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/message_box.h"

namespace vesperin::testing {

struct ShownMessageBox {
  std::string text;
  std::string caption;
  uint32_t style;
};

class MessageBoxRecorder {
 public:
  // The installed handler stores each box and returns 1 instead of showing anything. The handler
  // that was installed before is kept in previous_.
  MessageBoxRecorder()
      : previous_(InstallMessageBox([this](TextView text, TextView caption, uint32_t style) {
          shown.push_back({std::string(text), std::string(caption), style});
          return 1;
        })) {}
  // Puts the earlier handler back when the recorder goes out of scope.
  ~MessageBoxRecorder() { InstallMessageBox(std::move(previous_)); }
  // The installed handler captures this, so copying is deleted and the recorder stays at one
  // address.
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  std::vector<ShownMessageBox> shown;

 private:
  MessageBoxImpl previous_;
};

}  // namespace vesperin::testing
