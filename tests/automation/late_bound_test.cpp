/*
 * Tests for the late-bound helpers in late_bound.h. These cover property reads and writes and
 * method calls through AutomationObject handles, the conversion of variants to text, numbers and
 * booleans, the per-thread success record read by LastCallSucceeded, and the class registry behind
 * CreateObject. Most tests use ExpandoObject, a Dispatch whose Get forwards to Call, so a read and
 * a call of one name reach the same member; it is also the target handed to the shared protocol
 * conformance checks. Each LastCallSucceeded expectation reads the record left by the call just
 * before it, so the order of calls within a test matters.
 */
#include "automation/late_bound.h"

#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

#include "automation/dispatch.h"
#include "automation/member_name.h"
#include "automation/member_result.h"
#include "protocol_conformance.h"

namespace vesperin {
namespace {

// An object whose members are whatever was written to them, plus three methods:
// "Sum" adds its arguments, "Args" tells how many it got, "Throw" throws.
class ExpandoObject final : public Dispatch {
 public:
  // Reads go through Call, so a read with arguments behaves like a call: GetNumberProperty(object,
  // "Args", {1, 2}) reaches the Args branch and gives 2.
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    return Call(name, args);
  }
  bool Put(std::string_view name, const Variant& value) override {
    // Stored under NameKey(name), the key Call also looks up, so a write under "VALUE" and a read
    // under "value" meet only if NameKey maps both to one key; the conformance case check depends
    // on that. Every write succeeds, whatever the value's type.
    members_[NameKey(name)] = value;
    return true;
  }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    // The three method names are tested before the stored members, so a member written under one
    // of these names never reads back. Args counts what reaches the object, which is after the
    // caller has dropped trailing omitted arguments.
    if (SameMemberName(name, "Args")) return MemberResult(static_cast<int32_t>(args.size()));
    // The exception leaves the object, and the late-bound layer must turn it into a failed call
    // with an empty result, as AnObjectThatThrowsIsAFailedCall expects.
    if (SameMemberName(name, "Throw")) throw std::runtime_error("thrown by the object");
    if (SameMemberName(name, "Sum")) {
      Text digits;
      // Each argument is converted by VariantToText and followed by ";". For example, {1, 2.5,
      // true, "x"} gives "1;2.5;-1;x;", because true converts to "-1".
      for (const Variant& arg : args) digits += VariantToText(arg) + ";";
      return MemberResult(digits);
    }
    const auto found = members_.find(NameKey(name));
    // An unknown name gives nullopt, and so does a stored member read with arguments; the helpers
    // report either as a failed call. This is the "missing member" case of the conformance checks.
    if (found == members_.end() || !args.empty()) return std::nullopt;
    return found->second;
  }

 private:
  // Keyed by NameKey of the member name, so differently cased names can share one entry.
  std::map<std::string, Variant> members_;
};

// Each call makes a separate object with no stored members; it is also the factory the conformance
// checks call for each fresh object.
AutomationObject NewExpando() { return AutomationObject(std::make_shared<ExpandoObject>()); }

TEST(LateBound, ExpandoObjectConforms) {
  // "value" is none of the three method names, so whatever the table writes to it reads back
  // unchanged.
  testing::ExpectProtocolConformance({NewExpando, "value"});
}

TEST(LateBound, ArgumentsGoInOrderAndOmittedOnesAreNotPassed) {
  const AutomationObject object = NewExpando();
  // "sum" and, below, "ARGS" reach the methods only because SameMemberName ignores case, which
  // these expectations require.
  EXPECT_EQ(CallTextMethod(object, "sum", {Variant(1), Variant(2.5), Variant(true), Variant("x")}), "1;2.5;-1;x;");
  // A read with no arguments reaches Args with none, giving 0, and counts as a success.
  EXPECT_EQ(GetNumberProperty(object, "ARGS"), 0);
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(GetNumberProperty(object, "Args", {Variant(1), Variant(2)}), 2);
  // An omitted argument before a given one is passed as the marker; trailing ones are not.
  EXPECT_EQ(GetNumberProperty(object, "Args", {Variant(1), Variant::Missing(), Variant(3)}), 3);
  // Both trailing markers are dropped before the call, so the object receives one argument.
  EXPECT_EQ(GetNumberProperty(object, "Args", {Variant(1), Variant::Missing(), Variant::Missing()}), 1);
  // A lone marker is also trailing, so nothing is passed and Args gives 0.
  EXPECT_EQ(GetNumberProperty(object, "Args", {Variant::Missing()}), 0);
}

TEST(LateBound, TheMissingMarkerConvertsToNothing) {
  const Variant missing = Variant::Missing();
  EXPECT_TRUE(missing.IsMissing());
  EXPECT_FALSE(missing.IsEmpty());
  // The marker converts to "" and to 0 like the empty value, but unlike Variant(), each of these
  // conversions is recorded as failed.
  EXPECT_EQ(VariantToText(missing), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_EQ(VariantToNumber(missing), 0);
  EXPECT_FALSE(LastCallSucceeded());
}

// Numbers read as text as the platform's variant conversion writes them: at most 15
// significant digits.
TEST(LateBound, NumbersReadAsTextWithFifteenSignificantDigits) {
  // Each case pairs a double with the text it must convert to. For example, 1234567890123456.0 has
  // sixteen digits, so it rounds to 1.23456789012346 and switches to exponent form. Likewise,
  // 999999999999999.9 rounds up to 1E+15, and 0.00001 stays plain while 0.000001 takes a two-digit
  // exponent.
  const struct {
    double number;
    const char* text;
  } cases[] = {
      {0.1 + 0.2, "0.3"},
      {4.0, "4"},
      {-2.5, "-2.5"},
      {100.0, "100"},
      {-0.0, "0"},
      {1.0 / 3, "0.333333333333333"},
      {2.0 / 3, "0.666666666666667"},
      {123456789012345.0, "123456789012345"},
      {1234567890123456.0, "1.23456789012346E+15"},
      {1e15, "1E+15"},
      {1e300, "1E+300"},
      {0.00001, "0.00001"},
      {0.000001, "1E-06"},
      {-1.5e-7, "-1.5E-07"},
      {999999999999999.4, "999999999999999"},
      {999999999999999.9, "1E+15"},
  };
  const AutomationObject object = NewExpando();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The direct conversion is checked first. The same number is then stored in an ExpandoObject
    // and read back through GetTextProperty, which must apply the same rule.
    EXPECT_EQ(VariantToText(Variant(c.number)), c.text);
    // The same conversion for a number read as text from an object.
    SetProperty(object, "n", Variant(c.number));
    EXPECT_EQ(GetTextProperty(object, "n"), c.text);
  }
}

// A text crosses the interface in shared storage: copies of the value refer to one text.
TEST(LateBound, TextValuesShareTheirStorage) {
  // 1 << 20 gives a text of 1,048,576 characters.
  const Variant original(Text(1 << 20, 'x'));
  const Variant copy = original;  // NOLINT(performance-unnecessary-copy-initialization)
  // Asserted first, so that the As<Text>() reads below are only reached on a text value.
  ASSERT_TRUE(copy.Is<Text>());
  // As<Text>() is dereferenced with * in the next test to reach the characters, so this equality
  // compares what the two values refer to rather than their contents.
  EXPECT_EQ(copy.As<Text>(), original.As<Text>());
  const AutomationObject object = NewExpando();
  SetProperty(object, "page", original);
  // The value stored in the object and the one read back from it must also refer to the same text.
  EXPECT_EQ(GetVariantProperty(object, "page").As<Text>(), original.As<Text>());
}

// A value converted as it goes gives up its text only when nothing else holds it: the page
// text kept by an object, or by another copy of the value, stays whole.
TEST(LateBound, TextsTakenFromValuesLeaveOtherHoldersWhole) {
  const Text page(100, 'p');
  const AutomationObject object = NewExpando();
  SetProperty(object, "page", Variant(page));
  // The variant read from the object is a temporary, but the object still holds its own copy.
  // Converting the temporary must therefore leave that copy whole, as the next read checks.
  EXPECT_EQ(VariantToText(GetVariantProperty(object, "page")), page);
  EXPECT_EQ(GetTextProperty(object, "page"), page);

  Variant value{Text(page)};
  const Variant copy = value;
  // Moving the value into the conversion does not make it the only holder, because copy still
  // refers to the same text, which must stay intact.
  EXPECT_EQ(VariantToText(std::move(value)), page);
  EXPECT_EQ(*copy.As<Text>(), page);
  // A temporary with no other holder is the case where the conversion may take the text rather
  // than copy it.
  EXPECT_EQ(VariantToText(Variant(Text(page))), page);
  const SharedText storage{std::make_shared<const Text>(page)};
  // storage keeps its own reference to the text, so the text stays whole after the conversion.
  EXPECT_EQ(VariantToText(Variant(storage)), page);
  EXPECT_EQ(storage.get(), page);
  // None of the conversions above counts as a failure, whether it moved or copied the text.
  EXPECT_TRUE(LastCallSucceeded());
}

TEST(LateBound, BooleanResultsAreTrueWhenNonZero) {
  const AutomationObject object = NewExpando();
  const struct {
    Variant stored;
    bool expected;
    bool converts;
  } cases[] = {
      {Variant(int32_t{2}), true, true},   {Variant(0.0), false, true},     {Variant(-1.0), true, true},
      {Variant("True"), true, true},       {Variant("false"), false, true}, {Variant(" 3 "), true, true},
      {Variant(), false, true},            {Variant("maybe"), false, false},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE calls VariantToText, which sets the success record itself; it runs before
    // CallBoolMethod, so the check below sees only the call's own result.
    SCOPED_TRACE(VariantToText(c.stored));
    SetProperty(object, "flag", c.stored);
    // The call has no arguments, so ExpandoObject returns the stored value as a read. For example,
    // " 3 " converts to the number 3, which is non-zero and so true. The empty value gives false
    // and counts as a success, while "maybe" gives false and fails.
    EXPECT_EQ(CallBoolMethod(object, "flag"), c.expected);
    EXPECT_EQ(LastCallSucceeded(), c.converts);
  }
}

TEST(LateBound, AnObjectThatThrowsIsAFailedCall) {
  const AutomationObject object = NewExpando();
  // The thrown exception yields the empty text and a failed record instead of escaping the helper.
  EXPECT_EQ(CallTextMethod(object, "Throw"), "");
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(LateBound, ObjectResultsShareTheObject) {
  const AutomationObject object = NewExpando();
  const AutomationObject child = NewExpando();
  SetProperty(object, "child", Variant(child));
  // Read under "Child" after writing "child", so the name comparison must ignore case here too.
  const AutomationObject read = GetObjectProperty(object, "Child");
  EXPECT_TRUE(read.SameObject(child));
  // Three holders: the child handle, the Variant kept in members_, and read. No separate object
  // was made by the write or the read, and the temporary Variant passed to SetProperty is gone by
  // now.
  EXPECT_EQ(child.shared().use_count(), 3);  // child, the member, read
}

TEST(LateBound, SuccessIsRecordedPerThread) {
  const AutomationObject object = NewExpando();
  // The member was never written, so this read fails and sets this thread's record to failure.
  GetTextProperty(object, "missing");
  ASSERT_FALSE(LastCallSucceeded());
  bool otherThread = false;
  std::thread([&] {
    SetProperty(object, "x", Variant(1));
    // Read on the other thread right after its own successful write.
    otherThread = LastCallSucceeded();
  }).join();
  EXPECT_TRUE(otherThread);
  // The other thread's success did not overwrite this thread's earlier failure.
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(ClassRegistry, CreatesByNameInAnyCaseAndLeavesTheHandleOnFailure) {
  // Three factories are registered: one that works, one that yields no object, and one that
  // throws. The registry is shared by every test in the process.
  RegisterClass("Test.Expando", [] { return std::make_shared<ExpandoObject>(); });
  RegisterClass("Test.Nothing", [] { return std::shared_ptr<Dispatch>(); });
  RegisterClass("Test.Throws", []() -> std::shared_ptr<Dispatch> { throw std::runtime_error("no"); });

  AutomationObject handle;
  // "test.EXPANDO" finds the class registered as "Test.Expando", so class names compare without
  // regard to case.
  ASSERT_TRUE(CreateObject(handle, "test.EXPANDO"));
  const AutomationObject first = handle;
  EXPECT_FALSE(first.IsEmpty());
  // An empty result, a throwing factory, an unknown name and the empty name must each return false
  // and leave the handle on the object it already held.
  for (const char* name : {"Test.Nothing", "Test.Throws", "No.Such.Class", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(CreateObject(handle, name));
    EXPECT_TRUE(handle.SameObject(first));
  }
  ASSERT_TRUE(CreateObject(handle, "Test.Expando"));
  EXPECT_FALSE(handle.SameObject(first));
  // A count of 1 means only first still holds the old object, so the successful create released
  // the handle's reference to it.
  EXPECT_EQ(first.shared().use_count(), 1);  // the handle let the old object go
}

TEST(ClassRegistry, TheRegexClassIsThereWithoutRegistration) {
  AutomationObject handle;
  // The regex class can be created without a RegisterClass call, and here its name is given in
  // lower case.
  EXPECT_TRUE(CreateObject(handle, "vbscript.regexp"));
  EXPECT_FALSE(handle.IsEmpty());
}

TEST(ClassRegistry, CreatesByClassIdInBraces) {
  // This class is registered with both a name and an id in braces, and the id can be used to
  // create it.
  RegisterClass("Test.ById", "{01234567-89AB-CDEF-0123-456789ABCDEF}", [] { return std::make_shared<ExpandoObject>(); });
  const struct {
    const char* id;
    bool created;
  } cases[] = {
      {"{3F4DACA4-160D-11D2-A8E9-00104B365C9F}", true},   // the regex class
      {"{3f4daca4-160d-11d2-a8e9-00104b365c9f}", true},   // hexadecimal digits in any case
      {"{01234567-89ab-cdef-0123-456789abcdef}", true},   // registered with its id
      {"3F4DACA4-160D-11D2-A8E9-00104B365C9F", false},    // braces are part of the id
      {"{00000000-0000-0000-0000-000000000000}", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    AutomationObject handle;
    // The handle stays empty exactly when creation fails.
    EXPECT_EQ(CreateObject(handle, c.id), c.created);
    EXPECT_EQ(handle.IsEmpty(), !c.created);
  }
  AutomationObject regExp;
  ASSERT_TRUE(CreateObject(regExp, "{3F4DACA4-160D-11D2-A8E9-00104B365C9F}"));
  EXPECT_TRUE(SetProperty(regExp, "Pattern", "b+"));
  // With the pattern "b+", the text "abb" has a single match, "bb", so Count is 1.
  EXPECT_EQ(GetNumberProperty(CallObjectMethod(regExp, "Execute", {"abb"}), "Count"), 1);
}

}  // namespace
}  // namespace vesperin
