// ItemReader: what a collection that lives in another process can offer beside the
// late-bound protocol, so that a walk over many items costs a few round trips instead of
// one per member read: the same members of a run of items read in one request, and label
// writes to items queued to go with the next request.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "automation/automation_object.h"
#include "automation/member_steps.h"
#include "automation/variant.h"
#include "text/text.h"

namespace vesperin {

// Items of one kind: those whose "type" reads as one of these names (after lowering the
// letters A to Z when lowered is set). An item of another kind comes back with every member
// read as failed, which no kind's names accept, so that the page sends nothing more of it.
struct ItemKind {
  std::span<const std::string_view> types;
  bool lowered = true;
};

// Where a walk stops, when it knows up front: at the item whose position is position (the
// count of items of the kind so far, or the item's place in the collection without a kind),
// counted holding the count before the run's first item. The page then passes over the items
// before it (their rows say so and carry no members), sends that item's handle with the run
// and ends the run there.
struct ItemStop {
  int32_t counted = 0;
  int32_t position = 0;
  // Or at the first item of which one of these key tests may pass, tried in order: a member
  // (its place among the members asked for) whose text equals key, or, for kPositionTest, the
  // item's position equal to keyPosition (0: no position does). The page passes over the items
  // that cannot pass (their rows say so and carry no members), ends the run at the first item
  // that may, and sends its handle; the caller decides on that item as on any other.
  static constexpr int32_t kPositionTest = -1;
  std::span<const int32_t> keyTests = {};
  TextView key = {};
  int32_t keyPosition = 0;
  // Steps the page runs on the item the run ends at, in the same request, when the walk
  // surely stops there: at the position, or where a key test passes exactly (a text that
  // crosses as the key, or the key's position). The caller asks only when the walk would
  // do nothing between the run's items but pass over them.
  std::span<const MemberStep> steps = {};
};

class ItemReader {
 public:
  // What a run of items held when it was read.
  struct Rows {
    int32_t count = 0;                           // items read; may be fewer than asked
    std::vector<bool> present;                   // per item: the collection had one there
    std::vector<bool> passedOver;                // per item: of the kind, and before the stop's
                                                 // position or passing no key test of it (its
                                                 // members are not sent)
    std::vector<std::optional<Variant>> values;  // the members of the items sent with theirs,
                                                 // item by item, in the order asked; nullopt
                                                 // where the read failed
    static constexpr uint32_t kNoValues = UINT32_MAX;
    std::vector<uint32_t> valuesAt;              // per item: where its members start in values;
                                                 // kNoValues for one sent without (not there,
                                                 // of another kind, passed over)
    std::optional<Variant> length;               // the collection's "length" when asked; nullopt
                                                 // also when that read failed
    int32_t stopRow = -1;                        // with a stop: the row of the item there, when the
    AutomationObject stopElement;                // run reached it, and that item
    // The results of the stop's steps, one per step as StepRunner gives them, when the page
    // ran them on that item.
    std::optional<std::vector<std::optional<Variant>>> stopStepResults;
  };

  // Items first .. first + count - 1 (0-based, as "item" counts), no further than the
  // collection's length; with withLength, the length is read first and given too; with a
  // kind, "type" must be the first member; with a stop, the run ends at that item. nullopt
  // when the request failed as a whole. Objects come back as empty handles: only their kind
  // counts.
  virtual std::optional<Rows> ReadItems(int32_t first, int32_t count, std::span<const std::string_view> members,
                                        bool withLength, const ItemKind* kind = nullptr,
                                        const ItemStop* stop = nullptr) = 0;

  // A collection that a method of this object gives (a document's "getElementsByTagName"
  // with argument) and its first run of count items as ReadItems with withLength reads it, in
  // one request. The collection is empty, with no rows, when the method gives no object;
  // nullopt when the request failed as a whole.
  struct CollectionRun {
    AutomationObject collection;
    std::optional<Rows> rows;
  };
  virtual std::optional<CollectionRun> ReadCollectionItems(std::string_view method, TextView argument, int32_t count,
                                                           std::span<const std::string_view> members,
                                                           const ItemKind* kind = nullptr,
                                                           const ItemStop* stop = nullptr) = 0;

  // Writes text into a member of item index (or of item option of that item, when option is
  // 0 or more) with the next request to the page; the write's success is not reported.
  virtual void QueueItemWrite(int32_t index, int32_t option, std::string_view member, const Text& value) = 0;
  // Sends the queued writes now, when there are any.
  virtual void FlushItemWrites() = 0;

  // Counts the requests made to the page this collection belongs to: one that a walk did not
  // make itself may have changed the page under what the walk read ahead.
  virtual uint64_t RequestSerial() const = 0;

 protected:
  ~ItemReader() = default;
};

}  // namespace vesperin
