#include "automation/variant_conversion.h"

#include <charconv>
#include <string_view>

#include "automation/member_name.h"

namespace vesperin {
namespace {

Text NumberToText(double value) {
  if (value == 0) return "0";  // also -0
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Text(buffer, result.ptr);
}

std::optional<double> ParseNumber(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  bool negative = false;
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // Digits or a point must open the number: from_chars would also take "inf" and "nan".
  if (text.empty() || !(text.front() == '.' || (text.front() >= '0' && text.front() <= '9'))) {
    return std::nullopt;
  }
  double value = 0;
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec != std::errc() || result.ptr != text.data() + text.size()) return std::nullopt;
  return negative ? -value : value;
}

}  // namespace

std::optional<Text> ConvertToText(const Variant& value) {
  if (value.IsEmpty()) return Text();
  if (const auto* b = value.As<bool>()) return Text(*b ? "-1" : "0");
  if (const auto* i = value.As<int32_t>()) return std::to_string(*i);
  if (const auto* d = value.As<double>()) return NumberToText(*d);
  if (const auto* t = value.As<Text>()) return *t;
  return std::nullopt;
}

std::optional<double> ConvertToNumber(const Variant& value) {
  if (value.IsEmpty()) return 0.0;
  if (const auto* b = value.As<bool>()) return *b ? -1.0 : 0.0;
  if (const auto* i = value.As<int32_t>()) return static_cast<double>(*i);
  if (const auto* d = value.As<double>()) return *d;
  if (const auto* t = value.As<Text>()) return ParseNumber(*t);
  return std::nullopt;
}

std::optional<bool> ConvertToBool(const Variant& value) {
  if (const auto* b = value.As<bool>()) return *b;
  if (const auto* t = value.As<Text>()) {
    if (SameMemberName(*t, "true")) return true;
    if (SameMemberName(*t, "false")) return false;
  }
  const auto number = ConvertToNumber(value);
  if (!number) return std::nullopt;
  return *number != 0;
}

}  // namespace vesperin
