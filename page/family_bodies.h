// The shapes that recur across the families, written once: a listing into caller-owned
// lists with optional numbering, a count with optional numbering, the members of the
// element at a position, and a write by position. A family file names its elements, its
// columns and its numbering, and calls these.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "automation/automation_object.h"
#include "page/key_match.h"
#include "page/kind_filter.h"
#include "text/text.h"
#include "text/text_list.h"

namespace vesperin {

// A member as it is read, and how the read becomes what the caller gets (as read when
// form is null: ToLowerCase for a lower-cased type, for example).
struct Column {
  std::string_view member;
  Text (*form)(TextView read) = nullptr;
};

// Numbering labels: the kind's label and the position, written into these members in order.
struct Numbering {
  ControlKind kind;
  std::span<const std::string_view> members;
};

// Appends one entry per element to each given list (lists[i] receives columns[i]; a null
// list is skipped and its member not read), then numbers the element when markNumbers asks.
// The result is the size of lists[resultColumn] afterwards, 0 when that list is not given.
int32_t ListElements(const AutomationObject& document, const ElementSet& set, std::span<const Column> columns,
                     std::span<TextList* const> lists, std::size_t resultColumn, const Numbering& numbering,
                     bool markNumbers);

// Counts the elements, numbering each when markNumbers asks.
int32_t CountElements(const AutomationObject& document, const ElementSet& set, const Numbering& numbering,
                      bool markNumbers);

// What happens after the element at the index was read.
enum class AfterTarget { kStop, kWalkOn };

// Reads the columns of the element at position index into the outputs (outputs[i] receives
// columns[i]; a null output is skipped and keeps its text). Outputs keep their texts when no
// element has that position. True when one had.
bool ReadByIndex(const AutomationObject& document, const ElementSet& set, int32_t index,
                 std::span<const Column> columns, std::span<Text* const> outputs, AfterTarget after);

// Writes value into member of the element at position index; the success of the write,
// false when no element has that position.
bool WriteByIndex(const AutomationObject& document, const ElementSet& set, int32_t index, std::string_view member,
                  TextView value);

}  // namespace vesperin
