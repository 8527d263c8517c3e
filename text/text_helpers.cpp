/*
 * Implements the text helpers over code-page bytes, where any byte from 0x80 up opens a two-byte
 * unit, so ToLowerCase, FindText and FoldFullWidth each step over the byte after it. Numbers are
 * read in two stages: FoldFullWidth maps full-width forms to ASCII, then ScanNumber picks the
 * leading number out as a NumberSpan. TextToNumber hands that span to strtod_l, while
 * TextToInteger accumulates the digits itself. Numbers are written with std::to_chars, so the
 * output does not depend on the process locale.
 */
#include "text/text_helpers.h"

#include <charconv>
#include <clocale>
#include <cstdlib>
#include <cmath>
#include <limits>

#include "text/code_page.h"

namespace vesperin {
namespace {

// Any high-bit byte counts as a lead; callers take the byte after it as its trail, whatever that
// byte's value.
bool IsLeadByte(unsigned char c) { return c >= 0x80; }
unsigned char AsciiLower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c; }
// Space and 0x09 through 0x0D, the blank set of the C locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Full-width forms become their single-byte forms, character by character.
Text FoldFullWidth(TextView text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto lead = static_cast<unsigned char>(text[i]);
    // A lone high byte at the very end is copied as it is.
    if (!IsLeadByte(lead) || i + 1 >= text.size()) {
      out.push_back(text[i]);
      continue;
    }
    auto trail = static_cast<unsigned char>(text[i + 1]);
    // Row 0xA3 maps by arithmetic: trail minus 0x80, so A3 B3 becomes 0x33, the digit '3'.
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out.push_back(static_cast<char>(trail - 0x80));
    } else if (lead == 0xA1 && trail == 0xA1) {
      out.push_back(' ');
    } else if (lead == 0xA1 && trail == 0xAB) {
      out.push_back('~');
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out.push_back('*');
    } else {
      // Other two-byte characters are copied whole, so their trail is never read as a lead.
      out.push_back(text[i]);
      out.push_back(text[i + 1]);
    }
    ++i;
  }
  return out;
}

// The leading number of a folded text: blanks, sign, digits [. digits] [e [sign] digits].
struct NumberSpan {
  bool negative = false;
  std::string_view digits;  // without sign; empty when the text holds no number
};

NumberSpan ScanNumber(std::string_view s, bool allowFraction) {
  std::size_t i = 0;
  while (i < s.size() && IsBlank(s[i])) ++i;
  NumberSpan span;
  // A sign is consumed even when no digits follow; the span then stays empty and the result is 0.
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) span.negative = s[i++] == '-';
  std::size_t start = i;
  std::size_t mantissaDigits = 0;
  while (i < s.size() && IsDigit(s[i])) ++i, ++mantissaDigits;
  if (allowFraction) {
    if (i < s.size() && s[i] == '.') {
      std::size_t j = i + 1;
      std::size_t fraction = 0;
      while (j < s.size() && IsDigit(s[j])) ++j, ++fraction;
      // A point counts only with a digit on at least one side: "+.5" takes ".5", while "." alone
      // leaves no number.
      if (mantissaDigits + fraction > 0) i = j, mantissaDigits += fraction;
    }
    // An exponent is taken only after a mantissa and only with at least one digit: "1e" stops
    // before the 'e'.
    if (mantissaDigits > 0 && i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
      std::size_t j = i + 1;
      if (j < s.size() && (s[j] == '+' || s[j] == '-')) ++j;
      std::size_t expStart = j;
      while (j < s.size() && IsDigit(s[j])) ++j;
      if (j > expStart) i = j;
    }
  }
  // The span runs from after the sign to the number's end, point and exponent included.
  if (mantissaDigits > 0) span.digits = s.substr(start, i - start);
  return span;
}

}  // namespace

Text ConcatText(std::initializer_list<TextView> parts) {
  std::size_t size = 0;
  // Sizes are summed first so the output is allocated once.
  for (TextView p : parts) size += p.size();
  Text out;
  out.reserve(size);
  for (TextView p : parts) out.append(p);
  return out;
}

int CompareText(TextView a, TextView b) {
  std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t i = 0; i < n; ++i) {
    auto x = static_cast<unsigned char>(a[i]);
    auto y = static_cast<unsigned char>(b[i]);
    // Bytes compare unsigned, so 0x80 and above sort after ASCII.
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  // When one text is a proper prefix of the other, the shorter one sorts first.
  return a.size() < b.size() ? -1 : 1;
}

Text ToLowerCase(TextView text) {
  Text out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (IsLeadByte(c)) {
      // When a lead byte is last, this step also ends the loop.
      ++i;  // both bytes of a two-byte character stay
    } else {
      out[i] = static_cast<char>(AsciiLower(c));
    }
  }
  return out;
}

int32_t FindText(TextView text, TextView needle, int32_t start, bool ignoreCase) {
  const std::size_t n = text.size();
  // A start of zero or below clamps to the first byte; a start of 3 on "abc" gives a begin of 2.
  const std::size_t begin = start > 1 ? static_cast<std::size_t>(start) - 1 : 0;
  if (begin >= n) return -1;
  // Once start lies inside the text, an empty needle gives 1 whatever the start: "abc" from 3
  // gives 1, from 4 gives -1.
  if (needle.empty()) return 1;
  // The loop stops as soon as fewer bytes remain than the needle holds, so the comparison never
  // reads past the end.
  for (std::size_t pos = begin; n - pos >= needle.size();) {
    bool match = true;
    bool trailByte = false;  // pos is a character start; the byte after a lead byte is its trail
    for (std::size_t k = 0; k < needle.size() && match; ++k) {
      auto t = static_cast<unsigned char>(text[pos + k]);
      auto c = static_cast<unsigned char>(needle[k]);
      // Only single-byte letters fold: a trail byte in 'A'..'Z' is part of another character.
      match = ignoreCase && !trailByte ? AsciiLower(t) == AsciiLower(c) : t == c;
      // The flag tracks lead and trail bytes in the text, so the text byte after 0x81 is compared
      // exactly even when ignoreCase is set.
      trailByte = !trailByte && IsLeadByte(t);
    }
    if (match) return static_cast<int32_t>(pos + 1);
    // Advancing by whole characters keeps `pos` on character starts; a lead byte in the last
    // position ends the search.
    if (IsLeadByte(static_cast<unsigned char>(text[pos]))) {
      if (pos + 1 >= n) break;
      pos += 2;
    } else {
      pos += 1;
    }
  }
  return -1;
}

double TextToNumber(TextView text) {
  Text folded = FoldFullWidth(text);
  NumberSpan span = ScanNumber(folded, true);
  if (span.digits.empty()) return 0;
  // The scanned span holds only digits, a point and an exponent: strtod in the C locale
  // reads it exactly, with infinity on overflow and zero on underflow.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", nullptr);
  const std::string digits(span.digits);
  double value = strtod_l(digits.c_str(), nullptr, cLocale);
  // The span excludes the sign, which is applied here.
  return span.negative ? -value : value;
}

int32_t TextToInteger(TextView text) {
  Text folded = FoldFullWidth(text);
  NumberSpan span = ScanNumber(folded, false);
  int64_t value = 0;
  for (char c : span.digits) {
    value = value * 10 + (c - '0');
    // Stopping just past INT32_MAX + 1 keeps the int64 from overflowing on long digit runs, while
    // still letting 2147483648, once negated, land exactly on INT32_MIN.
    if (value > int64_t{std::numeric_limits<int32_t>::max()} + 1) break;  // saturates below
  }
  if (span.negative) value = -value;
  // Out-of-range values saturate at the int32 bounds instead of wrapping.
  if (value > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (value < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

Text IntegerToText(int32_t value) {
  // Sixteen bytes hold the longest result, "-2147483648", which has 11 characters.
  char buffer[16];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return Text(buffer, end);
}

Text RealToText(double value) {
  // The C format "%.13g", independent of the process locale.
  char buffer[64];
  // The general format with precision 13 turns 2.5 into "2.5", 4 into "4" and 1e20 into "1e+20".
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 13);
  return Text(buffer, end);
}

Text BoolToText(bool value) {
  using namespace literals;
  return value ? "真"_cp : "假"_cp;
}

// The tolerance is absolute, so it is equally tight for large and small magnitudes.
bool RealEquals(double a, double b) { return std::fabs(a - b) <= 1e-7; }

}  // namespace vesperin
