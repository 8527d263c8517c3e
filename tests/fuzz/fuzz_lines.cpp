// Splitting a box's text into lines and joining them back, on any bytes.
#include "app/address_lists.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text = fuzz::Bytes(data, size);
  const TextList lines = SplitLines(text);
  const Text joined = JoinLines(lines);

  std::size_t bytes = 0;
  for (const Text& line : lines) bytes += line.size();
  FUZZ_CHECK(joined.size() == bytes + (lines.Count() > 0 ? 2 * static_cast<std::size_t>(lines.Count() - 1) : 0));
  FUZZ_CHECK(bytes <= text.size());
  if (text.empty()) FUZZ_CHECK(lines.Count() == 0);

  // Out of range removes nothing; in range removes exactly that member.
  FUZZ_CHECK(RemoveLine(text, 0) == joined);
  FUZZ_CHECK(RemoveLine(text, lines.Count() + 1) == joined);
  if (lines.Count() > 0) {
    const int32_t position = 1 + static_cast<int32_t>(size % static_cast<std::size_t>(lines.Count()));
    TextList fewer = lines;
    fewer.RemoveAt(position);
    FUZZ_CHECK(RemoveLine(text, position) == JoinLines(fewer));
  }
  return 0;
}
