// Splitting a box's text into lines, joining them back and taking the first line off, on any bytes.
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

  // The first line with its break is a prefix of the text; short of the whole text, it is
  // the first member and the CR LF after it.
  const TextView first = FirstLineWithBreak(text);
  FUZZ_CHECK(text.substr(0, first.size()) == first);
  if (first.size() < text.size()) FUZZ_CHECK(lines.Count() >= 1 && Text(first) == lines.Item(1) + "\r\n");
  return 0;
}
