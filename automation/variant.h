// Variant: the values that cross the late-bound interface.
#pragma once

#include <cstdint>
#include <variant>

#include "automation/automation_object.h"
#include "text/text.h"

namespace vesperin {

struct Variant {
  // Empty, boolean, 32-bit integer, real, text (code page), object.
  using Value = std::variant<std::monostate, bool, int32_t, double, Text, AutomationObject>;
  Value value;

  Variant() = default;
  Variant(bool b) : value(b) {}
  Variant(int32_t i) : value(i) {}
  Variant(double d) : value(d) {}
  Variant(Text t) : value(std::move(t)) {}
  Variant(TextView t) : value(Text(t)) {}
  Variant(const char* t) : value(Text(t)) {}
  Variant(AutomationObject o) : value(std::move(o)) {}

  bool IsEmpty() const { return std::holds_alternative<std::monostate>(value); }
  template <typename T> bool Is() const { return std::holds_alternative<T>(value); }
  template <typename T> const T* As() const { return std::get_if<T>(&value); }
};

}  // namespace vesperin
