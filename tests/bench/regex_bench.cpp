// Times what the harvester does on every page: RegexMatcher Create, Execute and every
// SubMatchText, for its two patterns, over a generated space page of about 1.5 MB with
// 1,000 matches of each.
//
//   regex_bench --write FILE    writes the page (code-page bytes) for regex_bench.js
//   regex_bench FILE [LOOPS]    runs LOOPS rounds over FILE (default 20) and prints the
//                               time and processor time per round and a checksum to compare
//                               with regex_bench.js
//
// Rounds alternate between the page and the page with one blank appended, so that each
// round converts its page once, as the harvester does with every new page.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>

#include "automation/regex_matcher.h"
#include "text/shared_text.h"
#include "text/code_page.h"

namespace {

using vesperin::Text;

constexpr char kCellPattern[] = "<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"(.*?)\" target";
constexpr char kCommentPattern[] = "writebcmt(.*?),\"(.*?)profile\",";
constexpr int kEntries = 1000;

// A fixed pseudo-random sequence, so every run sees the same page.
class Sequence {
 public:
  uint32_t Next(uint32_t below) {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<uint32_t>(state_ >> 33) % below;
  }

 private:
  uint64_t state_ = 20240601;
};

Text MakePage() {
  const char* const phrases[] = {"今天天气很好，", "我们一起去看空间里的日志。", "欢迎来到我的空间！", "评论",
                                 "这是一段很长的中文文字，用来填满页面。", "好友", "相册", "音乐盒",
                                 "留言板 guestbook ", "最近访客", "2024年6月1日 ", "（转载）"};
  Sequence random;
  std::string utf8 = "<html><head><title>空间</title></head><body>\r\n<table class=\"friends\">\r\n";
  for (int i = 0; i < kEntries; ++i) {
    const std::string id = std::to_string(100000 + random.Next(900000));
    const std::string friendId = std::to_string(100000 + random.Next(900000));
    utf8 += "<tr>\r\n<td align=\"center\" valign=\"bottom\">\r\n\t<a href=\"/space/" + id +
            "\" target=\"_blank\"><img src=\"/img/" + id + ".jpg\" alt=\"头像\"></a></td>\r\n";
    // Near misses: other cells open the same way.
    utf8 += "<td align=\"left\" valign=\"top\">\r\n\t<a href=\"/blog/" + id + "\" class=\"t\">日志</a></td>\r\n";
    utf8 += "<td align=\"center\" valign=\"bottom\">\r\n\t<span class=\"n\">" + std::to_string(i) + "</span></td>\r\n";
    utf8 += "<script type=\"text/javascript\">writebcmt(" + std::to_string(i) + ",\"访客" + friendId +
            "\",\"http://127.0.0.1:8765/space/" + friendId + "/profile\",\"2024-06-01\");</script>\r\n";
    utf8 += "<div class=\"comment\">";
    for (int k = 0; k < 76; ++k) utf8 += phrases[random.Next(std::size(phrases))];
    utf8 += "</div></tr>\r\n";
  }
  utf8 += "</table></body></html>\r\n";
  return vesperin::FromUtf8(utf8);
}

// The processor time of this process: on a shared machine, steadier than the time passed.
double ProcessCpuMs() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct Round {
  int32_t matches = 0;
  std::size_t groupBytes = 0;
};

// The page crosses to the regex class in shared storage, without a copy.
Round HarvestOnce(vesperin::RegexMatcher& matcher, const vesperin::SharedText& page) {
  Round round;
  for (const auto& [pattern, group] : {std::pair{kCellPattern, 1}, std::pair{kCommentPattern, 2}}) {
    matcher.Create(pattern);
    matcher.Execute(page);
    const int32_t n = matcher.MatchCount();
    for (int32_t i = 1; i <= n; ++i) round.groupBytes += matcher.SubMatchText(i, group).size();
    round.matches += n;
  }
  return round;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--write") {
    const Text page = MakePage();
    std::ofstream(argv[2], std::ios::binary).write(page.data(), static_cast<std::streamsize>(page.size()));
    std::printf("wrote %zu bytes to %s\n", page.size(), argv[2]);
    return 0;
  }
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s --write FILE | %s FILE [LOOPS]\n", argv[0], argv[0]);
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary | std::ios::ate);
  Text bytes(static_cast<std::size_t>(std::max<std::streamoff>(in.tellg(), 0)), '\0');
  in.seekg(0).read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  const vesperin::SharedText pages[2] = {vesperin::SharedText(bytes), vesperin::SharedText(bytes + " ")};
  const Text& page = pages[0];
  const int loops = argc > 2 ? std::stoi(argv[2]) : 20;

  vesperin::RegexMatcher matcher;
  Round round;
  const auto start = std::chrono::steady_clock::now();
  const double cpuStart = ProcessCpuMs();
  for (int i = 0; i < loops; ++i) round = HarvestOnce(matcher, pages[i % 2]);
  const double cpu = ProcessCpuMs() - cpuStart;
  const std::chrono::duration<double, std::milli> elapsed = std::chrono::steady_clock::now() - start;
  matcher.Destroy();
  std::printf("c++: %zu bytes, %d matches, %zu group bytes, %.3f ms per round, %.3f ms CPU per round\n", page.size(),
              round.matches, round.groupBytes, elapsed.count() / loops, cpu / loops);
  return 0;
}
