// Members, as the platform's match objects have them:
//   collection: Count, Item(i)
//   match:      Value, FirstIndex, Length, SubMatches
//   groups:     Count, Item(j) -> text, or the empty value for a group that took no part
// Indexes count from 0 and may come as any number (truncated) or numeric text. Properties
// take no arguments; a missing member or a bad index is a failed call.
#include "automation/match_collection.h"

#include <cmath>

#include "automation/member_name.h"
#include "automation/member_result.h"
#include "automation/variant_conversion.h"

namespace vesperin {
namespace {

using Results = std::shared_ptr<const MatchResults>;

// The position that args name in a collection of `count` members.
std::optional<std::size_t> IndexArgument(std::span<const Variant> args, std::size_t count) {
  if (args.size() != 1) return std::nullopt;
  const auto number = ConvertToNumber(args[0]);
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

class SubMatches final : public ReadOnlyObject {
 public:
  SubMatches(Results results, std::size_t match) : results_(std::move(results)), match_(match) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    const uint32_t groups = results_->GroupCount();
    if (SameMemberName(name, "Count") && args.empty()) return MemberResult(static_cast<int32_t>(groups));
    if (SameMemberName(name, "Item")) {
      const auto j = IndexArgument(args, groups);
      if (!j) return std::nullopt;
      auto value = results_->Value(match_, static_cast<uint32_t>(*j + 1));
      return value ? MemberResult(std::move(*value)) : MemberResult();
    }
    return std::nullopt;
  }

 private:
  Results results_;
  std::size_t match_;
};

class Match final : public ReadOnlyObject {
 public:
  Match(Results results, std::size_t match) : results_(std::move(results)), match_(match) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    if (!args.empty()) return std::nullopt;
    if (SameMemberName(name, "Value")) return MemberResult(*results_->Value(match_, 0));
    if (SameMemberName(name, "FirstIndex") || SameMemberName(name, "Length")) {
      const MatchList::Span span = results_->Utf16Span(match_);
      const uint32_t number = SameMemberName(name, "Length") ? span.end - span.start : span.start;
      return MemberResult(static_cast<int32_t>(number));
    }
    if (SameMemberName(name, "SubMatches")) return ObjectResult(std::make_shared<SubMatches>(results_, match_));
    return std::nullopt;
  }

 private:
  Results results_;
  std::size_t match_;
};

class MatchCollection final : public ReadOnlyObject {
 public:
  explicit MatchCollection(Results results) : results_(std::move(results)) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    const std::size_t count = results_->Count();
    if (SameMemberName(name, "Count") && args.empty()) return MemberResult(static_cast<int32_t>(count));
    if (SameMemberName(name, "Item")) {
      const auto i = IndexArgument(args, count);
      if (!i) return std::nullopt;
      return ObjectResult(std::make_shared<Match>(results_, *i));
    }
    return std::nullopt;
  }

 private:
  Results results_;
};

}  // namespace

std::shared_ptr<Dispatch> MakeMatchCollection(std::shared_ptr<const MatchResults> results) {
  return std::make_shared<MatchCollection>(std::move(results));
}

}  // namespace vesperin
