/*
 * Answers the browser object's late-bound members through the BrowserAccess callbacks. Get and
 * Call hand off to each other by whether arguments are given, and a member whose callback is
 * unset, as after Detach, answers nullopt.
 */
#include "browser/browser_application.h"

#include "automation/late_bound.h"
#include "automation/member_name.h"

namespace vesperin {

std::optional<Variant> BrowserApplication::Get(std::string_view name, std::span<const Variant> args) {
  if (!args.empty()) return Call(name, args);  // a read with arguments calls the method
  if (SameMemberName(name, "LocationURL") && access_.location) return Variant(access_.location());
  if (SameMemberName(name, "Document") && access_.document) return Variant(access_.document());
  return std::nullopt;
}

// Every write fails, since no member is writable.
bool BrowserApplication::Put(std::string_view, const Variant&) { return false; }

std::optional<Variant> BrowserApplication::Call(std::string_view name, std::span<const Variant> args) {
  if (SameMemberName(name, "Navigate") && access_.navigate && !args.empty()) {
    access_.navigate(VariantToText(args[0]));
    return Variant();
  }
  // Get sends only non-empty args here and this sends back only empty ones, so the two never loop.
  if (args.empty()) return Get(name, args);
  return std::nullopt;
}

}  // namespace vesperin
