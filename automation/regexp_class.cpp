#include "automation/regexp_class.h"

#include "automation/match_collection.h"
#include "automation/member_name.h"
#include "automation/member_result.h"
#include "automation/searched_text.h"
#include "automation/pattern_cache.h"
#include "automation/replacement.h"
#include "automation/variant_conversion.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

// The text an argument holds, sharing its storage; other values are converted. nullopt when
// the value has no text form.
std::optional<SharedText> TextArgument(const Variant& value) {
  if (const SharedText* text = std::get_if<SharedText>(&value.value)) return *text;
  auto converted = ConvertToText(value);
  if (!converted) return std::nullopt;
  return SharedText(std::move(*converted));
}

class RegExpObject final : public Dispatch {
 public:
  // Reads and calls are alike: properties take no arguments, methods exactly theirs.
  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override {
    return Call(name, args);
  }

  // A pattern that does not compile is kept, so that it reads back, but the write fails.
  bool Put(std::string_view name, const Variant& value) override {
    if (SameMemberName(name, "Pattern")) {
      auto text = ConvertToText(value);
      if (!text) return false;
      pattern_ = std::move(*text);
      Recompile();
      return Compiled() != nullptr;
    }
    if (bool* flag = Flag(name)) {
      const auto on = ConvertToBool(value);
      if (!on) return false;
      *flag = *on;
      Recompile();
      return true;
    }
    return false;
  }

  // A method, else a property: read without arguments, written with one (the value).
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override {
    if (SameMemberName(name, "Execute") && args.size() == 1) return Execute(args[0]);
    if (SameMemberName(name, "Test") && args.size() == 1) return Test(args[0]);
    if (SameMemberName(name, "Replace") && args.size() == 2) return Replace(args[0], args[1]);
    if (!IsProperty(name)) return std::nullopt;
    if (args.size() == 1) return Put(name, args[0]) ? MemberResult() : std::nullopt;
    if (!args.empty()) return std::nullopt;
    if (SameMemberName(name, "Pattern")) return MemberResult(pattern_);
    if (const bool* flag = Flag(name)) return MemberResult(*flag);
    return std::nullopt;
  }

 private:
  bool IsProperty(std::string_view name) { return SameMemberName(name, "Pattern") || Flag(name) != nullptr; }

  void Recompile() {
    compiled_.reset();
    compileTried_ = false;
  }

  bool* Flag(std::string_view name) {
    if (SameMemberName(name, "IgnoreCase")) return &ignoreCase_;
    if (SameMemberName(name, "Global")) return &global_;
    if (SameMemberName(name, "Multiline")) return &multiline_;
    return nullptr;
  }

  // nullptr when the pattern does not compile.
  const CompiledRegex* Compiled() {
    if (!compileTried_) {
      compiled_ = CompileCached(pattern_, PatternFlags{ignoreCase_, multiline_});
      compileTried_ = true;
    }
    return compiled_.get();
  }

  // The matches of the pattern in text: found on its bytes where the pattern allows and the
  // matches lie on character starts, else on its UTF-16 form. nullptr when the pattern does
  // not compile or the search failed.
  std::shared_ptr<const MatchResults> Search(const SharedText& text, bool global) {
    using Units = MatchResults::Units;
    const CompiledRegex* compiled = Compiled();
    if (compiled == nullptr) return nullptr;
    auto searched = TextToSearch(text);
    if (compiled->bytes) {
      auto found = compiled->bytes->FindMatches(searched->Bytes(), global);
      if (found.outcome == BytePattern::Search::Outcome::kFailed) return nullptr;
      if (found.outcome == BytePattern::Search::Outcome::kFound) {
        return std::make_shared<const MatchResults>(std::move(searched), std::move(found.matches), Units::kBytes);
      }
    }
    auto matches = compiled->utf16->FindMatches(searched->Utf16(), global);
    if (!matches) return nullptr;
    return std::make_shared<const MatchResults>(std::move(searched), std::move(*matches), Units::kUtf16);
  }

  std::optional<Variant> Execute(const Variant& textArg) {
    const auto text = TextArgument(textArg);
    if (!text) return std::nullopt;
    auto results = Search(*text, global_);
    if (!results) return std::nullopt;
    return MemberResult(AutomationObject(MakeMatchCollection(std::move(results))));
  }

  std::optional<Variant> Test(const Variant& textArg) {
    const auto text = TextArgument(textArg);
    if (!text) return std::nullopt;
    const auto results = Search(*text, false);
    if (!results) return std::nullopt;
    return MemberResult(results->Count() > 0);
  }

  std::optional<Variant> Replace(const Variant& sourceArg, const Variant& replacementArg) {
    const auto source = TextArgument(sourceArg);
    const auto replacement = TextArgument(replacementArg);
    if (!source || !replacement) return std::nullopt;
    const CompiledRegex* compiled = Compiled();
    if (compiled == nullptr) return std::nullopt;
    const auto searched = TextToSearch(*source);
    const std::u16string_view text = searched->Utf16();
    const auto matches = compiled->utf16->FindMatches(text, global_);
    if (!matches) return std::nullopt;
    if (matches->Count() == 0) return MemberResult(*source);
    return MemberResult(FromUtf16(ReplaceMatches(text, *matches, ToUtf16(replacement->get()))));
  }

  Text pattern_;
  bool ignoreCase_ = false;
  bool global_ = false;
  bool multiline_ = false;
  std::shared_ptr<const CompiledRegex> compiled_;
  bool compileTried_ = false;
};

}  // namespace

std::shared_ptr<Dispatch> CreateRegExpObject() { return std::make_shared<RegExpObject>(); }

}  // namespace vesperin
