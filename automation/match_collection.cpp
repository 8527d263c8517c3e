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
#include "text/code_page.h"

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

Text TextOf(const MatchResults& results, MatchList::Span span) {
  return FromUtf16(std::u16string_view(*results.text).substr(span.start, span.end - span.start));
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
    const uint32_t groups = results_->matches.GroupCount();
    if (SameMemberName(name, "Count") && args.empty()) return MemberResult(static_cast<int32_t>(groups));
    if (SameMemberName(name, "Item")) {
      const auto j = IndexArgument(args, groups);
      if (!j) return std::nullopt;
      const auto span = results_->matches.Group(match_, static_cast<uint32_t>(*j + 1));
      return span ? MemberResult(TextOf(*results_, *span)) : MemberResult();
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
    const MatchList::Span span = *results_->matches.Group(match_, 0);
    if (SameMemberName(name, "Value")) return MemberResult(TextOf(*results_, span));
    if (SameMemberName(name, "FirstIndex")) return MemberResult(static_cast<int32_t>(span.start));
    if (SameMemberName(name, "Length")) return MemberResult(static_cast<int32_t>(span.end - span.start));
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
    const std::size_t count = results_->matches.Count();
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
