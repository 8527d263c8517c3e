// Code-page conversions on any bytes: the table path and the iconv path agree, and every way
// through Unicode gives the same text back.
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "text/code_page.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view input = fuzz::Bytes(data, size);

  // Texts from 16 KiB up are mapped through the table; a line feed never belongs to a
  // character, so a run of them in front changes nothing of what follows.
  const std::u16string direct = ToUtf16(input);
  const std::size_t pad = 16 * 1024;
  const std::u16string padded = ToUtf16(std::string(pad, '\n') + std::string(input));
  FUZZ_CHECK(padded.size() == pad + direct.size());
  FUZZ_CHECK(padded.compare(pad, std::u16string::npos, direct) == 0);

  // Code page -> UTF-8 -> code page -> UTF-8 is stable, and UTF-16 says the same as UTF-8.
  const std::string utf8 = ToUtf8(input);
  const Text back = FromUtf8(utf8);
  FUZZ_CHECK(ToUtf8(back) == utf8);
  FUZZ_CHECK(FromUtf16(direct) == back);

  // The input taken as UTF-8 (invalid bytes become '?') and as UTF-16.
  const Text fromUtf8 = FromUtf8(input);
  FUZZ_CHECK(FromUtf8(ToUtf8(fromUtf8)) == fromUtf8);
  std::u16string units(size / 2, u'\0');
  for (std::size_t i = 0; i < units.size(); ++i) {
    units[i] = static_cast<char16_t>(data[2 * i] | data[2 * i + 1] << 8);
  }
  const Text fromUtf16 = FromUtf16(units);
  FUZZ_CHECK(FromUtf16(ToUtf16(fromUtf16)) == fromUtf16);
  return 0;
}
