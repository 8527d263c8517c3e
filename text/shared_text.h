// SharedText: a text in shared immutable storage. Copying one copies a reference, so a page
// of megabytes crosses the late-bound interface, and is searched, without being copied.
#pragma once

#include <memory>
#include <utility>

#include "text/text.h"

namespace vesperin {

class SharedText {
 public:
  SharedText() : text_(EmptyStorage()) {}
  // Takes the text's storage over; explicit, so that a copy of a large text is never made
  // by accident where a TextView would do.
  explicit SharedText(Text text) : text_(std::make_shared<Text>(std::move(text))), ownStorage_(true) {}
  explicit SharedText(TextView text) : SharedText(Text(text)) {}
  explicit SharedText(std::shared_ptr<const Text> storage)
      : text_(storage ? std::move(storage) : EmptyStorage()) {}

  const Text& get() const { return *text_; }
  // So that code written for a Text held by value reads it as before.
  operator const Text&() const { return *text_; }
  TextView view() const { return *text_; }
  bool SameStorage(const SharedText& other) const { return text_ == other.text_; }
  // The storage itself, for a holder that keeps texts of one storage together.
  const std::shared_ptr<const Text>& storage() const { return text_; }
  // The text, taken over without a copy when this is the only holder of storage that it made
  // itself (nothing else can see the storage then), else copied.
  Text Take() && {
    if (ownStorage_ && text_.use_count() == 1) return std::move(const_cast<Text&>(*text_));
    return *text_;
  }

 private:
  static const std::shared_ptr<const Text>& EmptyStorage() {
    static const std::shared_ptr<const Text> empty = std::make_shared<const Text>();
    return empty;
  }

  std::shared_ptr<const Text> text_;
  bool ownStorage_ = false;  // made from a Text by this class, so not a const object
};

}  // namespace vesperin
