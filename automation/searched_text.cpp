#include "automation/searched_text.h"

#include "automation/utf16.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// Larger texts get a record of their own each time rather than being held on to.
constexpr std::size_t kRememberedBytes = 16 * 1024 * 1024;

}  // namespace

std::u16string_view SearchedText::Utf16() const {
  const std::lock_guard lock(utf16Mutex_);
  if (!converted_) {
    utf16_ = ToUtf16(bytes_);
    MakeWellFormed(utf16_);  // ToUtf16 gives it so; the engine relies on it without checking
    converted_ = true;
  }
  return utf16_;
}

void SearchedText::Reset(TextView bytes) {
  // Room for pages a little longer than this one, so that the next need not move to new memory.
  if (bytes.size() > bytes_.capacity()) bytes_.reserve(bytes.size() + bytes.size() / 8);
  bytes_.assign(bytes);
  converted_ = false;
  utf16_.clear();
}

std::shared_ptr<const SearchedText> TextToSearch(TextView text) {
  thread_local std::shared_ptr<SearchedText> last;
  if (last && last->Bytes() == text) return last;
  if (text.size() > kRememberedBytes) return std::make_shared<const SearchedText>(text);
  if (!last || last.use_count() > 1) last = std::make_shared<SearchedText>(TextView());
  last->Reset(text);
  return last;
}

}  // namespace vesperin
