// The block scans against the same questions asked place by place, over texts of many
// blocks, from every kind of start, so that both the blocks and their alignments are tried.
#include "automation/byte_scan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "automation/short_scan.h"

namespace vesperin {
namespace {

bool Fits(TextView text, std::size_t place, FoldedByte byte) { return byte.FitsAt(text.data() + place); }

// Texts of mostly one filler byte with the bytes looked for far apart or close together.
std::string RandomText(std::mt19937& random) {
  const char rare[] = {'a', 'A', 'b', '\n', '\x81', '\xFE'};
  std::string text(random() % 700, random() % 2 == 0 ? ' ' : '\xB0');
  const std::size_t rareCount = random() % 12;
  for (std::size_t k = 0; k < rareCount && !text.empty(); ++k) text[random() % text.size()] = rare[random() % 6];
  return text;
}

TEST(ByteScan, FindsWhatAScanPlaceByPlaceFinds) {
  std::mt19937 random(3);
  // Fillers too: a pair with one fits wherever the other byte does.
  const FoldedByte bytes[] = {{0, 0x20, 'a'}, {0, 0, 'a'}, {0, 0, 'b'}, {0, 0, 0xFE}, {0, 0, ' '}, {0, 0, 0xB0}};
  for (int round = 0; round < 3000; ++round) {
    const std::string text = RandomText(random);
    const TextView view(text);
    SCOPED_TRACE(testing::Message() << "round " << round << ", length " << text.size());
    FoldedByte first = bytes[random() % 4];
    FoldedByte second = bytes[random() % std::size(bytes)];
    first.offset = random() % 70;
    second.offset = random() % 70;
    const std::size_t reach = std::max(first.offset, second.offset);
    if (text.size() > reach) {
      const std::size_t last = text.size() - 1 - reach - random() % 3 % (text.size() - reach);
      const std::size_t from = random() % (last + 2);
      std::vector<std::size_t> expected;
      for (std::size_t p = from; p <= last; ++p) {
        if (Fits(view, p, first) && Fits(view, p, second)) expected.push_back(p);
      }
      // In runs of a few places, each run from where the one before stopped.
      std::vector<std::size_t> found;
      std::vector<std::size_t> run(1 + random() % 4);
      for (std::size_t at = from, scanned = 0; at <= last; at = scanned) {
        const std::size_t count = FindBytePairs(view, at, last, first, second, run, scanned);
        found.insert(found.end(), run.begin(), run.begin() + static_cast<std::ptrdiff_t>(count));
        ASSERT_TRUE(count == run.size() || scanned == last + 1) << "stopped with room at " << scanned;
      }
      EXPECT_EQ(found, expected) << "from " << from << ", last " << last;
    }
    const std::size_t from = random() % (text.size() + 1);
    first.offset = 0;
    std::size_t pairOrStop = TextView::npos;
    for (std::size_t p = from; p < text.size() && pairOrStop == TextView::npos; ++p) {
      const bool pair = p + second.offset < text.size() && Fits(view, p, first) && Fits(view, p, second);
      if (pair || text[p] == '\n') pairOrStop = p;
    }
    EXPECT_EQ(FindPairOrStop(view, from, first, second, '\n'), pairOrStop) << "from " << from;
    const std::size_t to = from + random() % (text.size() - from + 1);
    std::size_t nonAscii = to;
    for (std::size_t p = from; p < to && nonAscii == to; ++p) {
      if (static_cast<unsigned char>(text[p]) >= 0x80) nonAscii = p;
    }
    EXPECT_EQ(FindNonAscii(view, from, to), nonAscii) << "from " << from << ", to " << to;
  }
}

}  // namespace
}  // namespace vesperin
