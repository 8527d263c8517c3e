// The pieces every family shares: the walk, the kind filters, key matching, the
// out-of-range message and the number labels, on a small in-process stand-in for the page.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "automation/late_bound.h"
#include "fake_page.h"
#include "message_box_recorder.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "page/number_labels.h"
#include "page/out_of_range_message.h"
#include "page/pump_step.h"
#include "platform/message_queue.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

using namespace literals;
using testing::FakeCollection;
using testing::FakeElement;
using testing::MessageBoxRecorder;

// These helpers keep shared pointers to FakeElement and FakeCollection, so a test can still
// inspect reads, item arguments and use counts after handing out an AutomationObject.
std::shared_ptr<FakeElement> Element(std::initializer_list<std::pair<std::string_view, Variant>> members = {}) {
  return std::make_shared<FakeElement>(members);
}

std::shared_ptr<FakeCollection> Collection(std::vector<std::shared_ptr<FakeElement>> elements) {
  return std::make_shared<FakeCollection>(std::move(elements));
}

AutomationObject Handle(const std::shared_ptr<Dispatch>& object) { return AutomationObject(object); }

// The length is read once before visiting, so only the first three items are visited although
// visits append three more. Positions given to the visitor count from 1, while item receives
// indexes from 0, as doubles.
TEST(CollectionWalk, ReadsTheLengthOnceAndAsksItemsWithRealIndexes) {
  auto collection = Collection({Element(), Element(), Element()});
  std::vector<int32_t> visited;
  WalkStop stop = WalkCollection(Handle(collection), [&](const AutomationObject&, int32_t position) {
    visited.push_back(position);
    collection->items.push_back(Element());  // the page grows while it is walked
    return Visit::kGoOn;
  });
  EXPECT_EQ(visited, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(collection->lengthReads, 1);
  ASSERT_EQ(collection->itemArgs.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    ASSERT_TRUE(collection->itemArgs[i].Is<double>());
    EXPECT_EQ(*collection->itemArgs[i].As<double>(), static_cast<double>(i));
  }
  // A walk that runs to the end returns an empty element and position 0.
  EXPECT_TRUE(stop.element.IsEmpty());
  EXPECT_EQ(stop.position, 0);
}

// A use count of 1 for the previous item shows the walk dropped its own reference before it
// fetched the next item.
TEST(CollectionWalk, ReleasesEachElementBeforeFetchingTheNext) {
  auto collection = Collection({Element(), Element(), Element()});
  std::vector<long> previousUses;
  WalkCollection(Handle(collection), [&](const AutomationObject&, int32_t position) {
    if (position > 1) previousUses.push_back(collection->items[static_cast<std::size_t>(position - 2)].use_count());
    return Visit::kGoOn;
  });
  // Only the collection itself still holds the element of the iteration before.
  EXPECT_EQ(previousUses, (std::vector<long>{1, 1}));
}

// Each kGoOn visit is followed by a pump that runs queued messages, so visit 2 sees message 1 and
// visit 3 sees 1 and 2. Stopping at position 3 returns items[2] and that position.
TEST(CollectionWalk, PumpsAfterEveryVisitThatDoesNotEndTheWalk) {
  auto collection = Collection({Element(), Element(), Element(), Element()});
  std::vector<int32_t> dispatched;
  std::vector<std::vector<int32_t>> seenAtVisit;
  WalkStop stop = WalkCollection(Handle(collection), [&](const AutomationObject&, int32_t position) {
    seenAtVisit.push_back(dispatched);
    PostMessageToQueue([&dispatched, position] { dispatched.push_back(position); });
    return position == 3 ? Visit::kStop : Visit::kGoOn;
  });
  EXPECT_EQ(stop.position, 3);
  EXPECT_TRUE(stop.element.SameObject(Handle(collection->items[2])));
  EXPECT_EQ(seenAtVisit, (std::vector<std::vector<int32_t>>{{}, {1}, {1, 2}}));
  EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2}));  // the stopping visit is not followed by a pump
  ProcessPendingEvents();
  EXPECT_EQ(dispatched, (std::vector<int32_t>{1, 2, 3}));
}

// With kNoPump, messages posted by visits wait until ProcessPendingEvents.
TEST(CollectionWalk, WithoutPumpingLeavesMessagesQueued) {
  auto collection = Collection({Element(), Element()});
  int dispatched = 0;
  WalkCollection(
      Handle(collection),
      [&](const AutomationObject&, int32_t) {
        PostMessageToQueue([&dispatched] { ++dispatched; });
        return Visit::kGoOn;
      },
      Pumping::kNoPump);
  EXPECT_EQ(dispatched, 0);
  ProcessPendingEvents();
  EXPECT_EQ(dispatched, 2);
}

// The first function answers whether the toolkit has input, and the second turns pending input
// into a queued message. Here each step that ran a message returns true, so the loop spins until a
// step has polled and run the input message.
TEST(PumpStep, RunsQueuedMessagesAtOnceAndToolkitInputWhenItAsks) {
  // A toolkit with one input event, which a poll turns into a message.
  bool toolkitInput = false;
  int asked = 0;
  std::vector<std::string> ran;
  InstallEventSource({[&] {
                        ++asked;
                        return toolkitInput;
                      },
                      [&](bool) {
                        if (!toolkitInput) return;
                        toolkitInput = false;
                        PostMessageToQueue([&ran] { ran.push_back("input"); });
                      }});
  // Queued messages run at every step, whether or not the toolkit is asked.
  for (int i = 0; i < 3; ++i) {
    PostMessageToQueue([&ran] { ran.push_back("queued"); });
    EXPECT_TRUE(PumpStep());
  }
  EXPECT_EQ(ran, (std::vector<std::string>(3, "queued")));
  // Toolkit input is taken by a later step, once the toolkit is asked again.
  toolkitInput = true;
  const int askedBefore = asked;
  while (!PumpStep()) {
  }
  EXPECT_GT(asked, askedBefore);
  EXPECT_FALSE(toolkitInput);
  EXPECT_EQ(ran.back(), "input");
  // Removing the source matters because its lambdas capture this test's locals by reference.
  InstallEventSource({});
}

// An empty handle gives no visits and no error.
TEST(CollectionWalk, AnEmptyHandleIsAnEmptyCollection) {
  int visits = 0;
  WalkCollection(AutomationObject(), [&](const AutomationObject&, int32_t) {
    ++visits;
    return Visit::kGoOn;
  });
  EXPECT_EQ(visits, 0);
}

// Cuts toward zero, turns NaN into 0 and clamps values past the int32_t range to its limits.
TEST(TruncateToInteger, CutsTowardZeroAndStaysInRange) {
  EXPECT_EQ(TruncateToInteger(3.9), 3);
  EXPECT_EQ(TruncateToInteger(-1.5), -1);
  EXPECT_EQ(TruncateToInteger(std::nan("")), 0);
  EXPECT_EQ(TruncateToInteger(1e12), std::numeric_limits<int32_t>::max());
  EXPECT_EQ(TruncateToInteger(-1e12), std::numeric_limits<int32_t>::min());
}

struct KindCase {
  const char* type;
  KindFilter filter;
  bool passes;
};

// Type names compare without regard to case unless TypeCase::kExact is given. Nothing is trimmed,
// so "text " fails, and an empty type fails. Buttons cover submit, reset and button, text boxes
// take password and file, and combos take select-one and select but not select-multiple.
TEST(KindFilter, AcceptsTheKindsTypeNames) {
  const KindCase cases[] = {
      {"submit", {ControlKind::kButton}, true},
      {"RESET", {ControlKind::kButton}, true},
      {"button", {ControlKind::kButton}, true},
      {"text", {ControlKind::kButton}, false},
      {"password", {ControlKind::kTextBox}, true},
      {"File", {ControlKind::kTextBox}, true},
      {"textarea", {ControlKind::kTextArea}, true},
      {"select-one", {ControlKind::kCombo}, true},
      {"select", {ControlKind::kCombo}, true},
      {"select-multiple", {ControlKind::kCombo}, false},
      {"IMAGE", {ControlKind::kImageButton}, true},
      {"radio", {ControlKind::kRadio, TypeCase::kExact}, true},
      {"Radio", {ControlKind::kRadio, TypeCase::kExact}, false},
      {"Radio", {ControlKind::kRadio}, true},
      {"CHECKBOX", {ControlKind::kCheckBox, TypeCase::kExact}, false},
      {"CHECKBOX", {ControlKind::kCheckBox}, true},
      {"", {ControlKind::kTextBox}, false},
      {"text ", {ControlKind::kTextBox}, false},
  };
  for (const auto& c : cases) {
    auto element = Element({{"type", c.type}});
    EXPECT_EQ(PassesKindFilter(Handle(element), c.filter), c.passes) << '"' << c.type << '"';
  }
  EXPECT_FALSE(PassesKindFilter(Handle(Element()), {ControlKind::kTextBox}));  // no type member at all
}

// Only elements that pass the filter are counted: button 2 is RESET at items[2], and the position
// reported is the button count 2. Index 4 (past three buttons) and index 0 find nothing.
TEST(KindFilter, WalkCountsOnlyElementsOfTheKind) {
  auto collection = Collection({Element({{"type", "submit"}}), Element({{"type", "text"}}),
                                Element({{"type", "RESET"}}), Element({{"type", "button"}})});
  WalkStop stop = FindByIndex(Handle(collection), {ControlKind::kButton}, 2);
  EXPECT_TRUE(stop.element.SameObject(Handle(collection->items[2])));
  EXPECT_EQ(stop.position, 2);
  EXPECT_TRUE(FindByIndex(Handle(collection), {ControlKind::kButton}, 4).element.IsEmpty());
  EXPECT_TRUE(FindByIndex(Handle(collection), {ControlKind::kButton}, 0).element.IsEmpty());
}

// Member values compare byte for byte, with no case folding or trimming. An absent member reads as
// empty text, so only the empty key matches it.
TEST(KeyMatch, TextsCompareByteForByteAndAbsentReadsEmpty) {
  auto element = Element({{"name", "Go"}, {"title", "中文"_cp}});
  const KeyTest byName[] = {ByMember("name")};
  EXPECT_TRUE(KeyMatcher("Go").Passes(Handle(element), 9, byName));
  EXPECT_FALSE(KeyMatcher("go").Passes(Handle(element), 9, byName));
  EXPECT_FALSE(KeyMatcher("Go ").Passes(Handle(element), 9, byName));
  EXPECT_TRUE(KeyMatcher("中文"_cp).MemberEquals(Handle(element), "title"));
  EXPECT_TRUE(KeyMatcher("").MemberEquals(Handle(element), "id"));  // absent member
  EXPECT_FALSE(KeyMatcher("x").MemberEquals(Handle(element), "id"));
}

// A key matches when its number lies within 1e-7 of the position. "2.00000005" is 5e-8 away and
// "1.99999991" 9e-8, so both pass, while "2.001" fails. Leading spaces, trailing letters and the
// full-width digit are accepted.
TEST(KeyMatch, PositionWithinOneTenMillionth) {
  struct Case {
    Text key;
    int32_t position;
    bool matches;
  };
  const Case cases[] = {
      {"2", 2, true},       {"2.00000005", 2, true}, {"1.99999991", 2, true}, {"2.001", 2, false},
      {" 2abc", 2, true},   {"２"_cp, 2, true},      {"abc", 1, false},      {"", 1, false},
      {"0", 0, true},       {"-1", 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeyMatcher(c.key).PositionEquals(c.position), c.matches) << c.key << " at " << c.position;
  }
}

// The walk stops at the first element where any test passes. Element 1 matches by text before
// element 2 can match by position, and once innerText has passed, href is never read.
TEST(KeyMatch, FirstElementPassingAnyTestWinsInDocumentOrder) {
  // The key "2" is the first element's text and the second element's position.
  auto collection = Collection({Element({{"innerText", "2"}}), Element({{"innerText", "b"}})});
  const KeyTest tests[] = {ByMember("innerText"), ByMember("href"), ByPosition()};
  WalkStop stop = FindByKey(Handle(collection), tests, "2");
  EXPECT_EQ(stop.position, 1);
  // The member is asked for exactly as the operation spells it.
  EXPECT_EQ(collection->items[0]->reads, (std::vector<std::string>{"innerText"}));

  // With only the position test, "2" finds the second element and "3", past the end, gives
  // position 0.
  const KeyTest positionOnly[] = {ByPosition()};
  EXPECT_EQ(FindByKey(Handle(collection), positionOnly, "2").position, 2);
  EXPECT_EQ(FindByKey(Handle(collection), positionOnly, "3").position, 0);
}

// Under a kind filter the position is the count of radios: the third item is the second radio, so
// "2" matches it by position, since its name "s" doesn't match.
TEST(KeyMatch, KindPositionIsTheCounterNotTheItem) {
  auto collection = Collection({Element({{"type", "text"}}), Element({{"type", "radio"}, {"name", "r"}}),
                                Element({{"type", "radio"}, {"name", "s"}})});
  const KeyTest tests[] = {ByMember("name"), ByPosition()};
  WalkStop stop = FindByKey(Handle(collection), {ControlKind::kRadio, TypeCase::kExact}, tests, "2");
  EXPECT_TRUE(stop.element.SameObject(Handle(collection->items[2])));
  EXPECT_EQ(stop.position, 2);
}

// For each collection: an index past the length returns false and shows a box only when asked,
// with that collection's prefix and the length. An index equal to the length, 0, and a negative
// index with length 0 all pass without a box.
TEST(OutOfRangeMessage, ShownOnlyPastTheLengthAndWhenAsked) {
  const Text caption = ConcatText({"★Quillet★提醒你！"_cp, "http://vesperin.example.org"});
  struct Case {
    IndexedCollection collection;
    Text prefix;
  };
  const Case cases[] = {{IndexedCollection::kLinks, "共有链接数目："_cp},
                        {IndexedCollection::kForms, "共有表单数目："_cp},
                        {IndexedCollection::kFrames, "共有框架数目："_cp}};
  for (const auto& c : cases) {
    MessageBoxRecorder boxes;
    EXPECT_FALSE(IndexWithinLength(4, 3, true, c.collection));
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, c.prefix + "3" + " 个！你输入的索引超出范围！"_cp);
    EXPECT_EQ(boxes.shown[0].caption, caption);
    EXPECT_EQ(boxes.shown[0].style, 16u);

    EXPECT_FALSE(IndexWithinLength(4, 3, false, c.collection));
    EXPECT_TRUE(IndexWithinLength(3, 3, true, c.collection));
    EXPECT_TRUE(IndexWithinLength(0, 3, true, c.collection));
    EXPECT_TRUE(IndexWithinLength(-5, 0, true, c.collection));
    EXPECT_EQ(boxes.shown.size(), 1u);
  }
}

// Each label is the kind's word followed by the plain decimal number, with no padding.
TEST(NumberLabels, KindLabelFollowedByTheDecimalNumber) {
  EXPECT_EQ(NumberLabel(ControlKind::kButton, 1), "按钮1"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kTextBox, 12), "文本框12"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kTextArea, 3), "多行文本框3"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kRadio, 4), "单选框4"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kCheckBox, 5), "复选框5"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kCombo, 6), "组合框6"_cp);
  EXPECT_EQ(NumberLabel(ControlKind::kAdvancedButton, 70), "高级按钮70"_cp);
}

}  // namespace
}  // namespace vesperin
