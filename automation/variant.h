// Variant: the values that cross the late-bound interface.
#pragma once

#include <cstdint>
#include <type_traits>
#include <variant>

#include "automation/automation_object.h"
#include "text/shared_text.h"
#include "text/text.h"

namespace vesperin {

// The platform's "parameter not found" marker: an omitted argument before a given one.
// Read where an empty value is expected, it is one (a visitor written before the marker
// existed takes it as std::monostate).
struct MissingArgument {
  operator std::monostate() const { return {}; }
  bool operator==(const MissingArgument&) const = default;
};

struct Variant {
  // Empty, boolean, 32-bit integer, real, text (code page, in shared storage: copying a
  // Variant never copies its text), object, the missing-argument marker.
  using Value = std::variant<std::monostate, bool, int32_t, double, SharedText, AutomationObject, MissingArgument>;
  Value value;

  Variant() = default;
  Variant(bool b) : value(b) {}
  Variant(int32_t i) : value(i) {}
  Variant(double d) : value(d) {}
  Variant(Text t) : value(SharedText(std::move(t))) {}
  Variant(TextView t) : value(SharedText(t)) {}
  Variant(const char* t) : value(SharedText(TextView(t))) {}
  Variant(SharedText t) : value(std::move(t)) {}
  Variant(AutomationObject o) : value(std::move(o)) {}
  Variant(MissingArgument m) : value(m) {}

  static Variant Missing() { return Variant(MissingArgument{}); }

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
  bool IsMissing() const { return std::holds_alternative<MissingArgument>(value); }
  // Is<Text>() and As<Text>() reach the shared storage: As<Text>() points into it.
  template <typename T>
  bool Is() const {
    if constexpr (std::is_same_v<T, Text>) {
      return std::holds_alternative<SharedText>(value);
    } else {
      return std::holds_alternative<T>(value);
    }
  }
  template <typename T>
  const T* As() const {
    if constexpr (std::is_same_v<T, Text>) {
      const SharedText* text = std::get_if<SharedText>(&value);
      return text ? &text->get() : nullptr;
    } else {
      return std::get_if<T>(&value);
    }
  }
};

}  // namespace vesperin
