/*
 * Times harvests of loopback demo pages through a given host. TimingHost wraps that host, reports
 * a fixed browser address and sums the time spent inside AppendEditText while Spider::HarvestPage
 * runs against it. TimeHarvest repeats a standalone fetch and a full harvest and takes medians.
 * Report splits the total into fetch, append and the remainder, which it counts as matching.
 * AppendCostUs then measures the per-line append cost into boxes of growing size. The optional
 * settle callback runs after each harvest or batch, timed apart, so work the host defers is not
 * counted as append time.
 */
#include "tests/spider/harvest_bench.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/http_fetch.h"
#include "app/spider.h"
#include "tests/spider/demo_site.h"
#include "tests/spider/forwarding_host.h"

namespace vesperin::testing {
namespace {

using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  // With 7 runs this picks index 3, the middle of the sorted values; with one run, the only value.
  return values[values.size() / 2];
}

// Shows the bench page as the browser's address and sums the time spent appending.
class TimingHost : public ForwardingHost {
 public:
  using ForwardingHost::ForwardingHost;
  // Reports the page under test, so HarvestPage works on that address whatever the inner browser
  // shows.
  Text BrowserLocation() override { return location; }
  void AppendEditText(Control c, TextView t) override {
    const auto start = Clock::now();
    inner_.AppendEditText(c, t);
    // Only the time inside the inner append is counted, not the spider's work between calls.
    appendMs += MsSince(start);
    ++appends;
  }
  Text location;
  double appendMs = 0;
  int appends = 0;
};

struct HarvestTiming {
  double totalMs, fetchMs, appendMs, settleMs;
  int lines;
};

double TimeSettle(const std::function<void()>& settle) {
  // Without a settle callback the settle share is 0 ms, and Report omits its line.
  if (!settle) return 0;
  const auto start = Clock::now();
  settle();
  return MsSince(start);
}

HarvestTiming TimeHarvest(TimingHost& host, Spider& spider, const std::string& url, int runs,
                          const std::function<void()>& settle) {
  std::vector<double> total, fetch, append, settled;
  int lines = 0;
  host.location = url;
  for (int run = 0; run < runs; ++run) {
    auto start = Clock::now();
    // A fetch alone, timed to estimate the network share of the harvest total.
    static_cast<void>(FetchBody(url, {}));
    fetch.push_back(MsSince(start));

    // Emptying the box and settling before the clock starts keeps the previous run's text and
    // pending layout out of this run.
    host.WriteControlText(Control::编辑框_采集, Property::Text, "");
    TimeSettle(settle);
    host.appendMs = 0;
    host.appends = 0;
    start = Clock::now();
    spider.HarvestPage();
    total.push_back(MsSince(start));
    append.push_back(host.appendMs);
    settled.push_back(TimeSettle(settle));
    // The count from the last run stands for all runs.
    lines = host.appends;
  }
  return {Median(total), Median(fetch), Median(append), Median(settled), lines};
}

void Report(const char* what, const HarvestTiming& t) {
  // Matching is what is left, e.g. total 100 ms, fetch 60 ms, append 15 ms gives 25 ms. The clamp
  // at 0 covers a standalone fetch that ran slower than the harvest.
  const double match = std::max(0.0, t.totalMs - t.fetchMs - t.appendMs);
  std::printf("%s: %d lines in %.1f ms: fetch %.1f ms (%.0f%%), match %.1f ms (%.0f%%), append %.1f ms (%.0f%%)\n",
              what, t.lines, t.totalMs, t.fetchMs, 100 * t.fetchMs / t.totalMs, match, 100 * match / t.totalMs,
              t.appendMs, 100 * t.appendMs / t.totalMs);
  if (t.settleMs > 0) std::printf("  then layout and drawing of the box: %.1f ms\n", t.settleMs);
}

// Microseconds per appended line when the box already holds `held` lines, appending and
// then settling.
std::pair<double, double> AppendCostUs(HostInterface& host, int held, const std::function<void()>& settle) {
  const std::string line = "http://127.0.0.1:8765/space/4321\r\n";
  std::string text;
  for (int i = 0; i < held; ++i) text += line;
  host.WriteControlText(Control::编辑框_采集, Property::Text, text);
  TimeSettle(settle);
  constexpr int kLines = 2000;
  const auto start = Clock::now();
  for (int i = 0; i < kLines; ++i) host.AppendEditText(Control::编辑框_采集, line);
  // Milliseconds times 1000 over 2000 lines gives microseconds per line: 3 ms gives 1.5 us.
  const double append = MsSince(start) * 1000 / kLines;
  return {append, TimeSettle(settle) * 1000 / kLines};
}

}  // namespace

int RunHarvestBench(HostInterface& inner, const char* hostName, const std::function<void()>& settle) {
  DemoSite site;
  if (!site.running()) {
    std::fprintf(stderr, "the demo site did not start\n");
    return 1;
  }
  TimingHost host(inner);
  ProgramState state;
  InitProgramState(state);
  const Settings settings{"", "", site.root()};
  Spider spider(host, state, settings);

  std::printf("host: %s\n", hostName);
  // Seven runs for the median; the 100000-match page runs once.
  Report("1.5 MB page, 2000 matches", TimeHarvest(host, spider, site.Url("/matches?count=2000&size=1572864"), 7, settle));
  Report("100000 matches", TimeHarvest(host, spider, site.Url("/matches?count=100000"), 1, settle));
  for (const int held : {0, 20000, 100000, 400000}) {
    const auto [append, settled] = AppendCostUs(host, held, settle);
    std::printf("2000 lines appended to a box of %d lines: %.2f us per line, then %.2f us per line to settle\n",
                held, append, settled);
  }
  // Leaves the host's box empty instead of holding the last 400000-line text.
  host.WriteControlText(Control::编辑框_采集, Property::Text, "");
  ReleaseProgramState(state);
  return 0;
}

}  // namespace vesperin::testing
