/*
 * Finds page elements by a caller's key or by index during a collection walk. Each FindByKey
 * derives two lists from the same tests: the members to read and the names of the walk's end,
 * built by EndsAtKey. It then runs the walk, over the document's collections through Walk or over
 * one collection through WalkItems, and stops at the first element that KeyMatcher::Passes
 * accepts. FindByIndex instead ends at a position and compares positions as plain integers.
 * ClickByKey hands a click step to FindByKey and reports whether RunStepsAtStop gave back a value.
 */
#include "page/key_match.h"

#include <algorithm>

#include "automation/late_bound.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

// Whether the first test that passes exists; read(member) gives a member's text.
template <typename ReadMember>
bool AnyPasses(KeyTests tests, const KeyMatcher& matcher, int32_t position, TextView key, ReadMember read) {
  // any_of stops at the first test that passes, and read is only called for member tests it
  // reaches, so members after a passing test are never read.
  return std::any_of(tests.begin(), tests.end(), [&](const KeyTest& test) {
    // A position test compares with the key's parsed number, not its text. A member test needs
    // CompareText to return 0 between the member's text and the key.
    return test.kind == KeyTest::Kind::kPosition ? matcher.PositionEquals(position)
                                                 : CompareText(read(test.member), key) == 0;
  });
}

// The walk comes in as a function so that the same stopping visitor serves both Walk over a
// document and WalkItems over one collection.
WalkStop FindByKeyIn(const WalkPlan& plan, KeyTests tests, TextView key,
                     const std::function<WalkStop(const WalkPlan&, const Visitor&)>& walk) {
  // Built once per search, so the key is turned into a number once rather than on every element.
  KeyMatcher matcher(key);
  return walk(plan, [&](ElementVisit& visit) { return matcher.Passes(visit, tests) ? Visit::kStop : Visit::kGoOn; });
}

// The tests as a walk's end names them: a member, or "" for the position.
std::vector<std::string_view> EndTestsOf(KeyTests tests) {
  std::vector<std::string_view> names;
  for (const KeyTest& test : tests) names.push_back(test.kind == KeyTest::Kind::kPosition ? "" : test.member);
  return names;
}

}  // namespace

// Position tests are dropped and repeated members are kept, so the result can be shorter than
// tests.
std::vector<std::string_view> MembersOf(KeyTests tests) {
  std::vector<std::string_view> members;
  for (const KeyTest& test : tests) {
    if (test.kind == KeyTest::Kind::kMember) members.push_back(test.member);
  }
  return members;
}

KeyMatcher::KeyMatcher(TextView key) : key_(key), number_(TextToNumber(key)) {}

bool KeyMatcher::MemberEquals(const AutomationObject& element, std::string_view member) const {
  return CompareText(GetTextProperty(element, member), key_) == 0;
}

// With a key of "3", number_ is 3 and position 3 passes. This goes through RealEquals, unlike
// FindByIndex, which uses integer equality.
bool KeyMatcher::PositionEquals(int32_t position) const { return RealEquals(position, number_); }

// Reads each member straight from the element with GetTextProperty, once for each test that is
// reached.
bool KeyMatcher::Passes(const AutomationObject& element, int32_t position, KeyTests tests) const {
  return AnyPasses(tests, *this, position, key_,
                   [&](std::string_view member) { return GetTextProperty(element, member); });
}

// Reads through the visit, which is given the members that MembersOf listed in the plan's reads.
bool KeyMatcher::Passes(ElementVisit& visit, KeyTests tests) const {
  return AnyPasses(tests, *this, visit.position(), key_, [&](std::string_view member) { return visit.Read(member); });
}

WalkStop FindByKey(const AutomationObject& document, const ElementSet& set, KeyTests tests, TextView key,
                   std::span<const MemberStep> atStop) {
  // Both lists come from the same tests, so the walk reads exactly the members the visitor will
  // compare.
  const std::vector<std::string_view> reads = MembersOf(tests), endTests = EndTestsOf(tests);
  const WalkPlan plan{
      .sources = set.sources, .filter = set.filter, .reads = reads, .end = EndsAtKey(endTests, key, atStop)};
  return FindByKeyIn(plan, tests, key, [&](const WalkPlan& p, const Visitor& v) { return Walk(document, p, v); });
}

bool ClickByKey(const AutomationObject& document, const ElementSet& set, KeyTests tests, TextView key) {
  // Static storage keeps the span valid across both FindByKey and RunStepsAtStop.
  static constexpr MemberStep kClick[] = {CallStep("click")};
  WalkStop stop = FindByKey(document, set, tests, key, kClick);
  return RunStepsAtStop(stop, kClick).has_value();
}

WalkStop FindByIndex(const AutomationObject& document, const ElementSet& set, int32_t index) {
  const WalkPlan plan{.sources = set.sources, .filter = set.filter, .reads = {}, .end = EndsAtPosition(index)};
  // Plain integer equality, and the plan reads no members.
  return Walk(document, plan,
              [&](ElementVisit& visit) { return visit.position() == index ? Visit::kStop : Visit::kGoOn; });
}

// Empty sources and no filter mean the caller's collection items are walked as they are.
WalkStop FindByKey(const AutomationObject& collection, KeyTests tests, TextView key) {
  const std::vector<std::string_view> reads = MembersOf(tests), endTests = EndTestsOf(tests);
  const WalkPlan plan{.sources = {}, .filter = std::nullopt, .reads = reads, .end = EndsAtKey(endTests, key)};
  return FindByKeyIn(plan, tests, key,
                     [&](const WalkPlan& p, const Visitor& v) { return WalkItems(collection, p, v); });
}

WalkStop FindByKey(const AutomationObject& collection, const KindFilter& filter, KeyTests tests, TextView key) {
  const std::vector<std::string_view> reads = MembersOf(tests), endTests = EndTestsOf(tests);
  const WalkPlan plan{.sources = {}, .filter = filter, .reads = reads, .end = EndsAtKey(endTests, key)};
  return FindByKeyIn(plan, tests, key,
                     [&](const WalkPlan& p, const Visitor& v) { return WalkItems(collection, p, v); });
}

WalkStop FindByIndex(const AutomationObject& collection, const KindFilter& filter, int32_t index) {
  const WalkPlan plan{.sources = {}, .filter = filter, .reads = {}, .end = EndsAtPosition(index)};
  return WalkItems(collection, plan,
                   [&](ElementVisit& visit) { return visit.position() == index ? Visit::kStop : Visit::kGoOn; });
}

}  // namespace vesperin
