// Dispatch: the late-bound object protocol. Implemented by the regex class (in process)
// and by the DOM bridge (document objects of the live page).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "automation/variant.h"

namespace vesperin {

class Dispatch {
 public:
  virtual ~Dispatch() = default;

  // Member names resolve without regard to letter case. nullopt means the member is
  // missing or the access failed; no implementation throws.

  // A property read, or a method called with args.
  virtual std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) = 0;
  // A property write.
  virtual bool Put(std::string_view name, const Variant& value) = 0;
  // A method call, else a property read with args.
  virtual std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) = 0;
};

}  // namespace vesperin
