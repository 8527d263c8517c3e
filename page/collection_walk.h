// The one walk over collections of page elements that every family uses. A walk is data:
// the collections it goes over in turn (one position counter across them), the kind filter
// that passes over elements of other kinds, and the members each visit reads. The length of
// each collection is read once, items are fetched by position with a real-number index, and
// a pump step follows every visit that does not end the walk.
//
// Because the reads are declared up front, a collection that can read many items in one
// request (automation/item_reader.h) has them read ahead; the visits then read from that.
// What was read ahead is dropped as soon as a pump step dispatched anything or a request
// that the walk did not make itself went to the page, and the walk reads on from the live
// page, so results, visit order and pump steps are those of a walk of single reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/automation_object.h"
#include "automation/member_steps.h"
#include "page/kind_filter.h"
#include "text/text.h"
#include "text/text_list.h"

namespace vesperin {

enum class Visit { kGoOn, kStop };
enum class Pumping { kPump, kNoPump };

// The element a walk stopped at and its position; empty and 0 when the walk ran to the end.
struct WalkStop {
  AutomationObject element;
  int32_t position = 0;
  // The results of the end's steps at the stop, when they went with the walk's request.
  std::optional<std::vector<std::optional<Variant>>> atStopResults;
};

// Where a walk's elements come from: a tag collection of the document
// ("getElementsByTagName"), or a collection member of it ("forms", "frames").
struct CollectionSource {
  enum class From { kTag, kMember };
  From from;
  std::string_view name;
};
constexpr CollectionSource Tag(std::string_view tag) { return {CollectionSource::From::kTag, tag}; }
constexpr CollectionSource DocumentMember(std::string_view member) {
  return {CollectionSource::From::kMember, member};
}

// What a walk knows up front of where it ends, so that it reads ahead in runs that fit:
// kAnyVisit, a visit may end it anywhere (runs start short, since many walks end early);
// kNoVisit, no visit ends it (runs as long as a reply may be); kAtPosition, the visit at
// position ends it and the visits before do nothing but look at their position (long runs,
// and the page sends that element's handle with the run that reaches it); kAtKey, the first
// visit at which one of the key tests passes ends it, and the visits do nothing but try them
// (long runs; the page tries them first, and the elements it finds no test can pass for are
// counted and pumped after without a visit).
struct WalkEnd {
  enum class Kind { kAnyVisit, kNoVisit, kAtPosition, kAtKey };
  Kind kind = Kind::kAnyVisit;
  int32_t position = 0;
  // kAtKey: each test a member among the plan's reads whose text equals key, or, spelled "",
  // the position equal to key read as a number (within 1e-7).
  std::span<const std::string_view> keyTests = {};
  TextView key = {};
  // kAtPosition, kAtKey: steps to run on the element the walk stops at. They may go with the
  // request that finds it, when the walk surely stops there and would do nothing on the way
  // but pass over elements; the stop then carries their results.
  std::span<const MemberStep> atStop = {};
};
inline constexpr WalkEnd kEndsAtAnyVisit{};
inline constexpr WalkEnd kEndsAfterLastVisit{WalkEnd::Kind::kNoVisit};
constexpr WalkEnd EndsAtPosition(int32_t position) { return {WalkEnd::Kind::kAtPosition, position}; }
constexpr WalkEnd EndsAtKey(std::span<const std::string_view> tests, TextView key,
                           std::span<const MemberStep> atStop = {}) {
  return {WalkEnd::Kind::kAtKey, 0, tests, key, atStop};
}

struct WalkPlan {
  std::span<const CollectionSource> sources;  // walked in turn, one position counter across them
  std::optional<KindFilter> filter;           // none: every item, its position its place
  std::span<const std::string_view> reads;    // members a visit may read, as each operation spells them
  Pumping pumping = Pumping::kPump;
  WalkEnd end = kEndsAtAnyVisit;
};

// Declared among a walk's reads, it lets the walk's labels of "innertext" go with the walk's
// next request where an element has no element children to lose.
inline constexpr std::string_view kChildCount = "childElementCount";

class Walker;

// One element of a walk, while it is visited.
class ElementVisit {
 public:
  // The kind counter, or the item's place where the walk has no filter.
  int32_t position() const { return position_; }
  // The member as text, as a read of the live element would give it (an absent or failed
  // member reads empty).
  Text Read(std::string_view member);
  // The same, appended to list: a text read ahead is shared, not copied.
  void AppendRead(std::string_view member, TextList& list);
  // The element itself: a live handle, fetched on first use (empty when the collection has
  // no item there any more).
  const AutomationObject& Element();
  // A numbering label: written into the element's member, its success not asked for.
  void WriteLabel(std::string_view member, const Text& label);
  // The same into the member of the element's option-th item (1-based), when that can go
  // with the walk's own requests; false when it cannot, and nothing was written.
  bool TryWriteItemLabel(int32_t option, std::string_view member, const Text& label);

 private:
  friend class Walker;
  ElementVisit(Walker& walker, int32_t index, int32_t position) : walker_(walker), index_(index), position_(position) {}
  Walker& walker_;
  int32_t index_;  // 0-based place in the current collection
  int32_t position_;
  AutomationObject element_;
  bool fetched_ = false;
};

using Visitor = std::function<Visit(ElementVisit& visit)>;

// Walks the plan's collections of the document in turn.
WalkStop Walk(const AutomationObject& document, const WalkPlan& plan, const Visitor& visit);
// Walks one collection the caller has (the plan's sources are not used).
WalkStop WalkItems(const AutomationObject& collection, const WalkPlan& plan, const Visitor& visit);

// Reading ahead is on by default; off, every read is a live one (for comparing the two).
void SetReadAhead(bool on);
bool ReadAheadOn();

// Calls the "click" method of the element a walk stopped at; true when it stopped at one
// (whatever the page then makes of the click).
bool ClickFoundElement(const WalkStop& stop);

// The results of steps on the element a walk stopped at: those that went with the walk's
// request (the steps given as its end's atStop), else the steps run now; nullopt when the
// walk stopped at none.
std::optional<std::vector<std::optional<Variant>>> RunStepsAtStop(WalkStop& stop, std::span<const MemberStep> steps);

// "getElementsByTagName" with tag, on the document.
AutomationObject TagCollection(const AutomationObject& document, TextView tag);
// The collection's "length", truncated.
int32_t CollectionLength(const AutomationObject& collection);
// "item" with position - 1, the index passed as a real number; empty outside the collection.
AutomationObject CollectionItem(const AutomationObject& collection, int32_t position);

// Walks of one collection whose visits want only the element and its position.
using ElementVisitor = std::function<Visit(const AutomationObject& element, int32_t position)>;
WalkStop WalkCollection(const AutomationObject& collection, const ElementVisitor& visit,
                        Pumping pumping = Pumping::kPump);
WalkStop WalkKind(const AutomationObject& collection, const KindFilter& filter, const ElementVisitor& visit,
                  Pumping pumping = Pumping::kPump);

}  // namespace vesperin
