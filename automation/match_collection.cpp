// Members, as the platform's match objects have them:
//   collection: Count, Item(i)
//   match:      Value, FirstIndex, Length, SubMatches
//   groups:     Count, Item(j) -> text, or the empty value for a group that took no part
// Indexes count from 0 and may come as any number (truncated) or numeric text. Properties
// take no arguments; a missing member or a bad index is a failed call.
#include "automation/match_collection.h"

#include <cmath>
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

 private:
  MatchObjects& objects_;
  const MatchResults& results_;
};

// The collection and every match and group object of one search, made together in one block:
// handing an object out takes a reference to the block instead of an allocation, and the
// block lives as long as any of its objects is held.
class MatchObjects : public std::enable_shared_from_this<MatchObjects> {
 public:
  explicit MatchObjects(Results results) : results_(std::move(results)), collection_(*this, *results_) {
    const std::size_t count = results_->Count();
    matches_.reserve(count);
    groups_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
      matches_.emplace_back(*this, *results_, i);
      groups_.emplace_back(*results_, i);
    }
  }

  std::shared_ptr<Dispatch> Collection() { return Share(collection_); }
  std::shared_ptr<Dispatch> MatchAt(std::size_t i) { return Share(matches_[i]); }
  std::shared_ptr<Dispatch> GroupsAt(std::size_t i) { return Share(groups_[i]); }

 private:
  std::shared_ptr<Dispatch> Share(Dispatch& object) { return std::shared_ptr<Dispatch>(shared_from_this(), &object); }

  Results results_;
  MatchCollection collection_;
  std::vector<Match> matches_;  // never grows once made: objects hand out their addresses
  std::vector<SubMatches> groups_;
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

}  // namespace vesperin
