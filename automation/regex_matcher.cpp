/*
 * Drives a regex object through late-bound calls: Create makes it and sets its options and
 * pattern, Execute runs it over a text and keeps the resulting collection and its count, and the
 * readers take matches and groups from that collection by number from 1. When the collection
 * exposes its record, reads go there directly instead of through Item calls, so record_ is reset
 * whenever matches_ is.
 */
#include "automation/regex_matcher.h"

#include "automation/late_bound.h"
#include "automation/match_collection.h"
#include "automation/regexp_class.h"

namespace vesperin {
namespace {

// Collections of the class count from 0 and take their index as a real number.
Variant CollectionIndex(int32_t number) { return Variant(static_cast<double>(number) - 1); }

// Match numbers start at 1, so match 1 is Item(0.0).
AutomationObject MatchObject(const AutomationObject& matches, int32_t i) {
  return GetObjectProperty(matches, "Item", {CollectionIndex(i)});
}

}  // namespace

void RegexMatcher::Destroy() {
  regExp_.Clear();
  matches_.Clear();
  record_ = nullptr;
}

std::unique_ptr<RegexMatcher> RegexMatcher::Copy() const { return std::make_unique<RegexMatcher>(*this); }

bool RegexMatcher::Create(TextView pattern, std::optional<bool> ignoreCase, std::optional<bool> multiline,
                          std::optional<bool> global) {
  // Earlier results are dropped first so nothing read later comes from a previous pattern; record_
  // lives in matches_, so it goes with it.
  matches_.Clear();
  record_ = nullptr;
  regExp_.Clear();
  CreateObject(regExp_, kRegExpClassName);
  if (regExp_.IsEmpty()) return false;
  matchCount_ = 0;
  SetProperty(regExp_, "IgnoreCase", ignoreCase.value_or(true));
  SetProperty(regExp_, "Multiline", multiline.value_or(true));
  SetProperty(regExp_, "Global", global.value_or(true));
  // Pattern is written last, after the options it is used with.
  SetProperty(regExp_, "Pattern", pattern);
  return true;
}

Text RegexMatcher::GetPattern() const {
  if (regExp_.IsEmpty()) return Text();
  return GetTextProperty(regExp_, "Pattern");
}

Text RegexMatcher::Replace(TextView source, TextView replacement) {
  return CallTextMethod(regExp_, "Replace", {source, replacement});
}

int32_t RegexMatcher::Execute(TextView text) { return Execute(SharedText(text)); }

int32_t RegexMatcher::Execute(const SharedText& text) {
  matches_ = CallObjectMethod(regExp_, "Execute", {text});
  // Taken afresh on every run, so it always belongs to the current matches_.
  record_ = RecordOfCollection(matches_.get());
  matchCount_ = TruncateToInteger(GetNumberProperty(matches_, "Count"));
  return matchCount_;
}

// With a record, as the calls below end: a missing match fails the read of its value; a
// missing match or group still reads as the empty text, converted with success.
Text RegexMatcher::MatchText(int32_t i) const {
  if (record_ != nullptr) {
    Text value;
    // The i >= 1 test comes first, so a number of 0 or less never wraps to a huge index; group 0
    // is the whole match, so i = 2 reads entry 1, group 0.
    RecordCallSuccess(i >= 1 && record_->ReadValue(static_cast<std::size_t>(i) - 1, 0, value));
    return value;
  }
  return GetTextProperty(MatchObject(matches_, i), "Value");
}

Text RegexMatcher::SubMatchText(int32_t i, int32_t j) const {
  if (record_ != nullptr) {
    Text value;
    // The record keeps group numbers as they are, with 0 the whole match, but SubMatches counts
    // from 0: i = 2, j = 1 reads record entry 1 group 1, or SubMatches.Item(0.0) of Item(1.0).
    if (i >= 1 && j >= 1) record_->ReadValue(static_cast<std::size_t>(i) - 1, static_cast<uint32_t>(j), value);
    RecordCallSuccess(true);
    return value;
  }
  const AutomationObject groups = GetObjectProperty(MatchObject(matches_, i), "SubMatches");
  return VariantToText(GetVariantProperty(groups, "Item", {CollectionIndex(j)}));
}

int32_t RegexMatcher::SubMatchCount() const {
  // With no match there is no match 1 to ask; otherwise the first match gives the group count.
  if (matchCount_ == 0) return 0;
  const AutomationObject groups = GetObjectProperty(MatchObject(matches_, 1), "SubMatches");
  return TruncateToInteger(GetNumberProperty(groups, "Count"));
}

const std::array<std::string_view, kRegexOperationCount>& RegexOperationTable() {
  static constexpr std::array<std::string_view, kRegexOperationCount> kTable = {
      "Destroy",    "Copy",      "Create",       "GetPattern",   "Replace",
      "Execute",    "MatchCount", "MatchText",   "SubMatchText", "SubMatchCount",
  };
  return kTable;
}

}  // namespace vesperin
