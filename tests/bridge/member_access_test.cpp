// Reading, writing and calling members of page values through the automation protocol.
#include <memory>
#include <string>
#include <vector>

#include "automation/dispatch.h"
#include "automation/item_reader.h"
#include "bridge_fixture.h"
#include "protocol_conformance.h"
#include "text/code_page.h"

namespace vesperin::testing {
namespace {

using namespace literals;

constexpr const char* kPage = R"html(<html><head><title>标题</title></head><body>
<form id="f1" name="first"><input id="box" name="n1" value="v1" type="TEXT"><input type="checkbox" id="chk"></form>
<form id="f2" name="second"></form>
<p id="para">Hello <b>world</b></p>
<span id="cn">按钮</span>
</body></html>)html";

class MemberAccessTest : public BridgeTest {
 protected:
  void SetUp() override { Open(kPage); }
};

TEST_F(MemberAccessTest, PageObjectsKeepTheProtocol) {
  // A fresh plain object with one writable member, made by the page's own JSON.parse.
  const AutomationObject json = GetObjectProperty(Window(), "JSON");
  ExpectProtocolConformance({[&] { return CallObjectMethod(json, "parse", {Variant(R"({"v": null})")}); }, "v"});
}

struct NameCase {
  const char* element;
  const char* member;
  const char* expected;
};

TEST_F(MemberAccessTest, MemberNamesIgnoreLetterCase) {
  const NameCase cases[] = {
      {"box", "ID", "box"},        {"box", "id", "box"},           {"box", "Id", "box"},
      {"box", "TYPE", "text"},     {"box", "Value", "v1"},         {"box", "tagname", "INPUT"},
      {"para", "innertext", "Hello world"}, {"para", "INNERTEXT", "Hello world"},
      {"para", "innerText", "Hello world"}, {"para", "OuterHtml", R"(<p id="para">Hello <b>world</b></p>)"},
  };
  for (const NameCase& c : cases) {
    SCOPED_TRACE(std::string(c.element) + "." + c.member);
    EXPECT_EQ(GetTextProperty(ById(c.element), c.member), c.expected);
    EXPECT_TRUE(LastCallSucceeded());
  }
  // Methods too: "GETELEMENTBYID" finds getElementById, "Close" finds close.
  EXPECT_EQ(GetTextProperty(CallObjectMethod(document_, "GETELEMENTBYID", {Variant("para")}), "id"), "para");
}

TEST_F(MemberAccessTest, AnExactNameWinsOverOneInOtherCase) {
  const AutomationObject json = GetObjectProperty(Window(), "JSON");
  const AutomationObject object = CallObjectMethod(json, "parse", {Variant(R"({"a": 1, "A": 2, "bB": 3})")});
  EXPECT_EQ(GetNumberProperty(object, "a"), 1);
  EXPECT_EQ(GetNumberProperty(object, "A"), 2);
  EXPECT_EQ(GetNumberProperty(object, "BB"), 3);
}

TEST_F(MemberAccessTest, ResultsCrossAsVariants) {
  // Texts come back in the code page, and go there from it.
  EXPECT_EQ(GetTextProperty(ById("cn"), "innerText"), "按钮"_cp);
  EXPECT_EQ(GetTextProperty(document_, "title"), "标题"_cp);
  ASSERT_TRUE(SetProperty(ById("box"), "value", Variant("文本框1"_cp)));
  EXPECT_EQ(PageEval("document.getElementById('box').value"), "\"文本框1\"");

  // A true boolean reads as -1; whole numbers as integers.
  const AutomationObject check = ById("chk");
  EXPECT_EQ(GetNumberProperty(check, "checked"), 0);
  ASSERT_TRUE(SetProperty(check, "checked", Variant(int32_t{1})));
  EXPECT_EQ(GetNumberProperty(check, "checked"), -1);
  EXPECT_TRUE(GetVariantProperty(check, "checked").Is<bool>());
  EXPECT_TRUE(GetVariantProperty(document_, "forms").Is<AutomationObject>());
  EXPECT_EQ(GetVariantProperty(GetObjectProperty(document_, "forms"), "length").As<int32_t>() != nullptr, true);

  // null and undefined are empty values of a call that succeeded.
  EXPECT_TRUE(GetVariantProperty(ById("box"), "onclick").IsEmpty());
  EXPECT_TRUE(LastCallSucceeded());
}

TEST_F(MemberAccessTest, AReadOfAMethodCallsIt) {
  const AutomationObject box = ById("box");
  EXPECT_EQ(GetTextProperty(box, "getAttribute", {Variant("name")}), "n1");
  // Without arguments as well: checkValidity() is true.
  EXPECT_EQ(GetNumberProperty(box, "checkValidity"), -1);
  // A call of a property reads it.
  EXPECT_EQ(CallTextMethod(box, "value"), "v1");
}

TEST_F(MemberAccessTest, APropertyReadWithArgumentsIndexesItsCollection) {
  EXPECT_EQ(GetTextProperty(GetObjectProperty(document_, "forms", {Variant(1.0)}), "id"), "f2");
  EXPECT_EQ(GetTextProperty(GetObjectProperty(document_, "forms", {Variant("first")}), "id"), "f1");
  EXPECT_TRUE(GetObjectProperty(document_, "forms", {Variant(int32_t{-1})}).IsEmpty());
  EXPECT_EQ(GetTextProperty(document_, "title", {Variant(1)}), "");
  EXPECT_FALSE(LastCallSucceeded());
}

TEST_F(MemberAccessTest, WritesGoToExistingWritableMembersOnly) {
  const AutomationObject box = ById("box");
  EXPECT_TRUE(SetProperty(box, "VALUE", Variant("x")));
  EXPECT_EQ(PageEval("document.getElementById('box').value"), "\"x\"");
  EXPECT_FALSE(SetProperty(box, "tagName", Variant("div")));     // read-only
  EXPECT_FALSE(SetProperty(box, "noSuchMember", Variant("x")));  // missing
  EXPECT_FALSE(SetProperty(box, "focus", Variant("x")));         // a method
  EXPECT_EQ(PageEval("typeof document.getElementById('box').focus"), "\"function\"");
  EXPECT_EQ(PageEval("document.getElementById('box').tagName"), "\"INPUT\"");
}

TEST_F(MemberAccessTest, HandlesCrossAsArguments) {
  const AutomationObject body = GetObjectProperty(document_, "body");
  EXPECT_TRUE(CallBoolMethod(body, "contains", {Variant(ById("para"))}));
  EXPECT_TRUE(LastCallSucceeded());
  EXPECT_FALSE(CallBoolMethod(ById("para"), "contains", {Variant(body)}));
  EXPECT_TRUE(LastCallSucceeded());

  // An object of another bridge cannot cross: the call fails instead of using it.
  DomBridge other(host().view());
  const AutomationObject foreign = CallObjectMethod(MakeDocumentObject(other), "getElementById", {Variant("para")});
  ASSERT_FALSE(foreign.IsEmpty());
  EXPECT_FALSE(CallBoolMethod(body, "contains", {Variant(foreign)}));
  EXPECT_FALSE(LastCallSucceeded());
  // Each bridge keeps its own table.
  EXPECT_EQ(GetTextProperty(foreign, "id"), "para");
  EXPECT_EQ(GetTextProperty(ById("para"), "id"), "para");
}

TEST_F(MemberAccessTest, FailuresGiveEmptyValues) {
  EXPECT_TRUE(CallObjectMethod(document_, "querySelector", {Variant("!!not a selector")}).IsEmpty());
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_EQ(GetTextProperty(document_, "noSuchMember"), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_TRUE(ById("noSuchId").IsEmpty());
}

TEST_F(MemberAccessTest, StepsInOneRequestGiveWhatEachGivesAlone) {
  // In order: a write, a read that sees it, a call with an argument, a member that fails
  // (the steps after it still run), a refused write, a method that throws, and an object.
  const AutomationObject box = ById("box");
  const Variant written("steps"), selector("input"), badSelector("!!"), div("div");
  const MemberStep steps[] = {WriteStep("VALUE", written), ReadStep("value"),  CallStep("matches", {&selector, 1}),
                              ReadStep("noSuchMember"),    WriteStep("tagName", div),
                              CallStep("querySelector", {&badSelector, 1}), ReadStep("form")};
  const auto* requests = dynamic_cast<const ItemReader*>(box.get());
  ASSERT_NE(requests, nullptr);
  const uint64_t before = requests->RequestSerial();
  const std::vector<std::optional<Variant>> results = RunMemberSteps(box, steps);
  EXPECT_EQ(requests->RequestSerial(), before + 1);  // one request
  ASSERT_EQ(results.size(), std::size(steps));
  EXPECT_TRUE(results[0].has_value());
  EXPECT_EQ(TextOfResult(results[1]), "steps");
  EXPECT_TRUE(BoolOfResult(results[2]));
  EXPECT_FALSE(results[3].has_value());
  EXPECT_FALSE(results[4].has_value());
  EXPECT_FALSE(results[5].has_value());
  ASSERT_TRUE(results[6].has_value());
  const AutomationObject* form = results[6]->As<AutomationObject>();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(GetTextProperty(*form, "name"), "first");  // a live handle
  EXPECT_EQ(PageEval("document.getElementById('box').value"), "\"steps\"");
}

// Hands every member access to another object, without running steps itself: steps on it
// are done one by one.
class Forwarding final : public Dispatch {
 public:
  explicit Forwarding(AutomationObject inner) : inner_(std::move(inner)) {}
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    return inner_.get()->Get(name, args);
  }
  bool Put(std::string_view name, const Variant& value) override { return inner_.get()->Put(name, value); }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    return inner_.get()->Call(name, args);
  }

 private:
  AutomationObject inner_;
};

TEST_F(MemberAccessTest, StepsOnEarlierResultsGiveTheSameInOneRequestAndOneByOne) {
  // A collection and its item; a read on a text (no object) and on a failed step; a method
  // given an earlier result (a handle, then a failed step's empty value) as its last
  // argument; references to steps that are not earlier.
  const Variant name("n1"), id("box"), selector("#box"), pattern("*");
  const MemberStep steps[] = {
      CallStep("getElementsByName", {&name, 1}),               // 0
      CallStep("item").On(0),                                  // 1: the box
      ReadStep("value").On(1),                                 // 2: "v1"
      ReadStep("length").On(2),                                // 3: a text is no object
      ReadStep("noSuchMember"),                                // 4: fails
      ReadStep("id").On(4),                                    // 5: acts on a failed step
      CallStep("contains").WithResultOf(1),                    // 6: document.contains(box)
      CallStep("getElementById", {&id, 1}).WithResultOf(4),    // 7: the extra argument is empty
      CallStep("querySelector", {&selector, 1}).On(7),          // 8: no descendant matches
      ReadStep("tagName").On(9),                               // 9: not an earlier step
      CallStep("matches", {&pattern, 1}).On(1).WithResultOf(12),  // 10: not an earlier step
  };
  const auto* requests = dynamic_cast<const ItemReader*>(document_.get());
  ASSERT_NE(requests, nullptr);
  const uint64_t before = requests->RequestSerial();
  const std::vector<std::optional<Variant>> together = RunMemberSteps(document_, steps);
  EXPECT_EQ(requests->RequestSerial(), before + 1);
  const AutomationObject forwarding(std::make_shared<Forwarding>(document_));
  const std::vector<std::optional<Variant>> alone = RunMemberSteps(forwarding, steps);
  ASSERT_EQ(together.size(), std::size(steps));
  ASSERT_EQ(alone.size(), std::size(steps));
  for (const auto* results : {&together, &alone}) {
    SCOPED_TRACE(results == &together ? "one request" : "one by one");
    const AutomationObject box = ObjectOfResult((*results)[1]);
    EXPECT_EQ(GetTextProperty(box, "id"), "box");
    EXPECT_EQ(TextOfResult((*results)[2]), "v1");
    EXPECT_FALSE((*results)[3].has_value());
    EXPECT_FALSE((*results)[4].has_value());
    EXPECT_FALSE((*results)[5].has_value());
    EXPECT_TRUE(BoolOfResult((*results)[6]));
    EXPECT_EQ(GetTextProperty(ObjectOfResult((*results)[7]), "id"), "box");
    ASSERT_TRUE((*results)[8].has_value());
    EXPECT_TRUE((*results)[8]->IsEmpty());
    EXPECT_FALSE((*results)[9].has_value());
    EXPECT_FALSE((*results)[10].has_value());
  }
}

struct TypingCase {
  const char* field;     // markup of the field, id "t"
  const char* typed;     // UTF-8
  bool written;
  const char* expected;  // the field's value afterwards, as JSON
};

TEST_F(MemberAccessTest, TypingStepLeavesWhatTypingWouldInOneRequestAndOneByOne) {
  const TypingCase cases[] = {
      {R"(<input id="t">)", "abcdef", true, R"("abcdef")"},
      {R"(<input id="t" maxlength="3">)", "abcdef", true, R"("abc")"},
      // Three units would split the emoji's surrogate pair: two go in.
      {R"(<input id="t" maxlength="3">)", "ab\xF0\x9F\x98\x80", true, R"("ab")"},
      {R"(<input id="t" maxlength="4">)", "ab\xF0\x9F\x98\x80", true, "\"ab\xF0\x9F\x98\x80\""},
      {R"(<input id="t" maxlength="0">)", "abc", true, R"("")"},
      {R"(<input id="t" readonly value="kept">)", "abc", false, R"("kept")"},
      {R"(<input id="t" disabled value="kept">)", "abc", false, R"("kept")"},
      {R"(<fieldset disabled><input id="t" value="kept"></fieldset>)", "abc", false, R"("kept")"},
      {R"(<textarea id="t" maxlength="2">old</textarea>)", "xyz", true, R"("xy")"},
      // The page refuses a file input's text: nothing written, nothing raised.
      {R"(<input id="t" type="file">)", "abc", false, R"("")"},
  };
  const AutomationObject forwarding(std::make_shared<Forwarding>(document_));
  const AutomationObject* const targets[] = {&document_, &forwarding};
  for (const TypingCase& c : cases) {
    for (const AutomationObject* on : targets) {
      SCOPED_TRACE(std::string(c.field) + (on == &document_ ? " in one request" : " one by one"));
      PageEval(std::string("document.body.innerHTML = '") + c.field + "'; 1");
      const Variant id("t"), typed(FromUtf8(c.typed));
      const MemberStep steps[] = {CallStep("getElementById", {&id, 1}), TypeStep("value", typed).On(0)};
      const std::vector<std::optional<Variant>> results = RunMemberSteps(*on, steps);
      EXPECT_EQ(results[1].has_value(), c.written);
      EXPECT_EQ(PageEval("document.getElementById('t').value"), c.expected);
    }
  }
}

TEST_F(MemberAccessTest, ReleasedHandlesFreeTheirEntries) {
  const int start = bridge_->TableSize();
  ASSERT_GE(start, 1);
  const AutomationObject inputs = CallObjectMethod(document_, "getElementsByTagName", {Variant("input")});
  for (int i = 0; i < 300; ++i) {
    const AutomationObject element = CallObjectMethod(inputs, "item", {Variant(static_cast<double>(i % 2))});
    EXPECT_FALSE(GetTextProperty(element, "type").empty());
  }
  // The last element's release goes out with the next request: only the collection
  // stays beside what was there before.
  EXPECT_EQ(bridge_->TableSize(), start + 1);

  std::vector<AutomationObject> held;
  for (int i = 0; i < 10; ++i) held.push_back(ById("para"));
  EXPECT_EQ(bridge_->TableSize(), start + 11);
  held.clear();
  EXPECT_EQ(bridge_->TableSize(), start + 1);
}

TEST_F(MemberAccessTest, HandlesFromBeforeANavigationReadEmpty) {
  const AutomationObject box = ById("box");
  const AutomationObject window = Window();
  ASSERT_EQ(GetTextProperty(box, "id"), "box");

  CallMethod(window, "navigate", {Variant("about:blank")});
  EXPECT_TRUE(LastCallSucceeded());
  ASSERT_TRUE(host().WaitForLoad());
  ASSERT_EQ(PageEval("location.href"), "\"about:blank\"");

  EXPECT_EQ(GetTextProperty(box, "id"), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_FALSE(SetProperty(box, "value", Variant("late")));
  EXPECT_TRUE(GetObjectProperty(document_, "body").IsEmpty());
  EXPECT_FALSE(LastCallSucceeded());

  // The bridge itself goes on with the new document.
  const AutomationObject fresh = MakeDocumentObject(*bridge_);
  ASSERT_FALSE(fresh.IsEmpty());
  EXPECT_EQ(GetTextProperty(fresh, "URL"), "about:blank");
}

TEST_F(MemberAccessTest, HandlesThatOutliveTheBridgeReadEmpty) {
  const AutomationObject box = ById("box");
  bridge_.reset();
  EXPECT_EQ(GetTextProperty(box, "id"), "");
  EXPECT_FALSE(LastCallSucceeded());
  EXPECT_FALSE(SetProperty(box, "value", Variant("x")));
  EXPECT_TRUE(GetObjectProperty(document_, "body").IsEmpty());
}

}  // namespace
}  // namespace vesperin::testing
