// What one search found: the searched text and where every match and group lies in it,
// counted in UTF-16 units, or in bytes when the search ran directly on the code-page bytes.
// Values are read in the code page, positions are given in UTF-16 units either way.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "automation/compiled_pattern.h"
#include "automation/searched_text.h"

namespace vesperin {

class MatchResults {
 public:
  enum class Units { kUtf16, kBytes };

  // text may be nullptr when there are no matches.
  MatchResults(std::shared_ptr<const SearchedText> text, MatchList matches, Units units);

  std::size_t Count() const { return matches_.Count(); }
  uint32_t GroupCount() const { return matches_.GroupCount(); }
  // Group 0 is the whole match; nullopt for a group that took no part in the match.
  std::optional<Text> Value(std::size_t match, uint32_t group) const;
  // The same into `value`, for a caller that returns it as it is: false, `value` untouched,
  // past the last match or group and for a group that took no part in the match.
  bool ReadValue(std::size_t match, uint32_t group, Text& value) const;
  // Where the whole match lies in the UTF-16 form of the text.
  MatchList::Span Utf16Span(std::size_t match) const;

 private:
  std::shared_ptr<const SearchedText> text_;
  MatchList matches_;
  Units units_;
  // Offsets in bytes: the UTF-16 starts of the first matches, worked out when first asked
  // for, each from the one before, so that no more of the text is converted than needed.
  mutable std::mutex utf16StartsMutex_;
  mutable std::vector<uint32_t> utf16Starts_;
};

}  // namespace vesperin
