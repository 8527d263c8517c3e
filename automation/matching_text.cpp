#include "automation/matching_text.h"

#include "automation/utf16.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// Larger texts are converted each time rather than held on to.
constexpr std::size_t kRememberedBytes = 16 * 1024 * 1024;

struct LastConversion {
  Text source;
  MatchingText converted;
};

}  // namespace

MatchingText ConvertForMatching(TextView text) {
  thread_local LastConversion last;
  if (last.converted && last.source == text) return last.converted;
  std::u16string utf16 = ToUtf16(text);
  MakeWellFormed(utf16);  // ToUtf16 gives it so; the engine relies on it without checking
  auto converted = std::make_shared<const std::u16string>(std::move(utf16));
  if (text.size() <= kRememberedBytes) {
    last.source.assign(text);
    last.converted = converted;
  }
  return converted;
}

}  // namespace vesperin
