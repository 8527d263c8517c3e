#include "automation/regexp_class.h"

#include "automation/compiled_pattern.h"
#include "automation/match_collection.h"
#include "automation/matching_text.h"
#include "automation/member_name.h"
#include "automation/member_result.h"
#include "automation/pattern_cache.h"
#include "automation/replacement.h"
#include "automation/variant_conversion.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// The text an argument holds; other values are converted into storage. nullopt when the
// value has no text form.
std::optional<TextView> TextArgument(const Variant& value, Text& storage) {
  if (const Text* text = value.As<Text>()) return *text;
  auto converted = ConvertToText(value);
  if (!converted) return std::nullopt;
  storage = std::move(*converted);
  return storage;
}

class RegExpObject final : public Dispatch {
 public:
  // Reads and calls are alike: properties take no arguments, methods exactly theirs.
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    return Call(name, args);
  }

  bool Put(std::string_view name, const Variant& value) override {
    if (SameMemberName(name, "Pattern")) {
      auto text = ConvertToText(value);
      if (!text) return false;
      pattern_ = std::move(*text);
    } else if (bool* flag = Flag(name)) {
      const auto on = ConvertToBool(value);
      if (!on) return false;
      *flag = *on;
    } else {
      return false;
    }
    compiled_.reset();
    compileTried_ = false;
    return true;
  }

  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    if (SameMemberName(name, "Execute") && args.size() == 1) return Execute(args[0]);
    if (SameMemberName(name, "Test") && args.size() == 1) return Test(args[0]);
    if (SameMemberName(name, "Replace") && args.size() == 2) return Replace(args[0], args[1]);
    if (!args.empty()) return std::nullopt;
    if (SameMemberName(name, "Pattern")) return MemberResult(pattern_);
    if (const bool* flag = Flag(name)) return MemberResult(*flag);
    return std::nullopt;
  }

 private:
  bool* Flag(std::string_view name) {
    if (SameMemberName(name, "IgnoreCase")) return &ignoreCase_;
    if (SameMemberName(name, "Global")) return &global_;
    if (SameMemberName(name, "Multiline")) return &multiline_;
    return nullptr;
  }

  // The matches of the pattern in text; none when the pattern does not compile.
  MatchList Search(std::u16string_view text, bool global) {
    if (!compileTried_) {
      compiled_ = CompileCached(pattern_, PatternFlags{ignoreCase_, multiline_});
      compileTried_ = true;
    }
    return compiled_ ? compiled_->FindMatches(text, global) : MatchList();
  }

  std::optional<Variant> Execute(const Variant& textArg) {
    Text storage;
    const auto text = TextArgument(textArg, storage);
    if (!text) return std::nullopt;
    auto results = std::make_shared<MatchResults>();
    results->text = ConvertForMatching(*text);
    results->matches = Search(*results->text, global_);
    return MemberResult(AutomationObject(MakeMatchCollection(std::move(results))));
  }

  std::optional<Variant> Test(const Variant& textArg) {
    Text storage;
    const auto text = TextArgument(textArg, storage);
    if (!text) return std::nullopt;
    return MemberResult(Search(*ConvertForMatching(*text), false).Count() > 0);
  }

  std::optional<Variant> Replace(const Variant& sourceArg, const Variant& replacementArg) {
    Text sourceStorage;
    Text replacementStorage;
    const auto source = TextArgument(sourceArg, sourceStorage);
    const auto replacement = TextArgument(replacementArg, replacementStorage);
    if (!source || !replacement) return std::nullopt;
    const MatchingText text = ConvertForMatching(*source);
    const MatchList matches = Search(*text, global_);
    if (matches.Count() == 0) return MemberResult(Text(*source));
    return MemberResult(FromUtf16(ReplaceMatches(*text, matches, ToUtf16(*replacement))));
  }

  Text pattern_;
  bool ignoreCase_ = false;
  bool global_ = false;
  bool multiline_ = false;
  std::shared_ptr<const CompiledPattern> compiled_;
  bool compileTried_ = false;
};

}  // namespace

std::shared_ptr<Dispatch> CreateRegExpObject() { return std::make_shared<RegExpObject>(); }

}  // namespace vesperin
