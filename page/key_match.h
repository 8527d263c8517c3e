// Matching a caller's key against page elements: a member read as text equals the key byte
// for byte (an absent member reads as the empty text), or the element's position is the
// key read as a number, within 1e-7.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "automation/automation_object.h"
#include "page/collection_walk.h"
#include "page/kind_filter.h"
#include "text/text.h"

namespace vesperin {

// One test of an operation's list: a member (spelled as that operation spells it) or the position.
struct KeyTest {
  enum class Kind { kMember, kPosition };
  Kind kind;
  std::string_view member;
};
constexpr KeyTest ByMember(std::string_view member) { return {KeyTest::Kind::kMember, member}; }
constexpr KeyTest ByPosition() { return {KeyTest::Kind::kPosition, {}}; }
using KeyTests = std::span<const KeyTest>;

// The members a list of key tests reads, in their order.
std::vector<std::string_view> MembersOf(KeyTests tests);

class KeyMatcher {
 public:
  explicit KeyMatcher(TextView key);

  bool MemberEquals(const AutomationObject& element, std::string_view member) const;
  bool PositionEquals(int32_t position) const;
  // Tries the tests in their order; true at the first that passes (later members are not read).
  bool Passes(const AutomationObject& element, int32_t position, KeyTests tests) const;
  bool Passes(ElementVisit& visit, KeyTests tests) const;

 private:
  TextView key_;
  double number_;  // the key's leading number, 0 when it has none
};

// The elements a family walks: its collections in turn and its kind filter.
struct ElementSet {
  std::span<const CollectionSource> sources;
  std::optional<KindFilter> filter;
};

// The first element in walk order that passes one of the tests; every element that does not
// is followed by the pump step. atStop: steps to run on the element found, which may go with
// the walk's request (the stop then carries their results; see WalkEnd).
WalkStop FindByKey(const AutomationObject& document, const ElementSet& set, KeyTests tests, TextView key,
                   std::span<const MemberStep> atStop = {});
// Calls the "click" method of the first element that passes one of the tests, in the walk's
// own request where it can go; true when one passed, whatever the page then makes of the click.
bool ClickByKey(const AutomationObject& document, const ElementSet& set, KeyTests tests, TextView key);
// The element whose position equals index (plain integer equality).
WalkStop FindByIndex(const AutomationObject& document, const ElementSet& set, int32_t index);

// The same over one collection the caller has.
WalkStop FindByKey(const AutomationObject& collection, KeyTests tests, TextView key);
WalkStop FindByKey(const AutomationObject& collection, const KindFilter& filter, KeyTests tests, TextView key);
WalkStop FindByIndex(const AutomationObject& collection, const KindFilter& filter, int32_t index);

}  // namespace vesperin
