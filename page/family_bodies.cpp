/*
 * Lists, counts and reads by position, each running one walk whose declared reads come from the
 * columns whose output is given, so a null list or output keeps its member from being read. When
 * numbering will write an "innerText" label, childElementCount joins the reads. Visits read each
 * column through the ElementVisit, passing it through the column's form when there is one, and
 * only then write the numbering label.
 */
#include "page/family_bodies.h"

#include <vector>

#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/number_labels.h"

namespace vesperin {
namespace {

// The members of the columns whose output is given.
template <typename Output>
std::vector<std::string_view> GivenMembers(std::span<const Column> columns, std::span<Output* const> outputs) {
  std::vector<std::string_view> members;
  // Stops at the shorter span, so a column without an output, or an output without a column, is
  // never read.
  for (std::size_t i = 0; i < columns.size() && i < outputs.size(); ++i) {
    if (outputs[i] != nullptr) members.push_back(columns[i].member);
  }
  return members;
}

Text ReadColumn(ElementVisit& visit, const Column& column) {
  Text read = visit.Read(column.member);
  return column.form != nullptr ? column.form(read) : read;
}

void AppendColumn(ElementVisit& visit, const Column& column, TextList& list) {
  // A formed column needs its text in hand; an unformed one goes through AppendRead, which shares
  // a text read ahead instead of copying it.
  if (column.form != nullptr) {
    list.Append(column.form(visit.Read(column.member)));
  } else {
    visit.AppendRead(column.member, list);
  }
}

// A numbering that writes an element's text wants to know whether it has element children.
void AddChildCountFor(const Numbering& numbering, bool markNumbers, std::vector<std::string_view>& reads) {
  if (!markNumbers) return;
  for (std::string_view member : numbering.members) {
    // Either spelling counts, and kChildCount is added once however many such members there are.
    if (member == "innertext" || member == "innerText") {
      reads.push_back(kChildCount);
      return;
    }
  }
}

void WriteNumbering(ElementVisit& visit, const Numbering& numbering) {
  // One label per element, built from the kind and its position, then written into each member in
  // order.
  const Text label = NumberLabel(numbering.kind, visit.position());
  for (std::string_view member : numbering.members) visit.WriteLabel(member, label);
}

}  // namespace

int32_t ListElements(const AutomationObject& document, const ElementSet& set, std::span<const Column> columns,
                     std::span<TextList* const> lists, std::size_t resultColumn, const Numbering& numbering,
                     bool markNumbers) {
  std::vector<std::string_view> reads = GivenMembers(columns, lists);
  AddChildCountFor(numbering, markNumbers, reads);
  // No visit returns kStop, so the walk declares that none ends it and reads ahead in the longest
  // runs.
  const WalkPlan plan{.sources = set.sources, .filter = set.filter, .reads = reads, .end = kEndsAfterLastVisit};
  Walk(document, plan, [&](ElementVisit& visit) {
    for (std::size_t i = 0; i < columns.size() && i < lists.size(); ++i) {
      if (lists[i] != nullptr) AppendColumn(visit, columns[i], *lists[i]);
    }
    // The label comes after the columns, so the listed texts are those from before it was written.
    if (markNumbers) WriteNumbering(visit, numbering);
    return Visit::kGoOn;
  });
  // The count includes entries the list held before the call, not only those appended here.
  if (resultColumn >= lists.size() || lists[resultColumn] == nullptr) return 0;
  return lists[resultColumn]->Count();
}

int32_t CountElements(const AutomationObject& document, const ElementSet& set, const Numbering& numbering,
                      bool markNumbers) {
  int32_t count = 0;
  std::vector<std::string_view> reads;
  AddChildCountFor(numbering, markNumbers, reads);
  const WalkPlan plan{.sources = set.sources, .filter = set.filter, .reads = reads, .end = kEndsAfterLastVisit};
  Walk(document, plan, [&](ElementVisit& visit) {
    ++count;
    if (markNumbers) WriteNumbering(visit, numbering);
    return Visit::kGoOn;
  });
  return count;
}

bool ReadByIndex(const AutomationObject& document, const ElementSet& set, int32_t index,
                 std::span<const Column> columns, std::span<Text* const> outputs, AfterTarget after) {
  const std::vector<std::string_view> reads = GivenMembers(columns, outputs);
  const WalkPlan plan{.sources = set.sources,
                      .filter = set.filter,
                      .reads = reads,
                      .end = after == AfterTarget::kStop ? EndsAtPosition(index) : kEndsAfterLastVisit};
  bool found = false;
  Walk(document, plan, [&](ElementVisit& visit) {
    if (visit.position() != index) return Visit::kGoOn;
    found = true;
    for (std::size_t i = 0; i < columns.size() && i < outputs.size(); ++i) {
      if (outputs[i] != nullptr) *outputs[i] = ReadColumn(visit, columns[i]);
    }
    return after == AfterTarget::kStop ? Visit::kStop : Visit::kGoOn;
  });
  return found;
}

bool WriteByIndex(const AutomationObject& document, const ElementSet& set, int32_t index, std::string_view member,
                  TextView value) {
  WalkStop stop = FindByIndex(document, set, index);
  // A stop at position 0 means the walk ran to the end without finding index.
  if (stop.position == 0) return false;
  return SetProperty(stop.element, member, value);
}

}  // namespace vesperin
