// The text helpers on any bytes: a text and a needle cut at the first zero byte, the first
// bytes of the needle giving the start and the letter case.
#include <cmath>
#include <cstring>

#include "tests/fuzz/fuzz_check.h"
#include "text/text_helpers.h"

using namespace vesperin;

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

// The needle's comparison: byte for byte, with ignoreCase only A-Z and a-z taken as equal
// (trail bytes of two-byte characters included).
bool SameBytes(std::string_view a, std::string_view b, bool ignoreCase) {
  if (a.size() != b.size()) return false;
  const auto fold = [&](char c) { return ignoreCase && c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const auto [text, rest] = fuzz::CutAtZero(fuzz::Bytes(data, size));
  const int32_t start = rest.empty() ? 1 : static_cast<int32_t>(static_cast<int8_t>(rest[0]));
  const bool ignoreCase = rest.size() > 1 && (rest[1] & 1);
  const std::string_view needle = rest.size() > 2 ? rest.substr(2) : rest;

  const int32_t found = FindText(text, needle, start, ignoreCase);
  FUZZ_CHECK(found == -1 || (found >= 1 && found >= start && static_cast<std::size_t>(found) <= text.size() + 1));
  if (found != -1) {
    const std::string_view at = text.substr(static_cast<std::size_t>(found - 1), needle.size());
    FUZZ_CHECK(SameBytes(at, needle, ignoreCase));
  }

  const Text lower = ToLowerCase(text);
  FUZZ_CHECK(lower.size() == text.size());
  FUZZ_CHECK(ToLowerCase(lower) == lower);
  FUZZ_CHECK(Sign(CompareText(text, needle)) == -Sign(CompareText(needle, text)));
  FUZZ_CHECK(CompareText(text, text) == 0);
  FUZZ_CHECK(ConcatText({text, needle}).size() == text.size() + needle.size());

  static_cast<void>(TextToNumber(text));
  const int32_t integer = TextToInteger(text);
  FUZZ_CHECK(TextToInteger(IntegerToText(integer)) == integer);

  double real = 0;
  if (size >= sizeof real) std::memcpy(&real, data, sizeof real);
  const Text shown = RealToText(real);
  // Thirteen significant digits read back within their rounding.
  if (std::isfinite(real)) FUZZ_CHECK(std::fabs(TextToNumber(shown) - real) <= 1e-12 * std::fabs(real));
  static_cast<void>(BoolToText(real != 0));
  return 0;
}
