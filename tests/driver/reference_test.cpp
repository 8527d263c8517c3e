// The generated reference covers the operation table: one row per entry, in table order,
// each naming the entry's parameters, defaults and result.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "page/page_automation.h"

namespace vesperin {
namespace {

// Reads the whole generated file and keeps each operation or divider row, in file order. The
// pattern cannot cross a newline, so a row counts only when it fits on one line. A missing file
// gives no rows, which fails the size assertions.
std::vector<std::string> Rows() {
  std::ifstream file(VESPERIN_OPERATION_REFERENCE);
  std::stringstream html;
  html << file.rdbuf();
  const std::string text = html.str();
  std::vector<std::string> rows;
  const std::regex row("<tr class=\"(operation|divider)\"[^\n]*</tr>");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), row); it != std::sregex_iterator(); ++it) {
    rows.push_back(it->str());
  }
  return rows;
}

TEST(OperationReference, HasOneRowForEachOfTheTablesEntriesInOrder) {
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), kPageOperationCount);
  const auto& table = PageOperationTable();
  for (std::size_t i = 0; i < table.size(); ++i) {
    const PageOperation& entry = table[i];
    const std::string& row = rows[i];
    // Rows are numbered from 1 in a plain cell, so entry i must show i + 1.
    EXPECT_NE(row.find("<td>" + std::to_string(i + 1) + "</td>"), std::string::npos) << row;
    // An entry with an empty name is a divider and has no name, result or parameters to check.
    if (entry.name.empty()) {
      EXPECT_NE(row.find("class=\"divider\""), std::string::npos) << i;
      continue;
    }
    EXPECT_NE(row.find("<code>" + std::string(entry.name) + "</code>"), std::string::npos) << row;
    EXPECT_NE(row.find(std::string(ResultTypeName(entry.result))), std::string::npos) << row;
    // Each parameter appears as its name in code followed by a space and its type name.
    for (const OperationParameter& parameter : OperationParameters(entry)) {
      EXPECT_NE(row.find("<code>" + std::string(parameter.name) + "</code> " + std::string(ParameterTypeName(parameter.type))),
                std::string::npos)
          << entry.name << " " << parameter.name;
    }
  }
}

TEST(OperationReference, ShowsDefaultsAndOutputs) {
  const std::vector<std::string> rows = Rows();
  ASSERT_EQ(rows.size(), kPageOperationCount);
  // Finds a row by its id attribute. A missing row gives an empty string, so the find below
  // returns npos and the expectation fails.
  auto rowOf = [&](std::string_view name) {
    for (const std::string& row : rows) {
      if (row.find("id=\"" + std::string(name) + "\"") != std::string::npos) return row;
    }
    return std::string();
  };
  EXPECT_NE(rowOf("FillTextBox").find("<code>noFocus</code> boolean, default <code>false</code>"), std::string::npos);
  EXPECT_NE(rowOf("ShowPopup").find("<code>anchor</code> element, may be left out, default <code>none</code>"),
            std::string::npos);
  EXPECT_NE(rowOf("ListLinks").find("<code>addresses</code> text list (output)"), std::string::npos);
  // The empty-text default is shown as two HTML-escaped quotes.
  EXPECT_NE(rowOf("FindElementByNameOrId").find("default <code>&quot;&quot;</code>"), std::string::npos);
}

}  // namespace
}  // namespace vesperin
