/*
 * Implements ExpectProtocolConformance as three checks, each run on fresh objects from
 * target.create: the conversion table, case-insensitive member names, and the failures of a
 * missing member and of an empty handle. Each table value is written to target.member and read
 * back through the typed getters, then again through VariantToText and VariantToNumber on the
 * variant read as it is. After each read, LastCallSucceeded must match whether the table expects
 * that conversion to work, so nothing may be called between a read and its check.
 */
#include "protocol_conformance.h"

#include <gtest/gtest.h>

#include <cctype>
#include <vector>

#include "automation/late_bound.h"
#include "text/code_page.h"

namespace vesperin::testing {
namespace {

using namespace literals;

// One value to store, with what converting it must give; a conversion expected to fail still
// yields the empty text or 0.
struct ConversionCase {
  const char* name;
  Variant stored;
  std::optional<Text> text;      // nullopt: the conversion to text fails
  std::optional<double> number;  // nullopt: the conversion to a number fails
};

// Examples from the table: true gives "-1" and -1. " 12 " keeps its blanks as text but converts to
// 12. "12abc", "inf" and "" fail as numbers, and 0.1 + 0.2 reads as "0.3" yet converts to the
// exact sum. someObject is used only for the last case, which converts to neither text nor number.
std::vector<ConversionCase> ConversionTable(const AutomationObject& someObject) {
  return {
      {"empty", Variant(), "", 0.0},
      {"true", Variant(true), "-1", -1.0},
      {"false", Variant(false), "0", 0.0},
      {"integer", Variant(int32_t{42}), "42", 42.0},
      {"negative integer", Variant(int32_t{-7}), "-7", -7.0},
      {"real", Variant(2.5), "2.5", 2.5},
      {"whole real", Variant(3.0), "3", 3.0},
      {"real rounded to 15 digits", Variant(0.1 + 0.2), "0.3", 0.1 + 0.2},
      {"numeric text with blanks", Variant(" 12 "), " 12 ", 12.0},
      {"text with exponent", Variant("-2.5e3"), "-2.5e3", -2500.0},
      {"text", Variant("abc"), "abc", std::nullopt},
      {"empty text", Variant(""), "", std::nullopt},
      {"number then letters", Variant("12abc"), "12abc", std::nullopt},
      {"infinity spelled out", Variant("inf"), "inf", std::nullopt},
      {"chinese text", Variant("中文"_cp), "中文"_cp, std::nullopt},
      {"object", Variant(someObject), std::nullopt, std::nullopt},
  };
}

std::string Upper(std::string s) {
  // The cast to unsigned char comes first, since std::toupper is undefined for negative values
  // other than EOF, and bytes above 0x7F are negative in a signed char.
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void ExpectConversions(const ConformanceTarget& target) {
  // Made from the same target, so the object case stores an object of the kind under test.
  const AutomationObject other = target.create();
  for (const ConversionCase& c : ConversionTable(other)) {
    SCOPED_TRACE(c.name);
    // Each case gets a fresh object, so no value left by an earlier case can affect a read.
    const AutomationObject object = target.create();
    ASSERT_TRUE(SetProperty(object, target.member, c.stored));
    EXPECT_TRUE(LastCallSucceeded());

    // value_or supplies what the getter must return when the conversion fails: "" for text and 0
    // for a number.
    EXPECT_EQ(GetTextProperty(object, target.member), c.text.value_or(""));
    EXPECT_EQ(LastCallSucceeded(), c.text.has_value());
    EXPECT_EQ(GetNumberProperty(object, target.member), c.number.value_or(0));
    EXPECT_EQ(LastCallSucceeded(), c.number.has_value());

    // The variant read as it is, then converted, gives the same values.
    const Variant value = GetVariantProperty(object, target.member);
    EXPECT_TRUE(LastCallSucceeded());
    EXPECT_EQ(VariantToText(value), c.text.value_or(""));
    EXPECT_EQ(LastCallSucceeded(), c.text.has_value());
    EXPECT_EQ(VariantToNumber(value), c.number.value_or(0));
    EXPECT_EQ(LastCallSucceeded(), c.number.has_value());

    // Only an object reads back as a handle.
    const AutomationObject asObject = GetObjectProperty(object, target.member);
    // The handle is non-empty exactly when the stored variant is an object, and only that read
    // succeeds.
    EXPECT_EQ(asObject.IsEmpty(), !value.Is<AutomationObject>());
    EXPECT_EQ(LastCallSucceeded(), value.Is<AutomationObject>());
  }
}

void ExpectMemberNamesIgnoreCase(const ConformanceTarget& target) {
  const AutomationObject object = target.create();
  // The write uses the upper-cased name and the read uses the name as given, so both must reach
  // the same member.
  ASSERT_TRUE(SetProperty(object, Upper(target.member), Variant("x")));
  EXPECT_EQ(GetTextProperty(object, target.member), "x");
  EXPECT_TRUE(LastCallSucceeded());
}

void ExpectFailuresYieldEmptyValues(const ConformanceTarget& target) {
  const AutomationObject object = target.create();
  // A default-constructed handle holds no object, and every call through it must fail.
  const AutomationObject none;
  for (const AutomationObject* handle : {&object, &none}) {
    SCOPED_TRACE(handle->IsEmpty() ? "empty handle" : "missing member");
    // The empty handle uses the real member name, so its failures come from the handle alone; the
    // real object uses a name it lacks.
    const char* member = handle->IsEmpty() ? target.member.c_str() : "noSuchMemberAnywhere";
    // A success first, so that each failure below is seen to reset the record.
    const auto succeed = [&] { SetProperty(object, target.member, Variant("ok")); };
    succeed();
    EXPECT_EQ(GetTextProperty(*handle, member), "");
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    EXPECT_EQ(GetNumberProperty(*handle, member), 0);
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    EXPECT_TRUE(GetObjectProperty(*handle, member).IsEmpty());
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    EXPECT_TRUE(GetVariantProperty(*handle, member).IsEmpty());
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    CallMethod(*handle, member);
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    // Called with one argument, so a failure with arguments is covered as well as one without.
    EXPECT_EQ(CallTextMethod(*handle, member, {Variant(1)}), "");
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    EXPECT_FALSE(CallBoolMethod(*handle, member));
    EXPECT_FALSE(LastCallSucceeded());
    succeed();
    EXPECT_TRUE(CallObjectMethod(*handle, member).IsEmpty());
    EXPECT_FALSE(LastCallSucceeded());
  }
  // A write through an empty handle must return false as well as record the failure.
  EXPECT_FALSE(SetProperty(none, target.member, Variant("x")));
  EXPECT_FALSE(LastCallSucceeded());
}

}  // namespace

// Runs the three checks in turn, and each reports its failures through GoogleTest without stopping
// the others.
void ExpectProtocolConformance(const ConformanceTarget& target) {
  ExpectConversions(target);
  ExpectMemberNamesIgnoreCase(target);
  ExpectFailuresYieldEmptyValues(target);
}

}  // namespace vesperin::testing
