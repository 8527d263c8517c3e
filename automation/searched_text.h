// A text that the regex class searches: its code-page bytes, and its UTF-16 form, made only
// when a search or a result needs it.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "text/shared_text.h"
#include "text/text.h"

namespace vesperin {

class SearchedText {
 public:
  // Refers to the text's storage: nothing is copied.
  explicit SearchedText(SharedText bytes) : bytes_(std::move(bytes)) {}
  explicit SearchedText(TextView bytes) : bytes_(bytes) {}

  TextView Bytes() const { return bytes_.view(); }
  const SharedText& Shared() const { return bytes_; }
  // Well-formed UTF-16 (the engine relies on that without checking), converted on first use.
  std::u16string_view Utf16() const;

 private:
  SharedText bytes_;
  mutable std::mutex utf16Mutex_;
  mutable bool converted_ = false;
  mutable std::u16string utf16_;
};

// The record of text. The last one made on this thread is remembered (texts up to a few
// megabytes), so that several patterns run over one page share it and its conversion.
std::shared_ptr<const SearchedText> TextToSearch(const SharedText& text);

}  // namespace vesperin
