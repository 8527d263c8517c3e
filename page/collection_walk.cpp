#include "page/collection_walk.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/item_reader.h"
#include "automation/late_bound.h"
#include "page/pump_step.h"
#include "text/code_page.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

std::atomic<bool> readAheadOn{true};

// Runs of items read ahead start at a size that one in-page loop reads in about a round
// trip's time, since many walks end early, and grow from there; the reader bounds a reply's
// size itself. A walk that no visit can end early reads long runs from the start, short of
// what the page reads in a good part of the bridge's bound on a busy machine.
constexpr int32_t kFirstRun = 1024;
constexpr int32_t kLongestRun = 16384;
constexpr int32_t kLongestWholeRun = 131072;
// After the page may have changed, the walk reads on in short runs first: a window whose
// handlers keep running in the pump steps would otherwise have long runs read for one visit.
constexpr int32_t kRunAfterChange = 16;

int32_t FirstRunOf(const WalkEnd& end) { return end.kind == WalkEnd::Kind::kAnyVisit ? kFirstRun : kLongestWholeRun; }

// The stops a walk's runs ask the page for.
class RunStops {
 public:
  // members: what the walk reads of each item, which key tests name by their place.
  RunStops(const WalkEnd& end, std::span<const std::string_view> members, bool ofKind)
      : end_(end), ofKind_(ofKind) {
    if (end.kind != WalkEnd::Kind::kAtKey) return;
    for (std::string_view test : end.keyTests) {
      if (test.empty()) {
        keyTests_.push_back(ItemStop::kPositionTest);
        continue;
      }
      const auto found = std::find(members.begin(), members.end(), test);
      if (found == members.end()) return;  // a test the page cannot try: no key stop at all
      keyTests_.push_back(static_cast<int32_t>(found - members.begin()));
    }
    keyStop_ = true;
    // The page can be sure that a text is the key only when the key reaches it unchanged (bytes
    // that are no character of the code page would reach it as another text).
    keyCrossesWhole_ = FromUtf8(ToUtf8(end.key)) == end.key;
    // Positions are whole numbers, so at most one lies within 1e-7 of the key's number.
    const double number = TextToNumber(end.key);
    const double nearest = std::nearbyint(number);
    if (std::isfinite(nearest) && nearest >= 1 && nearest <= INT32_MAX && RealEquals(nearest, number)) {
      keyPosition_ = static_cast<int32_t>(nearest);
    }
  }

  // Whether the page passes over items whose visits would do nothing: those before the
  // position, or those that no key test can pass for.
  bool PassesOver() const { return keyStop_ || (end_.kind == WalkEnd::Kind::kAtPosition && end_.position >= 1); }

  // The stop for a run read after visits: positions count on from the walk's visits so far
  // where they count items of a kind, and are places in the collection where they do not.
  // withSteps: whether the end's steps at the stop may go with the run.
  std::optional<ItemStop> After(int32_t visits, bool withSteps) const {
    const int32_t counted = ofKind_ ? visits : 0;
    const std::span<const MemberStep> steps = withSteps ? end_.atStop : std::span<const MemberStep>();
    if (keyStop_) {
      return ItemStop{counted, 0, keyTests_, end_.key, keyPosition_, keyCrossesWhole_ ? steps : steps.first(0)};
    }
    if (end_.kind != WalkEnd::Kind::kAtPosition || end_.position < 1) return std::nullopt;
    return ItemStop{counted, end_.position, {}, {}, 0, steps};
  }

 private:
  WalkEnd end_;
  bool ofKind_;
  bool keyStop_ = false;
  bool keyCrossesWhole_ = false;
  std::vector<int32_t> keyTests_;
  int32_t keyPosition_ = 0;
};

// What a run of items held when it was read, for as long as nothing may have changed it.
class ReadAhead {
 public:
  // With a kind, the page sends nothing more than that of items of other kinds. counter: the
  // walk's count of visits so far, which a stop counts on from.
  ReadAhead(ItemReader* reader, std::vector<std::string_view> members, std::optional<ItemKind> kind,
            const WalkEnd& end, const RunStops& stops, const int32_t& counter, Pumping pumping)
      : reader_(reader),
        members_(std::move(members)),
        kind_(kind),
        stops_(stops),
        counter_(counter),
        pumping_(pumping),
        longestRun_(end.kind == WalkEnd::Kind::kAnyVisit ? kLongestRun : kLongestWholeRun),
        run_(FirstRunOf(end)) {}

  const ItemKind* kind() const { return kind_ ? &*kind_ : nullptr; }
  std::optional<ItemStop> Stop() const { return stops_.After(counter_, StepsMayGo(pumping_)); }

  // Whether the stop's steps may go with a run: the page then does what the walk would do up
  // to the stop and the steps after, in one go, which is the walk's own order only while no
  // pump step on the way could dispatch anything.
  static bool StepsMayGo(Pumping pumping) { return pumping == Pumping::kNoPump || !AnythingWaiting(); }

  // Whether the run holding index had the stop's steps run in the page, at a later item: the
  // pump steps of the visits before it were then as good as done, with nothing to dispatch.
  bool StepsRanPast(int32_t index) const {
    return valid_ && rows_.items.stopStepResults && index >= rows_.first && index < rows_.first + rows_.items.stopRow;
  }

  // The results of the stop's steps, when the page ran them on the item at index.
  std::optional<std::vector<std::optional<Variant>>> TakeStopStepResults(int32_t index) {
    if (rows_.items.stopRow < 0 || index != rows_.first + rows_.items.stopRow) return std::nullopt;
    return std::exchange(rows_.items.stopStepResults, std::nullopt);
  }

  // The element the page sent for the item at index, where the walk stops, while what was
  // read ahead still holds.
  const AutomationObject* StopElement(int32_t index) const {
    if (!LastUntouched() || rows_.items.stopRow < 0 || index != rows_.first + rows_.items.stopRow) return nullptr;
    return &rows_.items.stopElement;
  }

  // The collection's length read together with the first run, as a walk reads it before
  // its first item; nullopt when it must be read on its own.
  // firstRun: that run and the length, when they came with the collection itself.
  std::optional<int32_t> StartWithLength(std::optional<ItemReader::Rows> firstRun) {
    if (reader_ == nullptr || members_.empty()) return std::nullopt;
    const std::optional<ItemStop> stop = Stop();
    std::optional<ItemReader::Rows> rows =
        firstRun ? std::move(firstRun) : reader_->ReadItems(0, run_, members_, true, kind(), stop ? &*stop : nullptr);
    if (!rows) {
      reader_ = nullptr;
      return std::nullopt;
    }
    // As a live read converts it: a failed or non-numeric length is 0.
    length_ = rows->length ? TruncateToInteger(VariantToNumber(*rows->length)) : 0;
    rows_ = Run{0, std::move(*rows)};
    serial_ = reader_->RequestSerial();
    valid_ = rows_.items.count > 0;
    run_ = std::min(run_ * 8, longestRun_);
    return length_;
  }
  ItemReader* reader() const { return reader_; }

  // The read of member at index, when it was read ahead and still holds.
  const std::optional<Variant>* Find(int32_t index, std::string_view member) {
    if (!Covers(index)) return nullptr;
    auto found = std::find(members_.begin(), members_.end(), member);
    if (found == members_.end()) return nullptr;
    const uint32_t at = rows_.items.valuesAt[static_cast<std::size_t>(index - rows_.first)];
    if (at == ItemReader::Rows::kNoValues) return &kFailed;
    return &rows_.items.values[at + static_cast<std::size_t>(found - members_.begin())];
  }

  // Whether the page sent the item at index without its members and did not pass it over:
  // the collection had none there, or one of another kind than the walk's. Its type would
  // read as a failed read, which no kind takes.
  bool SentWithoutMembers(int32_t index) {
    if (!Covers(index)) return false;
    const auto row = static_cast<std::size_t>(index - rows_.first);
    return rows_.items.valuesAt[row] == ItemReader::Rows::kNoValues &&
           !(row < rows_.items.passedOver.size() && rows_.items.passedOver[row]);
  }

  // Whether the page passed over the item at index: of the walk's kind, and before where the
  // walk stops.
  bool PassedOver(int32_t index) {
    if (!Covers(index)) return false;
    const auto row = static_cast<std::size_t>(index - rows_.first);
    return row < rows_.items.passedOver.size() && rows_.items.passedOver[row];
  }

  // Whether index is read ahead: reads the run that starts there when it is not.
  bool Covers(int32_t index) {
    if (reader_ == nullptr || members_.empty()) return false;
    if (valid_ && reader_->RequestSerial() != serial_) Drop();
    if (valid_ && index >= rows_.first && index < rows_.first + rows_.items.count) return true;
    Fetch(index);
    return valid_;
  }

  // A request of the walk's own went to the page (it changed nothing the walk reads).
  void Own() {
    if (valid_) serial_ = reader_->RequestSerial();
  }
  void Drop() {
    if (valid_) run_ = kRunAfterChange;
    valid_ = false;
  }
  // Whether what was read ahead still holds: no request but the walk's own since.
  bool LastUntouched() const { return valid_ && reader_ != nullptr && reader_->RequestSerial() == serial_; }

  void SetLength(int32_t length) { length_ = length; }

 private:
  struct Run {
    int32_t first = 0;
    ItemReader::Rows items;
  };

  void Fetch(int32_t index) {
    const int32_t count = std::min(run_, length_ - index);
    valid_ = false;
    if (count <= 0) return;
    const std::optional<ItemStop> stop = Stop();
    std::optional<ItemReader::Rows> rows =
        reader_->ReadItems(index, count, members_, false, kind(), stop ? &*stop : nullptr);
    if (!rows || rows->count <= 0) {
      reader_ = nullptr;  // the page does not answer batches: read live from here on
      return;
    }
    rows_ = Run{index, std::move(*rows)};
    serial_ = reader_->RequestSerial();
    valid_ = true;
    run_ = std::min(run_ * 8, longestRun_);
  }

  static inline const std::optional<Variant> kFailed{};

  ItemReader* reader_;
  std::vector<std::string_view> members_;
  std::optional<ItemKind> kind_;
  const RunStops& stops_;
  const int32_t& counter_;
  Pumping pumping_;
  int32_t longestRun_;
  Run rows_;
  bool valid_ = false;
  uint64_t serial_ = 0;
  int32_t run_;
  int32_t length_ = 0;
};

std::vector<std::string_view> MembersToRead(const WalkPlan& plan) {
  std::vector<std::string_view> members;
  if (plan.filter) members.push_back("type");
  for (std::string_view member : plan.reads) {
    if (std::find(members.begin(), members.end(), member) == members.end()) members.push_back(member);
  }
  return members;
}

ItemReader* ReaderOf(const AutomationObject& collection) {
  if (!readAheadOn.load(std::memory_order_relaxed)) return nullptr;
  return dynamic_cast<ItemReader*>(collection.get());
}

AutomationObject CollectionOf(const AutomationObject& document, const CollectionSource& source) {
  if (source.from == CollectionSource::From::kTag) return TagCollection(document, source.name);
  return GetObjectProperty(document, source.name);
}

}  // namespace

// One walk in progress: the collection being walked, its read-ahead and the position counter.
class Walker {
 public:
  Walker(const WalkPlan& plan, const Visitor& visit)
      : plan_(plan), visit_(visit), members_(MembersToRead(plan)), stops_(plan.end, members_, plan.filter.has_value()) {}

  // The kind of the plan's filter, as a reader takes it.
  std::optional<ItemKind> Kind() const {
    if (!plan_.filter) return std::nullopt;
    return ItemKind{TypeNamesOf(plan_.filter->kind), plan_.filter->typeCase == TypeCase::kLowered};
  }

  // Walks the source's collection of the document; true when a visit ended the walk. A
  // document that reads ahead gives the collection with its first run in one request.
  bool WalkSource(const AutomationObject& document, const CollectionSource& source, WalkStop& stop) {
    ItemReader* reader = ReaderOf(document);
    if (reader != nullptr && source.from == CollectionSource::From::kTag && !members_.empty()) {
      const std::optional<ItemKind> kind = Kind();
      const std::optional<ItemStop> itemStop = stops_.After(counter_, ReadAhead::StepsMayGo(plan_.pumping));
      std::optional<ItemReader::CollectionRun> run =
          reader->ReadCollectionItems("getElementsByTagName", source.name, FirstRunOf(plan_.end), members_,
                                      kind ? &*kind : nullptr, itemStop ? &*itemStop : nullptr);
      if (run) return WalkOne(run->collection, stop, std::move(run->rows));
    }
    return WalkOne(CollectionOf(document, source), stop);
  }

  // Walks one collection on from the counter so far; true when a visit ended the walk.
  bool WalkOne(const AutomationObject& collection, WalkStop& stop,
               std::optional<ItemReader::Rows> firstRun = std::nullopt) {
    collection_ = &collection;
    ReadAhead readAhead(ReaderOf(collection), members_, Kind(), plan_.end, stops_, counter_, plan_.pumping);
    readAhead_ = &readAhead;
    std::optional<int32_t> known = readAhead.StartWithLength(std::move(firstRun));
    const int32_t length = known ? *known : CollectionLength(collection);
    readAhead.SetLength(length);
    bool stopped = false;
    for (int32_t index = 0; index < length && !stopped; ++index) {
      ElementVisit visit(*this, index, 0);
      // An element the page passed over is of the kind, and its visit would only have found
      // that the walk does not stop there.
      const bool passedOver = stops_.PassesOver() && readAhead.PassedOver(index);
      if (!passedOver && plan_.filter &&
          (readAhead.SentWithoutMembers(index) || !TypePassesFilter(visit.Read("type"), *plan_.filter))) {
        visit.element_.Clear();
      } else {
        visit.position_ = plan_.filter ? ++counter_ : index + 1;
        if (!passedOver && visit_(visit) == Visit::kStop) {
          stop = {AutomationObject(visit.Element()), visit.position_, readAhead.TakeStopStepResults(index)};
          stopped = true;
          break;
        }
      }
      visit.element_.Clear();
      if (plan_.pumping == Pumping::kPump && !readAhead.StepsRanPast(index) && PumpStep()) readAhead.Drop();
    }
    if (readAhead.reader() != nullptr) readAhead.reader()->FlushItemWrites();
    readAhead_ = nullptr;
    collection_ = nullptr;
    return stopped;
  }

  Text Read(ElementVisit& visit, std::string_view member) {
    if (const std::optional<Variant>* read = readAhead_->Find(visit.index_, member)) {
      return *read ? TextOfResult(**read) : TextOfResult(std::nullopt);
    }
    return GetTextProperty(Element(visit), member);
  }

  void AppendRead(ElementVisit& visit, std::string_view member, TextList& list) {
    if (const SharedText* text = ReadAheadText(visit, member)) {
      list.Append(*text);
    } else {
      list.Append(Read(visit, member));
    }
  }

  const AutomationObject& Element(ElementVisit& visit) {
    if (!visit.fetched_) {
      if (const AutomationObject* sent = readAhead_->StopElement(visit.index_)) {
        visit.element_ = *sent;
      } else {
        const bool untouched = readAhead_->LastUntouched();
        visit.element_ = CollectionItem(*collection_, visit.index_ + 1);
        if (untouched) readAhead_->Own();
      }
      visit.fetched_ = true;
    }
    return visit.element_;
  }

  void WriteLabel(ElementVisit& visit, std::string_view member, const Text& label) {
    if (QueueWrite(visit, -1, member, label)) return;
    SetProperty(Element(visit), member, label);
    // A write that may change what later visits read: read them from the live page.
    readAhead_->Drop();
  }

  bool TryWriteItemLabel(ElementVisit& visit, int32_t option, std::string_view member, const Text& label) {
    return option >= 1 && QueueWrite(visit, option - 1, member, label);
  }

 private:
  // The text read ahead for member, when the read gave one, recorded as a read of it is.
  const SharedText* ReadAheadText(ElementVisit& visit, std::string_view member) {
    const std::optional<Variant>* read = readAhead_->Find(visit.index_, member);
    const SharedText* text = read != nullptr && *read ? std::get_if<SharedText>(&(*read)->value) : nullptr;
    if (text != nullptr) RecordCallSuccess(true);
    return text;
  }

  static bool SameName(std::string_view a, std::string_view lowered) {
    return a.size() == lowered.size() && std::equal(lowered.begin(), lowered.end(), a.begin(), [](char l, char c) {
             return l == ((c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c);
           });
  }

  // Label writes of these members change neither the collections walked nor what a later
  // visit reads of another element, so they may wait for the walk's next request. The text
  // of an element replaces only text when the element has no element children, which the
  // walk knows when it read "childElementCount" ahead.
  bool MayWait(ElementVisit& visit, std::string_view member) {
    constexpr std::string_view kWaiting[] = {"value", "name", "id", "text"};
    if (std::any_of(std::begin(kWaiting), std::end(kWaiting), [&](std::string_view m) { return SameName(member, m); })) {
      return true;
    }
    if (!SameName(member, "innertext")) return false;
    const std::optional<Variant>* children = readAhead_->Find(visit.index_, kChildCount);
    return children != nullptr && *children && (*children)->Is<int32_t>() && *(*children)->As<int32_t>() == 0;
  }

  bool QueueWrite(ElementVisit& visit, int32_t option, std::string_view member, const Text& label) {
    if (!readAhead_->LastUntouched() || !MayWait(visit, member)) return false;
    readAhead_->reader()->QueueItemWrite(visit.index_, option, member, label);
    return true;
  }

  const WalkPlan& plan_;
  const Visitor& visit_;
  const std::vector<std::string_view> members_;
  const RunStops stops_;
  const AutomationObject* collection_ = nullptr;
  ReadAhead* readAhead_ = nullptr;
  int32_t counter_ = 0;
};

Text ElementVisit::Read(std::string_view member) { return walker_.Read(*this, member); }
void ElementVisit::AppendRead(std::string_view member, TextList& list) { walker_.AppendRead(*this, member, list); }
const AutomationObject& ElementVisit::Element() { return walker_.Element(*this); }
void ElementVisit::WriteLabel(std::string_view member, const Text& label) { walker_.WriteLabel(*this, member, label); }
bool ElementVisit::TryWriteItemLabel(int32_t option, std::string_view member, const Text& label) {
  return walker_.TryWriteItemLabel(*this, option, member, label);
}

WalkStop Walk(const AutomationObject& document, const WalkPlan& plan, const Visitor& visit) {
  Walker walker(plan, visit);
  WalkStop stop;
  for (const CollectionSource& source : plan.sources) {
    if (walker.WalkSource(document, source, stop)) break;
  }
  return stop;
}

WalkStop WalkItems(const AutomationObject& collection, const WalkPlan& plan, const Visitor& visit) {
  Walker walker(plan, visit);
  WalkStop stop;
  walker.WalkOne(collection, stop);
  return stop;
}

void SetReadAhead(bool on) { readAheadOn.store(on, std::memory_order_relaxed); }
bool ReadAheadOn() { return readAheadOn.load(std::memory_order_relaxed); }

bool ClickFoundElement(const WalkStop& stop) {
  if (stop.position == 0) return false;
  CallMethod(stop.element, "click");
  return true;
}

std::optional<std::vector<std::optional<Variant>>> RunStepsAtStop(WalkStop& stop, std::span<const MemberStep> steps) {
  if (stop.position == 0) return std::nullopt;
  if (stop.atStopResults) return std::move(stop.atStopResults);
  return RunMemberSteps(stop.element, steps);
}

AutomationObject TagCollection(const AutomationObject& document, TextView tag) {
  return CallObjectMethod(document, "getElementsByTagName", {tag});
}

int32_t CollectionLength(const AutomationObject& collection) {
  return TruncateToInteger(GetNumberProperty(collection, "length"));
}

AutomationObject CollectionItem(const AutomationObject& collection, int32_t position) {
  // Computed as a real number, so that the lowest position cannot overflow.
  double index = static_cast<double>(position) - 1.0;
  return CallObjectMethod(collection, "item", {index});
}

WalkStop WalkCollection(const AutomationObject& collection, const ElementVisitor& visit, Pumping pumping) {
  const WalkPlan plan{.sources = {}, .filter = std::nullopt, .reads = {}, .pumping = pumping};
  return WalkItems(collection, plan, [&](ElementVisit& v) { return visit(v.Element(), v.position()); });
}

WalkStop WalkKind(const AutomationObject& collection, const KindFilter& filter, const ElementVisitor& visit,
                  Pumping pumping) {
  const WalkPlan plan{.sources = {}, .filter = filter, .reads = {}, .pumping = pumping};
  return WalkItems(collection, plan, [&](ElementVisit& v) { return visit(v.Element(), v.position()); });
}

}  // namespace vesperin
