// What the radio-button, check-box and combo-box operations hand to the page, on a stand-in
// document whose elements keep every value as it was written: the type as read (which a real
// engine always reports in small letters), integers and real numbers, and the key events.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fake_page.h"
#include "message_box_recorder.h"
#include "page/page_automation.h"
#include "page/press_key.h"
#include "platform/keyboard.h"
#include "platform/window_tree.h"
#include "text/code_page.h"
#include "text_lists.h"

namespace vesperin {
namespace {

using testing::FakeCollection;
using testing::FakeElement;
using testing::FoldName;
using testing::ListOf;

// A document whose tag collections are given by tag.
class FakeDocument : public Dispatch {
 public:
  // Reads go through Call, so a property read and a method call behave the same. Only
  // getElementsByTagName with a text argument answers. The tag is matched exactly, without
  // folding. An unknown tag gives a fresh empty collection, so a lookup finds zero elements rather
  // than failing.
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override { return Call(name, args); }
  bool Put(std::string_view, const Variant&) override { return false; }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    if (FoldName(name) != "getelementsbytagname" || args.empty() || !args[0].Is<Text>()) return std::nullopt;
    auto found = collections.find(*args[0].As<Text>());
    if (found == collections.end()) return Variant(AutomationObject(std::make_shared<FakeCollection>(Elements{})));
    return Variant(AutomationObject(found->second));
  }
  using Elements = std::vector<std::shared_ptr<FakeElement>>;
  std::map<Text, std::shared_ptr<FakeCollection>> collections;
};

// A select whose options are reached with "item".
class FakeSelect : public FakeElement {
 public:
  // The type is "select-one", which makes it a combo box. A call to item with a real-number index
  // returns that option, or an empty value when it is out of range. Other calls, such as focus,
  // fall through and are recorded by FakeElement.
  explicit FakeSelect(std::vector<std::shared_ptr<FakeElement>> items)
      : FakeElement({{"type", "select-one"}}), options(std::move(items)) {}
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    const double* position = args.empty() ? nullptr : args[0].As<double>();
    if (FoldName(name) == "item" && position != nullptr) {
      const double index = *position;
      if (index < 0 || index >= static_cast<double>(options.size())) return Variant();
      return Variant(AutomationObject(options[static_cast<std::size_t>(index)]));
    }
    return FakeElement::Call(name, args);
  }
  std::vector<std::shared_ptr<FakeElement>> options;
};

// A temporary window node answers every message with the document. The page takes the document
// while attaching and keeps it after the node is destroyed, so the tests use the automation only
// after Bind returns.
void Bind(PageAutomation& page, const std::shared_ptr<Dispatch>& document) {
  WindowHandle window = CreateWindowNode(0, "Internet Explorer_Server", [document](WindowHandle, uint32_t, uintptr_t, intptr_t) {
    return static_cast<intptr_t>(LresultFromObject(AutomationObject(document)));
  });
  ASSERT_TRUE(page.AttachWindow(window, true));
  DestroyWindowNode(window);
}

// A value written out with its type, to compare what was handed over.
std::string Describe(const Variant& value) {
  // Integer is checked before real, so integer 2 and real 2.0 describe differently. Example:
  // Variant(1.0) gives "real 1.000000", through std::to_string.
  if (const auto* i = value.As<int32_t>()) return "integer " + std::to_string(*i);
  if (const auto* d = value.As<double>()) return "real " + std::to_string(*d);
  if (const auto* t = value.As<Text>()) return "text " + std::string(*t);
  if (const auto* b = value.As<bool>()) return *b ? "true" : "false";
  return value.IsEmpty() ? "empty" : "object";
}

Text TextOfVariant(const std::optional<Variant>& value) {
  // A missing or non-text value gives a placeholder, so a comparison against a real expected text
  // fails and shows why.
  const Text* text = value ? value->As<Text>() : nullptr;
  return text != nullptr ? *text : Text("(not a text)");
}

// This goes through Get, so each check also appends the name to the element's reads.
std::optional<Variant> Member(FakeElement& element, std::string_view name) {
  const std::span<const Variant> none;
  return element.Get(name, none);
}

// Keys as the keyboard seam receives them: the key and whether it is the key-up event.
class KeyRecorder {
 public:
  // The recorded pair is the key code and true for key-up. The keyboard that was installed before
  // is kept and put back by the destructor, so each recorder sees only the keys sent during its
  // own lifetime.
  KeyRecorder()
      : previous_(InstallKeyboard([this](uint8_t key, uint32_t flags) {
          keys.emplace_back(key, (flags & KEYEVENTF_KEYUP) != 0);
        })) {}
  ~KeyRecorder() { InstallKeyboard(std::move(previous_)); }
  std::vector<std::pair<int, bool>> keys;

 private:
  KeyboardImpl previous_;
};

// The collection order is capital radio, small radio, capital check box, small check box. Only the
// small-letter radio is checked.
struct TypedInputs {
  std::shared_ptr<FakeElement> radioLower = std::make_shared<FakeElement>(
      std::initializer_list<std::pair<std::string_view, Variant>>{{"type", "radio"}, {"name", "r"}, {"checked", true}});
  std::shared_ptr<FakeElement> radioCapital = std::make_shared<FakeElement>(
      std::initializer_list<std::pair<std::string_view, Variant>>{{"type", "Radio"}, {"name", "R"}});
  std::shared_ptr<FakeElement> checkCapital = std::make_shared<FakeElement>(
      std::initializer_list<std::pair<std::string_view, Variant>>{{"type", "CHECKBOX"}, {"name", "C"}});
  std::shared_ptr<FakeElement> checkLower = std::make_shared<FakeElement>(
      std::initializer_list<std::pair<std::string_view, Variant>>{{"type", "checkbox"}, {"name", "c"}});
  std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();

  TypedInputs() {
    document->collections["input"] =
        std::make_shared<FakeCollection>(FakeDocument::Elements{radioCapital, radioLower, checkCapital, checkLower});
  }
};

TEST(ToggleFamilies, OnlyTheListingsLowerCaseTheType) {
  TypedInputs page;
  PageAutomation automation;
  Bind(automation, page.document);
  // Counting compares the type exactly, so only the small-letter element of each family is
  // counted.
  EXPECT_EQ(automation.GetRadioCount(), 1);
  EXPECT_EQ(automation.GetCheckBoxCount(), 1);
  TextList names;
  // The listings lower-case the type and so list both elements. The return follows the tags list:
  // 0 with no tags list, 2 when tags are gathered, while the names are filled either way.
  EXPECT_EQ(automation.ListRadios(nullptr, &names), 0);
  EXPECT_EQ(names, ListOf({"R", "r"}));
  names = TextList();
  TextList tags;
  EXPECT_EQ(automation.ListCheckBoxes(&tags, &names), 2);
  EXPECT_EQ(names, ListOf({"C", "c"}));
  // Position 1 is the small-letter element for every other operation.
  Text name, state;
  // Although the capital radio comes first in the collection, position 1 is the small one, because
  // this operation skips the capital.
  automation.GetRadioInfoByIndex(1, nullptr, &name, nullptr, &state);
  EXPECT_EQ(name, "r");
  // Only one check box is counted, so position 2 does not exist and nothing is written.
  EXPECT_FALSE(automation.SetCheckBoxNameByIndex(2, "x"));
  EXPECT_TRUE(automation.SetCheckBoxNameByIndex(1, "x"));
  EXPECT_EQ(TextOfVariant(Member(*page.checkLower, "name")), "x");
  EXPECT_EQ(TextOfVariant(Member(*page.checkCapital, "name")), "C");
}

TEST(ToggleFamilies, CheckWritesTheIntegerOneThenFiresUncheckWritesZero) {
  TypedInputs page;
  PageAutomation automation;
  Bind(automation, page.document);
  // "1" is taken as position 1, the small-letter check box. Checking writes the integer 1 and then
  // fires onclick.
  EXPECT_TRUE(automation.CheckCheckBox("1"));
  auto checked = Member(*page.checkLower, "checked");
  ASSERT_TRUE(checked && checked->Is<int32_t>());
  EXPECT_EQ(*checked->As<int32_t>(), 1);
  ASSERT_EQ(page.checkLower->calls, std::vector<std::string>{"FireEvent"});
  EXPECT_EQ(TextOfVariant(page.checkLower->callArgs[0][0]), "onclick");

  // Unchecking writes the integer 0 and fires no event.
  EXPECT_TRUE(automation.UncheckRadio("r"));
  checked = Member(*page.radioLower, "checked");
  ASSERT_TRUE(checked && checked->Is<int32_t>());
  EXPECT_EQ(*checked->As<int32_t>(), 0);
  EXPECT_TRUE(page.radioLower->calls.empty());
  // The capitalised ones are not found, by name or by position.
  EXPECT_FALSE(automation.CheckRadio("R"));
  // Neither the capital name "R" nor position 2 reaches the capital radio.
  EXPECT_FALSE(automation.CheckRadio("2"));
  EXPECT_TRUE(page.radioCapital->calls.empty());
}

TEST(ToggleFamilies, StateIsTrueOnlyForWhatConvertsToMinusOne) {
  struct Case {
    Variant checked;
    const char* state;  // UTF-8
  };
  // 真 appears only for values that convert to -1: true, the integer -1 and the text "-1". The real
  // 1.0, an empty value, false and "x" give 假. The info call and the listing agree case by case.
  const Case cases[] = {{Variant(true), "真"}, {Variant(false), "假"}, {Variant(int32_t{-1}), "真"},
                        {Variant(1.0), "假"},  {Variant(), "假"},      {Variant("-1"), "真"},
                        {Variant("x"), "假"}};
  for (const Case& c : cases) {
    auto radio = std::make_shared<FakeElement>(
        std::initializer_list<std::pair<std::string_view, Variant>>{{"type", "radio"}, {"checked", c.checked}});
    auto document = std::make_shared<FakeDocument>();
    document->collections["input"] = std::make_shared<FakeCollection>(FakeDocument::Elements{radio});
    PageAutomation automation;
    Bind(automation, document);
    Text state;
    automation.GetRadioInfoByIndex(1, nullptr, nullptr, nullptr, &state);
    EXPECT_EQ(state, FromUtf8(c.state)) << c.state;
    TextList states;
    automation.ListRadios(nullptr, nullptr, nullptr, &states);
    EXPECT_EQ(states, ListOf({FromUtf8(c.state)}));
  }
}

TEST(PressKey, ModesSendUpThenDownOrOneOfThem) {
  struct Case {
    int32_t mode;
    std::vector<std::pair<int, bool>> keys;
  };
  // Modes 0 and 3, -1 and the default send key-up and then key-down; mode 1 sends only key-down
  // and mode 2 only key-up. 40 is the code the seam receives for VK_DOWN.
  const Case cases[] = {{0, {{40, true}, {40, false}}}, {1, {{40, false}}}, {2, {{40, true}}},
                        {3, {{40, true}, {40, false}}}, {-1, {{40, true}, {40, false}}}};
  for (const Case& c : cases) {
    KeyRecorder recorder;
    PressKey(VK_DOWN, c.mode);
    EXPECT_EQ(recorder.keys, c.keys) << c.mode;
  }
  KeyRecorder recorder;
  PressKey(VK_DOWN);
  EXPECT_EQ(recorder.keys, (std::vector<std::pair<int, bool>>{{40, true}, {40, false}}));
}

// The "*" collection holds the multiple select first and the single one second. Since only single
// selects are combo boxes, combo 1 is the single select and combo 2 does not exist.
struct ComboPage {
  std::shared_ptr<FakeElement> first = std::make_shared<FakeElement>(
      std::initializer_list<std::pair<std::string_view, Variant>>{{"text", "a"}, {"value", "va"}});
  std::shared_ptr<FakeSelect> multiple =
      std::make_shared<FakeSelect>(std::vector<std::shared_ptr<FakeElement>>{});
  std::shared_ptr<FakeSelect> select = std::make_shared<FakeSelect>(std::vector<std::shared_ptr<FakeElement>>{first});
  std::shared_ptr<FakeDocument> document = std::make_shared<FakeDocument>();

  ComboPage() {
    // The type is changed after construction because FakeSelect always starts as "select-one".
    multiple->Put("type", Variant("select-multiple"));
    document->collections["*"] = std::make_shared<FakeCollection>(FakeDocument::Elements{multiple, select});
  }
};

TEST(ComboBoxes, TheKeyboardRouteWritesTheOptionBeforeAsARealNumberFocusesAndPressesDown) {
  struct Case {
    int32_t item;
    bool byKeyboard;
    Variant written;
    bool keys;
  };
  // Without the keyboard, the item is written as an integer and nothing else happens. With it, the
  // option before is written as a real number and the select is focused, so the Down key lands on
  // the target. Example: item 2 writes 1.0, and item 0 writes -1.0, meaning nothing selected, so
  // Down selects the first option.
  const Case cases[] = {{2, false, Variant(int32_t{2}), false},
                        {2, true, Variant(1.0), true},
                        {0, true, Variant(-1.0), true},
                        {0, false, Variant(int32_t{0}), false}};
  for (const Case& c : cases) {
    ComboPage page;
    PageAutomation automation;
    Bind(automation, page.document);
    KeyRecorder recorder;
    EXPECT_TRUE(automation.SelectComboItemByIndex(1, c.item, c.byKeyboard));
    auto written = Member(*page.select, "selectedIndex");
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(Describe(*written), Describe(c.written)) << c.item << c.byKeyboard;
    EXPECT_EQ(page.select->calls, c.keys ? std::vector<std::string>{"focus"} : std::vector<std::string>{});
    // Up, down (which moves the selection), and the closing up that keeps the key from repeating.
    using Keys = std::vector<std::pair<int, bool>>;
    const Keys pressed{{40, true}, {40, false}, {40, true}};
    EXPECT_EQ(recorder.keys, c.keys ? pressed : Keys());
    // Combo 2 is past the end, so this call fails; no keys follow, since the key check already
    // ran.
    EXPECT_FALSE(automation.SelectComboItemByIndex(2, c.item, c.byKeyboard));  // the multiple select is none
  }
}

TEST(ComboBoxes, OptionValueIsWrittenAsAnInteger) {
  ComboPage page;
  PageAutomation automation;
  Bind(automation, page.document);
  // Option 1 reaches the select's only option, at item position 0, so option numbers are 1-based
  // here. The value 42 is stored as an integer, not as text.
  EXPECT_TRUE(automation.SetComboItemValue(1, 1, 42));
  auto value = Member(*page.first, "value");
  ASSERT_TRUE(value && value->Is<int32_t>());
  EXPECT_EQ(*value->As<int32_t>(), 42);
  EXPECT_TRUE(automation.SetComboItemText(1, 1, "t"));
  EXPECT_EQ(TextOfVariant(*Member(*page.first, "text")), "t");
}

// With no document bound, counts are 0, writes fail, a given output is left untouched, lists keep
// their entries and return their existing count, and the frame key is still lower-cased. The count
// calls with the show flag show nothing. Only the form-id and frame-id lookups by index show a
// box, stating the count 0 and an index out of range; the frame-name call at index 0 adds none.
TEST(UnboundFamilies, FindNothingAndShowTheMessageWithTheCountZero) {
  PageAutomation page;
  testing::MessageBoxRecorder boxes;
  KeyRecorder keys;
  EXPECT_EQ(page.GetRadioCount(true), 0);
  EXPECT_EQ(page.GetCheckBoxCount(true), 0);
  EXPECT_FALSE(page.CheckRadio(""));
  EXPECT_FALSE(page.UncheckCheckBox(""));
  EXPECT_FALSE(page.SetRadioNameByIndex(1, "x"));
  Text kept = "kept";
  page.GetCheckBoxInfoByIndex(1, &kept);
  EXPECT_EQ(kept, "kept");
  TextList tags = ListOf({"a"});
  EXPECT_EQ(page.ListRadios(&tags), 1);
  EXPECT_EQ(page.ListComboBoxes(&tags), 1);
  EXPECT_EQ(page.GetComboCount(true), 0);
  EXPECT_EQ(page.GetComboItemCount(1), 0);
  EXPECT_EQ(page.GetComboSelectedIndex(1), 0);
  EXPECT_FALSE(page.SelectComboItemByIndex(1, 1, true));
  // With no combo box found, the keyboard route sends no key at all.
  EXPECT_TRUE(keys.keys.empty());  // no combo box: no key
  EXPECT_FALSE(page.SelectComboItemByText(1, ""));
  EXPECT_FALSE(page.SubmitForm(""));
  EXPECT_EQ(page.GetFormIndex(""), 0);
  EXPECT_EQ(page.GetFormCount(), 0);
  EXPECT_EQ(page.GetFrameCount(), 0);
  EXPECT_EQ(page.GetFrameIndex(""), 0);
  Text key = "ABC";
  EXPECT_TRUE(page.GetFrameElement(key, 0).IsEmpty());
  EXPECT_EQ(key, "abc");
  EXPECT_TRUE(boxes.shown.empty());
  EXPECT_EQ(page.GetFormIdByIndex(1, true), "");
  EXPECT_EQ(page.GetFrameIdByIndex(1, true), "");
  EXPECT_EQ(page.GetFrameNameByIndex(0, true), "");
  ASSERT_EQ(boxes.shown.size(), 2u);
  EXPECT_EQ(boxes.shown[0].text, FromUtf8("共有表单数目：0 个！你输入的索引超出范围！"));
  EXPECT_EQ(boxes.shown[1].text, FromUtf8("共有框架数目：0 个！你输入的索引超出范围！"));
}

}  // namespace
}  // namespace vesperin
