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
    utf16_ = ToUtf16(bytes_.view());
    MakeWellFormed(utf16_);  // ToUtf16 gives it so; the engine relies on it without checking
    converted_ = true;
  }
  return utf16_;
}

std::shared_ptr<const SearchedText> TextToSearch(const SharedText& text) {
  thread_local std::shared_ptr<const SearchedText> last;
  if (last && (last->Shared().SameStorage(text) || last->Bytes() == text.view())) return last;
  auto searched = std::make_shared<const SearchedText>(text);
  if (text.get().size() <= kRememberedBytes) {
    last = searched;
  } else {
    last.reset();
  }
  return searched;
}

}  // namespace vesperin
