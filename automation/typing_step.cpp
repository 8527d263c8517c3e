/*
 * Types text into a field only when one batch of member steps shows it neither read-only nor
 * disabled, cutting the text to the field's maxLength before writing it to the given member.
 */
#include "automation/typing_step.h"

#include <string>

#include "automation/late_bound.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// The text cut to at most length UTF-16 units, without splitting a surrogate pair.
Text CutToLength(TextView text, int32_t length) {
  // Length counts UTF-16 units: with length 3, "ab" and a character outside the Basic Multilingual
  // Plane are four units; the cut ends on the high surrogate, which is dropped, leaving "ab".
  std::u16string units = ToUtf16(text);
  if (units.size() <= static_cast<std::size_t>(length)) return Text(text);
  units.resize(static_cast<std::size_t>(length));
  if (!units.empty() && units.back() >= 0xD800 && units.back() <= 0xDBFF) units.pop_back();
  return FromUtf16(units);
}

}  // namespace

std::optional<Variant> TypeIntoField(const AutomationObject& field, std::string_view member, const Variant& text) {
  const Variant disabledState(Text(":disabled"));
  const MemberStep asks[] = {ReadStep("readOnly"), CallStep("matches", {&disabledState, 1}), ReadStep("maxLength")};
  const std::vector<std::optional<Variant>> told = RunMemberSteps(field, asks);
  if (NumberOfResult(told[0]) != 0 || BoolOfResult(told[1])) return std::nullopt;
  Text typed = VariantToText(text);
  // Without a maxlength the engine reports -1.
  const int32_t* length = told[2] ? told[2]->As<int32_t>() : nullptr;
  if (length != nullptr && *length >= 0) typed = CutToLength(typed, *length);
  if (!SetProperty(field, member, Variant(std::move(typed)))) return std::nullopt;
  return Variant();
}

}  // namespace vesperin
