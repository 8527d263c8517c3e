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
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    return Call(name, args);
  }
  bool Put(std::string_view name, const Variant& value) override {
    members_[NameKey(name)] = value;
    return true;
  }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    if (SameMemberName(name, "Args")) return MemberResult(static_cast<int32_t>(args.size()));
    if (SameMemberName(name, "Throw")) throw std::runtime_error("thrown by the object");
    if (SameMemberName(name, "Sum")) {
      Text digits;
      for (const Variant& arg : args) digits += VariantToText(arg) + ";";
      return MemberResult(digits);
    }
    const auto found = members_.find(NameKey(name));
    if (found == members_.end() || !args.empty()) return std::nullopt;
    return found->second;
  }

 private:
  std::map<std::string, Variant> members_;
};

AutomationObject NewExpando() { return AutomationObject(std::make_shared<ExpandoObject>()); }

TEST(LateBound, ExpandoObjectConforms) {
  testing::ExpectProtocolConformance({NewExpando, "value"});
}

TEST(LateBound, ArgumentsGoInOrderAndOmittedOnesAreNotPassed) {
  const AutomationObject object = NewExpando();
  EXPECT_EQ(CallTextMethod(object, "sum", {Variant(1), Variant(2.5), Variant(true), Variant("x")}), "1;2.5;-1;x;");
  EXPECT_EQ(GetNumberProperty(object, "ARGS"), 0);
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_EQ(GetNumberProperty(object, "Args", {Variant(1), Variant(2)}), 2);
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
    SCOPED_TRACE(VariantToText(c.stored));
    SetProperty(object, "flag", c.stored);
    EXPECT_EQ(CallBoolMethod(object, "flag"), c.expected);
    EXPECT_EQ(LastCallSucceeded(), c.converts);
  }
}

TEST(LateBound, AnObjectThatThrowsIsAFailedCall) {
  const AutomationObject object = NewExpando();
  EXPECT_EQ(CallTextMethod(object, "Throw"), "");
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(LateBound, ObjectResultsShareTheObject) {
  const AutomationObject object = NewExpando();
  const AutomationObject child = NewExpando();
  SetProperty(object, "child", Variant(child));
  const AutomationObject read = GetObjectProperty(object, "Child");
  EXPECT_TRUE(read.SameObject(child));
  EXPECT_EQ(child.shared().use_count(), 3);  // child, the member, read
}

TEST(LateBound, SuccessIsRecordedPerThread) {
  const AutomationObject object = NewExpando();
  GetTextProperty(object, "missing");
  ASSERT_FALSE(LastCallSucceeded());
  bool otherThread = false;
  std::thread([&] {
    SetProperty(object, "x", Variant(1));
    otherThread = LastCallSucceeded();
  }).join();
  EXPECT_TRUE(otherThread);
  EXPECT_FALSE(LastCallSucceeded());
}

TEST(ClassRegistry, CreatesByNameInAnyCaseAndLeavesTheHandleOnFailure) {
  RegisterClass("Test.Expando", [] { return std::make_shared<ExpandoObject>(); });
  RegisterClass("Test.Nothing", [] { return std::shared_ptr<Dispatch>(); });
  RegisterClass("Test.Throws", []() -> std::shared_ptr<Dispatch> { throw std::runtime_error("no"); });

  AutomationObject handle;
  ASSERT_TRUE(CreateObject(handle, "test.EXPANDO"));
  const AutomationObject first = handle;
  EXPECT_FALSE(first.IsEmpty());
  for (const char* name : {"Test.Nothing", "Test.Throws", "No.Such.Class", ""}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(CreateObject(handle, name));
    EXPECT_TRUE(handle.SameObject(first));
  }
  ASSERT_TRUE(CreateObject(handle, "Test.Expando"));
  EXPECT_FALSE(handle.SameObject(first));
  EXPECT_EQ(first.shared().use_count(), 1);  // the handle let the old object go
}

TEST(ClassRegistry, TheRegexClassIsThereWithoutRegistration) {
  AutomationObject handle;
  EXPECT_TRUE(CreateObject(handle, "vbscript.regexp"));
  EXPECT_FALSE(handle.IsEmpty());
}

}  // namespace
}  // namespace vesperin
