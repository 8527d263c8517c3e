// Members, as the platform's match objects have them:
//   collection: Count, Item(i)
//   match:      Value, FirstIndex, Length, SubMatches
//   groups:     Count, Item(j) -> text, or the empty value for a group that took no part
// Indexes count from 0 and may come as any number (truncated) or numeric text. Properties
// take no arguments; a missing member or a bad index is a failed call.
#include "automation/match_collection.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

#include "automation/member_name.h"
#include "automation/member_result.h"
#include "automation/variant_conversion.h"

namespace vesperin {
namespace {

using Results = std::shared_ptr<const MatchResults>;

// The position that args name in a collection of `count` members.
std::optional<std::size_t> IndexArgument(std::span<const Variant> args, std::size_t count) {
  if (args.size() != 1) return std::nullopt;
  // A real number, as RegexMatcher passes it, needs no conversion.
  const double* real = args[0].As<double>();
  const auto number = real != nullptr ? std::optional<double>(*real) : ConvertToNumber(args[0]);
  if (!number || !std::isfinite(*number)) return std::nullopt;
  const double index = std::trunc(*number);
  if (index < 0 || index >= static_cast<double>(count)) return std::nullopt;
  return static_cast<std::size_t>(index);
}

std::optional<Variant> ObjectResult(std::shared_ptr<Dispatch> object) {
  return MemberResult(AutomationObject(std::move(object)));
}

// Objects of the collection answer Call as Get: each member is a property or takes its index.
class ReadOnlyObject : public Dispatch {
 public:
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    return Get(name, args);
  }
  bool Put(std::string_view, const Variant&) override { return false; }
};

class MatchObjects;

class SubMatches final : public ReadOnlyObject {
 public:
  SubMatches(const MatchResults& results, std::size_t match) : results_(results), match_(match) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    const uint32_t groups = results_.GroupCount();
    if (SameMemberName(name, "Count") && args.empty()) return MemberResult(static_cast<int32_t>(groups));
    if (SameMemberName(name, "Item")) {
      const auto j = IndexArgument(args, groups);
      if (!j) return std::nullopt;
      auto value = results_.Value(match_, static_cast<uint32_t>(*j + 1));
      return value ? MemberResult(std::move(*value)) : MemberResult();
    }
    return std::nullopt;
  }

 private:
  const MatchResults& results_;
  std::size_t match_;
};

class Match final : public ReadOnlyObject {
 public:
  Match(MatchObjects& objects, const MatchResults& results, std::size_t match)
      : objects_(objects), results_(results), match_(match) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override;

 private:
  MatchObjects& objects_;
  const MatchResults& results_;
  std::size_t match_;
};

class MatchCollection final : public ReadOnlyObject {
 public:
  MatchCollection(MatchObjects& objects, const MatchResults& results) : objects_(objects), results_(results) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override;
  const MatchResults& Results() const { return results_; }

 private:
  MatchObjects& objects_;
  const MatchResults& results_;
};

// The collection and the match and group objects of one search live in one block: handing
// an object out takes a reference to the block instead of an allocation, and the block lives
// as long as any of its objects is held. Match and group objects are made a chunk at a time,
// when one of the chunk is first read, so that matches never read cost nothing.
class MatchObjects : public std::enable_shared_from_this<MatchObjects> {
 public:
  explicit MatchObjects(Results results)
      : results_(std::move(results)),
        collection_(*this, *results_),
        chunks_((results_->Count() + kChunk - 1) / kChunk) {}
  ~MatchObjects() {
    for (std::atomic<Chunk*>& chunk : chunks_) delete chunk.load(std::memory_order_acquire);
  }
  MatchObjects(const MatchObjects&) = delete;
  MatchObjects& operator=(const MatchObjects&) = delete;

  std::shared_ptr<Dispatch> Collection() { return Share(collection_); }
  std::shared_ptr<Dispatch> MatchAt(std::size_t i) { return Share(ChunkOf(i).matches[i % kChunk]); }
  std::shared_ptr<Dispatch> GroupsAt(std::size_t i) { return Share(ChunkOf(i).groups[i % kChunk]); }

 private:
  static constexpr std::size_t kChunk = 256;

  struct Chunk {
    Chunk(MatchObjects& objects, const MatchResults& results, std::size_t first) {
      const std::size_t end = std::min(first + kChunk, results.Count());
      matches.reserve(end - first);
      groups.reserve(end - first);
      for (std::size_t i = first; i < end; ++i) {
        matches.emplace_back(objects, results, i);
        groups.emplace_back(results, i);
      }
    }
    std::vector<Match> matches;  // never grow once made: objects hand out their addresses
    std::vector<SubMatches> groups;
  };

  // Threads reading the same chunk first may both make it; one keeps its own.
  Chunk& ChunkOf(std::size_t i) {
    std::atomic<Chunk*>& slot = chunks_[i / kChunk];
    Chunk* chunk = slot.load(std::memory_order_acquire);
    if (chunk == nullptr) {
      auto made = std::make_unique<Chunk>(*this, *results_, i / kChunk * kChunk);
      if (slot.compare_exchange_strong(chunk, made.get(), std::memory_order_acq_rel)) chunk = made.release();
    }
    return *chunk;
  }

  std::shared_ptr<Dispatch> Share(Dispatch& object) { return std::shared_ptr<Dispatch>(shared_from_this(), &object); }

  Results results_;
  MatchCollection collection_;
  std::vector<std::atomic<Chunk*>> chunks_;  // owned; nullptr until first read
};

std::optional<Variant> Match::Get(std::string_view name, std::span<const Variant> args) {
  if (!args.empty()) return std::nullopt;
  if (SameMemberName(name, "Value")) return MemberResult(*results_.Value(match_, 0));
  if (SameMemberName(name, "FirstIndex") || SameMemberName(name, "Length")) {
    const MatchList::Span span = results_.Utf16Span(match_);
    const uint32_t number = SameMemberName(name, "Length") ? span.end - span.start : span.start;
    return MemberResult(static_cast<int32_t>(number));
  }
  if (SameMemberName(name, "SubMatches")) return ObjectResult(objects_.GroupsAt(match_));
  return std::nullopt;
}

std::optional<Variant> MatchCollection::Get(std::string_view name, std::span<const Variant> args) {
  const std::size_t count = results_.Count();
  if (SameMemberName(name, "Count") && args.empty()) return MemberResult(static_cast<int32_t>(count));
  if (SameMemberName(name, "Item")) {
    const auto i = IndexArgument(args, count);
    if (!i) return std::nullopt;
    return ObjectResult(objects_.MatchAt(*i));
  }
  return std::nullopt;
}

}  // namespace

std::shared_ptr<Dispatch> MakeMatchCollection(std::shared_ptr<const MatchResults> results) {
  return std::make_shared<MatchObjects>(std::move(results))->Collection();
}

const MatchResults* RecordOfCollection(const Dispatch* object) {
  const auto* collection = dynamic_cast<const MatchCollection*>(object);
  return collection != nullptr ? &collection->Results() : nullptr;
}

}  // namespace vesperin
