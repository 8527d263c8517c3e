#include "automation/match_results.h"

#include "text/code_page.h"

namespace vesperin {
namespace {

uint32_t Utf16Length(TextView bytes) { return static_cast<uint32_t>(ToUtf16(bytes).size()); }

}  // namespace

MatchResults::MatchResults(std::shared_ptr<const SearchedText> text, MatchList matches, Units units)
    : text_(std::move(text)), matches_(std::move(matches)), units_(units) {}

std::optional<Text> MatchResults::Value(std::size_t match, uint32_t group) const {
  std::optional<Text> value(std::in_place);
  if (!ReadValue(match, group, *value)) return std::nullopt;
  return value;
}

bool MatchResults::ReadValue(std::size_t match, uint32_t group, Text& value) const {
  const auto span = matches_.Group(match, group);
  if (!span) return false;
  const std::size_t length = span->end - span->start;
  // The bytes of a match found on bytes are the text's own: the search accepts a match only
  // where its characters convert to UTF-16 and back unchanged.
  if (units_ == Units::kBytes) {
    value.assign(text_->Bytes().substr(span->start, length));
  } else {
    value = FromUtf16(text_->Utf16().substr(span->start, length));
  }
  return true;
}

MatchList::Span MatchResults::Utf16Span(std::size_t match) const {
  const MatchList::Span span = *matches_.Group(match, 0);
  if (units_ == Units::kUtf16) return span;
  // Every match start is a character start, so the text between two of them converts on
  // its own to what it is within the whole text.
  const TextView bytes = text_->Bytes();
  const std::lock_guard lock(utf16StartsMutex_);
  while (utf16Starts_.size() <= match) {
    const std::size_t known = utf16Starts_.size();
    const uint32_t from = known == 0 ? 0 : matches_.Group(known - 1, 0)->start;
    const uint32_t fromUnits = known == 0 ? 0 : utf16Starts_.back();
    const uint32_t to = matches_.Group(known, 0)->start;
    utf16Starts_.push_back(fromUnits + Utf16Length(bytes.substr(from, to - from)));
  }
  const uint32_t start = utf16Starts_[match];
  return {start, start + Utf16Length(bytes.substr(span.start, span.end - span.start))};
}

}  // namespace vesperin
