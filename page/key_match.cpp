#include "page/key_match.h"

#include <algorithm>

#include "automation/late_bound.h"
#include "text/text_helpers.h"

namespace vesperin {

KeyMatcher::KeyMatcher(TextView key) : key_(key), number_(TextToNumber(key)) {}

bool KeyMatcher::MemberEquals(const AutomationObject& element, std::string_view member) const {
  return CompareText(GetTextProperty(element, member), key_) == 0;
}

bool KeyMatcher::PositionEquals(int32_t position) const { return RealEquals(position, number_); }

bool KeyMatcher::Passes(const AutomationObject& element, int32_t position, KeyTests tests) const {
  return std::any_of(tests.begin(), tests.end(), [&](const KeyTest& test) {
    return test.kind == KeyTest::Kind::kPosition ? PositionEquals(position) : MemberEquals(element, test.member);
  });
}

WalkStop FindByKey(const AutomationObject& collection, KeyTests tests, TextView key) {
  KeyMatcher matcher(key);
  return WalkCollection(collection, [&](const AutomationObject& element, int32_t position) {
    return matcher.Passes(element, position, tests) ? Visit::kStop : Visit::kGoOn;
  });
}

WalkStop FindByKey(const AutomationObject& collection, const KindFilter& filter, KeyTests tests, TextView key) {
  KeyMatcher matcher(key);
  return WalkKind(collection, filter, [&](const AutomationObject& element, int32_t position) {
    return matcher.Passes(element, position, tests) ? Visit::kStop : Visit::kGoOn;
  });
}

WalkStop FindByIndex(const AutomationObject& collection, const KindFilter& filter, int32_t index) {
  return WalkKind(collection, filter, [&](const AutomationObject&, int32_t position) {
    return position == index ? Visit::kStop : Visit::kGoOn;
  });
}

}  // namespace vesperin
