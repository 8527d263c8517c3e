/*
 * Converts variants to text, numbers and booleans. Empty, boolean, 32-bit integer, double and text
 * values convert; any other kind gives nullopt. Booleans map to -1 and 0, and doubles print with
 * at most 15 significant digits. Text parses as a decimal number with an optional sign and blanks
 * around it. ConvertToBool tries a boolean, then the words true and false, then falls back to the
 * number conversion.
 */
#include "automation/variant_conversion.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "automation/member_name.h"

namespace vesperin {
namespace {

// At most 15 significant digits, as the platform's variant conversion writes a double: the
// digits of binary noise past them go (0.1 + 0.2 is "0.3"). Plain digits for decimal
// exponents from -5 to 14, else "1.5E+20" / "1E-07".
Text NumberToText(double value) {
  if (value == 0) return "0";  // also -0
  if (!std::isfinite(value)) {
    char buffer[8];
    // Infinities and NaN take the library's spelling, such as "inf" or "-inf", and never reach the
    // exponent split below.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return Text(buffer, result.ptr);
  }
  // "-d.dddddddddddddde+ddd": the value rounded to 15 significant digits.
  char buffer[40];
  // %.14e rounds to one digit before the point and 14 after, 15 in all: 0.1 + 0.2 gives
  // "3.00000000000000e-01".
  const int length = std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const std::string_view rounded(buffer, static_cast<std::size_t>(length));
  const std::size_t e = rounded.find('e');
  const bool negative = rounded.front() == '-';
  // Collects the mantissa digits without sign or point, then trailing zeros go: the example keeps
  // "3".
  std::string digits;
  for (const char c : rounded.substr(0, e)) {
    if (c >= '0' && c <= '9') digits += c;
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  // A '+' after the 'e' is skipped because from_chars does not accept it; a '-' stays for it to
  // read. The example gives exponent -1.
  std::from_chars(rounded.data() + e + (rounded[e + 1] == '+' ? 2 : 1), rounded.data() + rounded.size(), exponent);
  Text out = negative ? "-" : "";
  if (exponent >= 15 || exponent < -5) {
    out += digits.front();
    if (digits.size() > 1) out += "." + digits.substr(1);
    const int magnitude = exponent < 0 ? -exponent : exponent;
    out += exponent < 0 ? "E-" : "E+";
    if (magnitude < 10) out += '0';
    out += std::to_string(magnitude);
  } else if (exponent < 0) {
    // Exponent -1 puts no zeros after the point, giving "0.3"; 1.5e-5 has digits "15" and exponent
    // -5, so four zeros give "0.000015".
    out += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
  } else if (digits.size() <= static_cast<std::size_t>(exponent) + 1) {
    // Every digit falls before the point: 1000 has digits "1" and exponent 3, and gets three
    // zeros.
    out += digits + std::string(static_cast<std::size_t>(exponent) + 1 - digits.size(), '0');
  } else {
    // The point falls inside the digits: 123.45 has exponent 2, so "123" then "45".
    out += digits.substr(0, static_cast<std::size_t>(exponent) + 1) + "." +
           digits.substr(static_cast<std::size_t>(exponent) + 1);
  }
  return out;
}

std::optional<double> ParseNumber(std::string_view text) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return std::nullopt;
  // Blanks on both sides are trimmed; an empty or all-blank text has already failed above.
  text = text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  bool negative = false;
  // The sign is taken here because from_chars rejects '+'; a second sign then fails the check
  // below.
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
  // Values out of range such as "1e999", and any characters left after the number, fail.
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
  // Empty gives 0 and so false, numeric text is true when non-zero, and any other text fails.
  const auto number = ConvertToNumber(value);
  if (!number) return std::nullopt;
  return *number != 0;
}

}  // namespace vesperin
