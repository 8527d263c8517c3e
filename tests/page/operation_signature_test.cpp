// The operation table as callers by name see it: every entry names each of its parameters,
// arguments are checked for their kinds, and calling an entry calls its operation.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "page/page_automation.h"

namespace vesperin {
namespace {

// Entries with an empty name are dividers: they take no parameter types and are skipped. Each
// named entry must be unique and must have as many parsed parameters as parameter types, and those
// parameters must have distinct, non-empty names.
TEST(OperationTable, EveryEntryNamesEachOfItsParametersOnce) {
  std::set<std::string_view> names;
  for (const PageOperation& entry : PageOperationTable()) {
    ASSERT_NE(entry.invoke, nullptr) << entry.name;
    if (entry.name.empty()) {
      EXPECT_TRUE(entry.parameterTypes.empty());
      continue;
    }
    // insert().second is false when the name was already present, which marks a name used twice.
    EXPECT_TRUE(names.insert(entry.name).second) << "twice: " << entry.name;
    const auto parameters = OperationParameters(entry);
    // The entry's parameters text is parsed by OperationParameters; a count that differs from
    // parameterTypes means the text and the types disagree.
    ASSERT_EQ(parameters.size(), entry.parameterTypes.size()) << entry.name << ": " << entry.parameters;
    std::set<std::string_view> seen;
    for (const OperationParameter& parameter : parameters) {
      EXPECT_FALSE(parameter.name.empty()) << entry.name;
      EXPECT_TRUE(seen.insert(parameter.name).second) << entry.name << " " << parameter.name;
      // Outputs have no default: the caller always gets them.
      if (IsOutput(parameter.type)) {
        EXPECT_FALSE(parameter.defaultValue) << entry.name << " " << parameter.name;
      }
    }
  }
  // There are 110 distinct names. Together with the 17 dividers counted in the table GUI test,
  // this makes the 127 entries that test expects.
  EXPECT_EQ(names.size(), 110u);
  // Lookup needs the exact name. FillTextBox sits at index 36, while the lowercase spelling and
  // the empty divider name find nothing.
  EXPECT_EQ(FindPageOperation("FillTextBox"), &PageOperationTable()[36]);
  EXPECT_EQ(FindPageOperation("filltextbox"), nullptr);
  EXPECT_EQ(FindPageOperation(""), nullptr);
}

// FillTextBox's third parameter is a boolean whose default text is "false". GetFrame's first
// parameter is in-out text, because the call can rewrite the key it is given.
TEST(OperationTable, KindsAndDefaultsComeFromTheOperations) {
  const PageOperation& fill = *FindPageOperation("FillTextBox");
  const auto parameters = OperationParameters(fill);
  ASSERT_EQ(parameters.size(), 3u);
  EXPECT_EQ(parameters[0].type, ParameterType::kText);
  EXPECT_EQ(parameters[2].type, ParameterType::kBoolean);
  EXPECT_EQ(parameters[2].defaultValue, "false");
  EXPECT_EQ(fill.result, ResultType::kBoolean);

  const PageOperation& frame = *FindPageOperation("GetFrame");
  EXPECT_EQ(frame.parameterTypes[0], ParameterType::kTextInOut);
  EXPECT_EQ(frame.result, ResultType::kElement);
  EXPECT_EQ(FindPageOperation("ShowPopup")->parameterTypes[8], ParameterType::kOptionalElement);
  EXPECT_EQ(FindPageOperation("ListDocumentWindows")->parameterTypes[1], ParameterType::kWindowListOutput);
  EXPECT_EQ(FindPageOperation("Copy")->result, ResultType::kCopy);
}

// An argument fits only a value of its own kind, so a boolean is no integer. An empty PageValue
// fits optional and output kinds but not a required integer.
TEST(OperationTable, ArgumentsFitTheirKindsOnly) {
  EXPECT_TRUE(ArgumentFits(ParameterType::kInteger, PageValue(int32_t{3})));
  EXPECT_FALSE(ArgumentFits(ParameterType::kInteger, PageValue(true)));
  EXPECT_FALSE(ArgumentFits(ParameterType::kInteger, PageValue()));
  EXPECT_TRUE(ArgumentFits(ParameterType::kOptionalInteger, PageValue()));
  EXPECT_FALSE(ArgumentFits(ParameterType::kBoolean, PageValue(int32_t{1})));
  EXPECT_FALSE(ArgumentFits(ParameterType::kText, PageValue(WindowHandle{1})));
  EXPECT_TRUE(ArgumentFits(ParameterType::kTextListOutput, PageValue()));
}

TEST(OperationTable, CallingAnEntryCallsItsOperation) {
  PageAutomation page;
  // 0xFF8000 comes back as "0080FF": the low byte 00 is written first, then 80, then FF. The GUI
  // test's 255 gives "FF0000" in the same way.
  const OperationOutcome hex = FindPageOperation("ColorToHex")->invoke(page, std::vector<PageValue>{int32_t{0xFF8000}});
  EXPECT_EQ(std::get<Text>(hex.result), "0080FF");
  // Unbound: an operation with outputs still hands them back, empty.
  const PageOperation& list = *FindPageOperation("ListLinks");
  // Every argument is an empty PageValue. With no document bound, ListLinks returns 0, and its six
  // outputs still come back as empty lists.
  const OperationOutcome links = list.invoke(page, std::vector<PageValue>(list.parameterTypes.size()));
  EXPECT_EQ(std::get<int32_t>(links.result), 0);
  ASSERT_EQ(links.outputs.size(), 6u);
  EXPECT_EQ(std::get<TextList>(links.outputs[1]), TextList());
  const PageOperation& text = *FindPageOperation("GetPageText");
  // A page with no document bound gives empty page text.
  EXPECT_EQ(std::get<Text>(text.invoke(page, {}).result), "");
}

}  // namespace
}  // namespace vesperin
