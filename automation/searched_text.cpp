#include "automation/searched_text.h"

#include "automation/utf16.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// Larger texts get a record of their own each time rather than being held on to.
constexpr std::size_t kRememberedBytes = 16 * 1024 * 1024;

}  // namespace

std::u16string_view SearchedText::Utf16() const {
  std::call_once(converted_, [this] {
    utf16_ = ToUtf16(bytes_);
    MakeWellFormed(utf16_);  // ToUtf16 gives it so; the engine relies on it without checking
  });
  return utf16_;
}

std::shared_ptr<const SearchedText> TextToSearch(TextView text) {
  thread_local std::shared_ptr<const SearchedText> last;
  if (last && last->Bytes() == text) return last;
  auto record = std::make_shared<const SearchedText>(text);
  last = text.size() <= kRememberedBytes ? record : nullptr;
  return record;
}

}  // namespace vesperin
