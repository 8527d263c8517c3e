// The harvester over real HTTP (the loopback demo site) with a fake host.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/address_lists.h"
#include "tests/spider/box_lines.h"
#include "tests/spider/demo_site.h"
#include "tests/spider/spider_fixture.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using testing::DemoSite;
using Texts = std::vector<Text>;
using testing::Lines;

DemoSite& Site() {
  static DemoSite site;
  return site;
}

class Harvester : public testing::SpiderOnFakeHost {
 protected:
  Harvester() : SpiderOnFakeHost(Site().root()) {}
  void SetUp() override { ASSERT_TRUE(Site().running()); }

  // Harvests the page at path and returns what the box gained.
  Text HarvestFrom(const std::string& path) {
    const Text before = collected();
    host_.location = path.find(':') == std::string::npos ? Site().Url(path) : path;
    spider_.HarvestPage();
    EXPECT_TRUE(collected().starts_with(before));
    return collected().substr(before.size());
  }
  int Appends() { return host_.appendCalls[Control::编辑框_采集]; }
  std::string Root() { return Site().root(); }
};

TEST_F(Harvester, SpacePageQueuesItsLinksInPageOrderOneCallEachBehindTheQueue) {
  collected() = "http://waiting/1\r\n";
  for (int space : {1000, 4242}) {
    const Texts expected = Site().HarvestOf(Site().Url("/space/" + std::to_string(space)));
    ASSERT_EQ(expected.size(), 9u);
    const int appendsBefore = Appends();
    EXPECT_EQ(HarvestFrom("/space/" + std::to_string(space)), Lines(expected));
    EXPECT_EQ(Appends() - appendsBefore, 9);
  }
  EXPECT_TRUE(collected().starts_with("http://waiting/1\r\n"));
  EXPECT_EQ(host_.cookieRequests, (Texts{Site().Url("/space/1000"), Site().Url("/space/4242")}));
}

// A box edited by the user may lack a final line break; what a harvest finds goes on new lines.
TEST_F(Harvester, FoundAddressesStartOnANewLine) {
  collected() = "http://waiting/1\r\nhttp://waiting/2";
  EXPECT_EQ(HarvestFrom("/empty"), "");
  EXPECT_EQ(HarvestFrom("/space/1000"), "\r\n" + Lines(Site().HarvestOf(Site().Url("/space/1000"))));
  EXPECT_EQ(SplitLines(collected()).Count(), 11);
}

// The whole cycle on real pages: the queue is every address found, in the order found, less
// those already visited, and the visited box is the addresses taken, in order.
TEST_F(Harvester, RoamingQueuesAndVisitsInOrder) {
  Texts found = Site().HarvestOf(Site().Url("/space/1000"));
  host_.location = Site().Url("/space/1000");
  spider_.OnRoamClicked();
  for (std::size_t step = 1; step <= 8; ++step) {
    SCOPED_TRACE(step);
    ASSERT_EQ(host_.navigations.size(), step);
    EXPECT_EQ(host_.navigations.back(), found[step - 1]);
    EXPECT_EQ(visited(), Lines(Texts(found.begin(), found.begin() + static_cast<long>(step))));
    EXPECT_EQ(collected(), Lines(Texts(found.begin() + static_cast<long>(step), found.end())));
    EXPECT_EQ(host_.status[0], FromUtf8("已经采集了" + std::to_string(found.size() - step + 2) + "个地址"));
    EXPECT_EQ(host_.status[1], FromUtf8("已经访问了" + std::to_string(step) + "个空间"));

    // The browser shows the target (or, for a closed space, the error page it redirects to).
    host_.location = host_.navigations.back();
    const Texts more = Site().HarvestOf(host_.location);
    found.insert(found.end(), more.begin(), more.end());
    spider_.OnPageComplete(host_.location);
  }
}

TEST_F(Harvester, AppendsExactlyWhatThePatternsFind) {
  struct Case {
    std::string path;
    Texts lines;  // "@" stands for the site root
  };
  const std::vector<Case> cases = {
      {"/empty", {}},
      {"/space/1300", {}},  // a closed space: the error page holds no links
      {"/status/404", {"@/space/1000", "@/space/1001/"}},
      {"/zero", {"@/space/1000", "@/space/1001/"}},  // nothing after the zero byte
      {"/broken-bytes", {"@/space/1000", "@/space/1001/"}},
      {"/blank-links", {"@", ""}},
      {"about:blank", {}},
      {"file:///etc/passwd", {}},
      {"http://127.0.0.1:1/space/1000", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    Texts lines;
    for (const Text& line : c.lines) lines.push_back(line.starts_with("@") ? Root() + line.substr(1) : line);
    const int appendsBefore = Appends();
    EXPECT_EQ(HarvestFrom(c.path), Lines(lines));
    EXPECT_EQ(Appends() - appendsBefore, static_cast<int>(lines.size()));
  }
}

TEST_F(Harvester, SendsTheBrowsersCookies) {
  EXPECT_EQ(HarvestFrom("/members"), "");
  host_.cookies = "member=1";
  const Texts members = Site().HarvestOf(Site().Url("/members"));
  ASSERT_EQ(members.size(), 3u);
  EXPECT_EQ(HarvestFrom("/members"), Lines(members));
}

TEST_F(Harvester, HugeBodiesAndMatchCountsComplete) {
  struct Case {
    std::string path;
    int lines;
  };
  // Two matches start every 64 KiB of the large and endless bodies; the endless one is cut at 64 MiB.
  for (const Case& c : {Case{"/matches?count=100000", 100000}, Case{"/large?mb=50", 1600}, Case{"/endless", 2048}}) {
    SCOPED_TRACE(c.path);
    collected().clear();
    host_.appendCalls.clear();
    const TextList lines = SplitLines(HarvestFrom(c.path));
    EXPECT_EQ(lines.Count(), c.lines);
    EXPECT_EQ(Appends(), c.lines);
    if (lines.Count() < 2) continue;
    EXPECT_EQ(lines.Item(1), Root() + "/space/1000");
    EXPECT_TRUE(lines.Item(lines.Count()).starts_with(Root() + "/space/")) << lines.Item(lines.Count());
  }
}

}  // namespace
}  // namespace vesperin
