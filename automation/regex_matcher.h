// RegexMatcher: compiles a pattern with three options through the "VBScript.RegExp"
// class, runs it over a text, then reads matches and groups by number (from 1).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "automation/automation_object.h"
#include "automation/match_results.h"
#include "text/shared_text.h"
#include "text/text.h"

namespace vesperin {

class RegexMatcher {
 public:
  RegexMatcher() = default;  // both handles empty, matchCount 0

  void Destroy();
  std::unique_ptr<RegexMatcher> Copy() const;
  // Omitted options count as true.
  bool Create(TextView pattern, std::optional<bool> ignoreCase = std::nullopt,
              std::optional<bool> multiline = std::nullopt, std::optional<bool> global = std::nullopt);
  Text GetPattern() const;
  Text Replace(TextView source, TextView replacement);
  int32_t Execute(TextView text);
  // The same without copying the text: the search and its results share its storage.
  int32_t Execute(const SharedText& text);
  int32_t MatchCount() const { return matchCount_; }
  Text MatchText(int32_t i) const;
  Text SubMatchText(int32_t i, int32_t j) const;
  int32_t SubMatchCount() const;

 private:
  AutomationObject regExp_;
  AutomationObject matches_;
  // The record of matches_ when that is the regex class's own collection, which keeps it
  // alive: values are read there directly, as the collection would give them. nullptr
  // otherwise.
  const MatchResults* record_ = nullptr;
  int32_t matchCount_ = 0;
};

inline constexpr std::size_t kRegexOperationCount = 10;
// The class's operations in their fixed order.
const std::array<std::string_view, kRegexOperationCount>& RegexOperationTable();

}  // namespace vesperin
