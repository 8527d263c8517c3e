#include "automation/code_page_characters.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>

#include "automation/short_scan.h"
#include "automation/utf16.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

bool IsLead(unsigned char byte) { return byte >= 0x81 && byte <= 0xFE; }
bool IsFourByteDigit(unsigned char byte) { return byte >= 0x30 && byte <= 0x39; }
bool IsTrail(unsigned char byte) { return byte >= 0x40 && byte <= 0xFE && byte != 0x7F; }

// One character's UTF-16 form: one unit, or a surrogate pair. (The U+FFFD that replaces
// bytes opening no character passes here; it does not convert back to those bytes.)
bool IsOneCharacter(std::u16string_view units) {
  if (units.size() == 1) return !IsHighSurrogate(units[0]) && !IsLowSurrogate(units[0]);
  return units.size() == 2 && IsHighSurrogate(units[0]) && IsLowSurrogate(units[1]);
}

bool ConvertsBackUnchanged(TextView bytes) {
  const std::u16string units = ToUtf16(bytes);
  return IsOneCharacter(units) && FromUtf16(units) == bytes;
}

// Which two-byte characters convert to UTF-16 and back unchanged: all of them with this
// system's conversion, but that is checked rather than assumed, for each character when it is
// first met (a page uses a few thousand at most). Threads may check one at the same time; they
// reach the same answer.
class ExactPairs {
 public:
  static ExactPairs& Instance() {
    static ExactPairs pairs;
    return pairs;
  }

  bool Contains(unsigned char lead, unsigned char trail) {
    std::atomic<uint8_t>& known = known_[lead << 8 | trail];
    uint8_t answer = known.load(std::memory_order_relaxed);
    if (answer == kUnknown) {
      const char pair[] = {static_cast<char>(lead), static_cast<char>(trail)};
      answer = ConvertsBackUnchanged(TextView(pair, 2)) ? kExact : kNotExact;
      known.store(answer, std::memory_order_relaxed);
    }
    return answer == kExact;
  }

 private:
  static constexpr uint8_t kUnknown = 0;
  static constexpr uint8_t kExact = 1;
  static constexpr uint8_t kNotExact = 2;
  std::array<std::atomic<uint8_t>, 65536> known_{};
};

// The length of the character at `at`, a byte of 0x80 or more, as ExactCharacterLength.
std::size_t ExactMultiByteLength(ExactPairs& exactPairs, TextView text, std::size_t at) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[at + k]); };
  if (!IsLead(byte(0)) || at + 1 >= text.size()) return 0;
  if (IsTrail(byte(1))) return exactPairs.Contains(byte(0), byte(1)) ? 2 : 0;
  // Four-byte characters are rare (mostly outside the Basic Multilingual Plane): each is
  // checked by converting it.
  if (!IsFourByteDigit(byte(1)) || at + 3 >= text.size() || !IsLead(byte(2)) || !IsFourByteDigit(byte(3))) return 0;
  return ConvertsBackUnchanged(text.substr(at, 4)) ? 4 : 0;
}

}  // namespace

std::size_t ExactCharacterLength(TextView text, std::size_t at) {
  if (at >= text.size()) return 0;
  if (static_cast<unsigned char>(text[at]) < 0x80) return 1;
  return ExactMultiByteLength(ExactPairs::Instance(), text, at);
}

bool AreCharacterStarts(TextView text, std::size_t knownStart, std::span<const std::size_t> positions) {
  if (positions.empty()) return true;
  ExactPairs& exactPairs = ExactPairs::Instance();
  const auto* const bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t last = positions.back();
  std::size_t at = positions.front();
  while (at > knownStart && !StandsAlone(bytes[at - 1])) --at;
  // One walk over the characters up to the last position: bytes below 0x80 are characters of
  // their own, so every position up to the next byte of 0x80 or more starts one.
  auto position = positions.begin();
  for (;;) {
    at = FindNonAscii(text, at, last);
    while (position != positions.end() && *position <= at) ++position;
    if (position == positions.end()) return true;
    const std::size_t length = ExactMultiByteLength(exactPairs, text, at);
    if (length == 0) return false;
    at += length;
    if (*position < at) return false;  // inside the character
  }
}

}  // namespace vesperin
