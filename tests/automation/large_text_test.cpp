// A page of 100 MB through the matcher: no crash, every match found, memory given back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "automation/regex_matcher.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;

// Resident memory of this process in bytes.
long ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0;
  long resident = 0;
  statm >> pages >> resident;
  return resident * 4096;
}

TEST(LargeText, HundredMegabytesMatchAndReleaseTheirMemory) {
  constexpr int kBlocks = 100'000;
  [[maybe_unused]] const long before = ResidentBytes();
  {
    // Blocks of about 1000 bytes, each with one link and Chinese text; no line breaks at all,
    // so one lazy group may run over the whole text.
    const Text filler = "<span>空间日志 space log 中文内容</span>"_cp;
    Text page = "start";
    page.reserve(kBlocks * 1024);
    for (int i = 0; i < kBlocks; ++i) {
      page += "<a href=\"/space/" + std::to_string(i) + "\" target=\"_blank\">";
      while (page.size() % 1000 > 60) page += filler;
      page.resize(page.size() - page.size() % 1000 + 1000, ' ');
    }
    page += "end";
    ASSERT_GE(page.size(), 100'000'000u);

    RegexMatcher matcher;
    ASSERT_TRUE(matcher.Create("<a href=\"(.*?)\" target"));
    ASSERT_EQ(matcher.Execute(page), kBlocks);
    EXPECT_EQ(matcher.SubMatchText(1, 1), "/space/0");
    EXPECT_EQ(matcher.SubMatchText(kBlocks, 1), "/space/" + std::to_string(kBlocks - 1));

    ASSERT_TRUE(matcher.Create("^start(.*?)end$"));
    ASSERT_EQ(matcher.Execute(page), 1);
    EXPECT_EQ(matcher.MatchText(1).size(), page.size());
    matcher.Destroy();
  }
#if !defined(__SANITIZE_ADDRESS__)
  // The sanitizer keeps freed memory in quarantine; it checks for leaks itself.
  EXPECT_LT(ResidentBytes() - before, 64L << 20);
#endif
}

}  // namespace
}  // namespace vesperin
