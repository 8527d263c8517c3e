// A small in-process stand-in for page objects: elements with members, and collections that
// count how they are asked. Member names resolve without regard to letter case, as the
// late-bound protocol promises.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "automation/dispatch.h"
#include "automation/variant.h"

namespace vesperin::testing {

// Only the ASCII letters A to Z are lowered. Every other byte, including each byte of a UTF-8
// sequence, passes through, so "Type" and "TYPE" share one key while non-ASCII names must match
// exactly.
inline std::string FoldName(std::string_view name) {
  std::string folded(name);
  std::transform(folded.begin(), folded.end(), folded.begin(),
                 [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; });
  return folded;
}

// Get records the name as it was asked, then looks it up folded, and gives no value for a member
// that is missing. Put always succeeds and may add new members. Call records the name and
// arguments, returns an empty value and changes no member.
class FakeElement : public Dispatch {
 public:
  FakeElement() = default;
  FakeElement(std::initializer_list<std::pair<std::string_view, Variant>> members) {
    for (const auto& [name, value] : members) members_[FoldName(name)] = value;
  }

  std::optional<Variant> Get(std::string_view name, std::span<const Variant>) override {
    reads.emplace_back(name);
    auto it = members_.find(FoldName(name));
    if (it == members_.end()) return std::nullopt;
    return it->second;
  }
  bool Put(std::string_view name, const Variant& value) override {
    members_[FoldName(name)] = value;
    return true;
  }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    calls.emplace_back(name);
    callArgs.emplace_back(args.begin(), args.end());
    return Variant();
  }

  std::vector<std::string> reads;  // member names exactly as asked
  std::vector<std::string> calls;
  std::vector<std::vector<Variant>> callArgs;

 private:
  std::map<std::string, Variant> members_;
};

// Reading length counts the read. Any other Get goes through Call, so "item" works both as a read
// and as a call. The index must be a real number: an integer index, a negative one or one past the
// end gives an empty value.
class FakeCollection : public Dispatch {
 public:
  explicit FakeCollection(std::vector<std::shared_ptr<FakeElement>> elements) : items(std::move(elements)) {}

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    if (FoldName(name) == "length") {
      ++lengthReads;
      return Variant(static_cast<int32_t>(items.size()));
    }
    return Call(name, args);
  }
  bool Put(std::string_view, const Variant&) override { return false; }
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    if (FoldName(name) != "item" || args.empty()) return std::nullopt;
    // The argument is recorded before it is checked, so rejected indexes show up in itemArgs too.
    itemArgs.push_back(args[0]);
    const double* index = args[0].As<double>();
    if (index == nullptr || *index < 0 || *index >= static_cast<double>(items.size())) return Variant();
    return Variant(AutomationObject(items[static_cast<std::size_t>(*index)]));
  }

  std::vector<std::shared_ptr<FakeElement>> items;
  int lengthReads = 0;
  std::vector<Variant> itemArgs;
};

}  // namespace vesperin::testing
