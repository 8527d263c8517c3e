// What the page's own script computes, to compare a family's walk with: the expression runs
// in the page and its text is kept in an attribute of the root element until it is read.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "automation/late_bound.h"
#include "page/page_automation.h"
#include "text/code_page.h"
#include "text/text_list.h"

namespace vesperin::testing {

// The text of a JavaScript expression (UTF-8) evaluated in the page.
inline Text ComputedInPage(PageAutomation& page, const AutomationObject& document, std::string_view expression) {
  AutomationObject root = GetObjectProperty(document, "documentElement");
  CallMethod(root, "removeAttribute", {"data-computed"});
  page.RunScript(FromUtf8("document.documentElement.setAttribute('data-computed', String(" +
                          std::string(expression) + "));"));
  const Text computed = CallTextMethod(root, "getAttribute", {"data-computed"});
  CallMethod(root, "removeAttribute", {"data-computed"});
  return computed;
}

// Lists side by side as rows: the entries of one position joined by '|', rows by '\n'.
inline Text JoinRows(std::initializer_list<const TextList*> lists) {
  Text joined;
  const int32_t rows = lists.size() == 0 ? 0 : (*lists.begin())->Count();
  for (int32_t row = 1; row <= rows; ++row) {
    if (row > 1) joined += '\n';
    bool first = true;
    for (const TextList* list : lists) {
      if (!first) joined += '|';
      first = false;
      if (row <= list->Count()) joined += list->Item(row);
    }
  }
  return joined;
}

}  // namespace vesperin::testing
