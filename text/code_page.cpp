#include "text/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <vector>

namespace vesperin {
namespace {

// One conversion descriptor per direction and thread, opened on first use.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    if (cd_ != reinterpret_cast<iconv_t>(-1)) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // Converts `input`; an invalid or cut-off sequence costs `badUnit` bytes of input and
  // yields `replacement` in the output, so nothing valid is ever lost around it.
  std::string Convert(std::string_view input, std::size_t badUnit, std::string_view replacement) {
    std::string out;
    if (cd_ == reinterpret_cast<iconv_t>(-1)) return out;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    while (inLeft > 0) {
      char* outPtr = out.data() + used;
      std::size_t outLeft = out.size() - used;
      std::size_t r = iconv(cd_, &in, &inLeft, &outPtr, &outLeft);
      used = out.size() - outLeft;
      if (r != static_cast<std::size_t>(-1)) break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
      } else {  // EILSEQ or EINVAL: skip one unit and mark it
        std::size_t skip = inLeft < badUnit ? inLeft : badUnit;
        in += skip;
        inLeft -= skip;
        if (out.size() - used < replacement.size()) out.resize(out.size() * 2 + replacement.size());
        std::memcpy(out.data() + used, replacement.data(), replacement.size());
        used += replacement.size();
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
      }
    }
    out.resize(used);
    return out;
  }

 private:
  iconv_t cd_;
};

constexpr char kCodePage[] = "GB18030";
constexpr std::string_view kUtf8Replacement = "\xEF\xBF\xBD";         // U+FFFD
constexpr std::string_view kUtf16Replacement{"\xFD\xFF", 2};          // U+FFFD, little endian
constexpr std::string_view kCodePageReplacement = "?";

std::string_view Bytes(std::u16string_view s) {
  return {reinterpret_cast<const char*>(s.data()), s.size() * sizeof(char16_t)};
}

bool IsTrailByte(unsigned trail) { return trail >= 0x40 && trail <= 0xFE && trail != 0x7F; }

// The code page's two-byte characters, looked up rather than converted one by one. The
// table is filled once by iconv itself, so both ways give the same characters.
class TwoByteTable {
 public:
  static const TwoByteTable& Instance() {
    static const TwoByteTable table;
    return table;
  }
  // 0 when lead and trail form no two-byte character.
  char16_t Find(unsigned char lead, unsigned char trail) const { return units_[lead << 8 | trail]; }

 private:
  TwoByteTable() : units_(65536, 0) {
    // Every pair, each followed by a line feed, in one conversion: a line feed is never part of
    // a character, so a pair that opens none cannot shift the ones after it.
    std::string pairs;
    for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
      for (unsigned trail = 0x40; trail <= 0xFE; ++trail) {
        if (!IsTrailByte(trail)) continue;
        pairs += static_cast<char>(lead);
        pairs += static_cast<char>(trail);
        pairs += '\n';
      }
    }
    const std::string bytes = Converter("UTF-16LE", kCodePage).Convert(pairs, 1, kUtf16Replacement);
    std::u16string units(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(units.data(), bytes.data(), units.size() * sizeof(char16_t));
    std::size_t at = 0;
    for (std::size_t i = 0; i < pairs.size() && at < units.size(); i += 3) {
      const std::size_t lineEnd = units.find(u'\n', at);
      if (lineEnd == std::u16string::npos) break;
      const char16_t unit = units[at];
      // Exactly one unit, and not the replacement of a pair that opens no character.
      if (lineEnd == at + 1 && unit != 0xFFFD && (unit < 0xD800 || unit > 0xDFFF)) {
        units_[static_cast<unsigned char>(pairs[i]) << 8 | static_cast<unsigned char>(pairs[i + 1])] = unit;
      }
      at = lineEnd + 1;
    }
  }

  std::vector<char16_t> units_;
};

// Whether every byte is below 0x80: such a text is the same in UTF-8 and in the code page.
bool IsAscii(std::string_view bytes) {
  const char* p = bytes.data();
  const char* const end = p + bytes.size();
  for (; end - p >= 8; p += 8) {
    uint64_t eight;
    std::memcpy(&eight, p, sizeof eight);
    if (eight & 0x8080808080808080ULL) return false;
  }
  for (; p < end; ++p) {
    if (static_cast<unsigned char>(*p) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// Most texts of a page are ASCII; they need no conversion.
Text FromUtf8(std::string_view utf8) {
  if (IsAscii(utf8)) return Text(utf8);
  thread_local Converter converter(kCodePage, "UTF-8");
  return converter.Convert(utf8, 1, kCodePageReplacement);
}

std::string ToUtf8(TextView text) {
  if (IsAscii(text)) return std::string(text);
  thread_local Converter converter("UTF-8", kCodePage);
  return converter.Convert(text, 1, kUtf8Replacement);
}

std::u16string ToUtf16(TextView text) {
  thread_local Converter converter("UTF-16LE", kCodePage);
  // Short texts go through iconv whole: the table is worth filling only for longer ones.
  constexpr std::size_t kTableWorthBytes = 16 * 1024;
  if (text.size() < kTableWorthBytes) {
    const std::string bytes = converter.Convert(text, 1, kUtf16Replacement);
    std::u16string out(bytes.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), bytes.data(), out.size() * sizeof(char16_t));
    return out;
  }
  // ASCII and two-byte characters are mapped here; the rest (four-byte characters and bytes
  // that open none) goes through iconv a stretch at a time. A stretch ends before a byte
  // below 0x30, which only ever stands alone, so iconv sees whole characters.
  const TwoByteTable& table = TwoByteTable::Instance();
  std::u16string out(text.size(), u'\0');  // no byte gives more than one unit
  char16_t* next = out.data();
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const auto* const end = p + text.size();
  while (p < end) {
    // Runs of ASCII, eight bytes at a time.
    while (end - p >= 8) {
      uint64_t eight;
      std::memcpy(&eight, p, sizeof eight);
      if (eight & 0x8080808080808080ULL) break;
      for (int k = 0; k < 8; ++k) next[k] = p[k];
      next += 8;
      p += 8;
    }
    if (p == end) break;
    if (*p < 0x80) {
      *next++ = *p++;
      continue;
    }
    if (end - p >= 2) {
      if (const char16_t unit = table.Find(p[0], p[1])) {
        *next++ = unit;
        p += 2;
        continue;
      }
    }
    const auto* stop = p + 1;
    while (stop < end && *stop >= 0x30) ++stop;
    const std::string bytes =
        converter.Convert({reinterpret_cast<const char*>(p), static_cast<std::size_t>(stop - p)}, 1, kUtf16Replacement);
    std::memcpy(next, bytes.data(), bytes.size());
    next += bytes.size() / sizeof(char16_t);
    p = stop;
  }
  out.resize(static_cast<std::size_t>(next - out.data()));
  return out;
}

Text FromUtf16(std::u16string_view utf16) {
  thread_local Converter converter(kCodePage, "UTF-16LE");
  return converter.Convert(Bytes(utf16), 2, kCodePageReplacement);
}

namespace literals {
Text operator""_cp(const char* utf8, std::size_t length) { return FromUtf8({utf8, length}); }
}  // namespace literals

}  // namespace vesperin
