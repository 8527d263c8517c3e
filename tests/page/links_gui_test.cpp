// The links family on real fixture pages. Each link records its click in the title and
// stays on the page.
#include <gtest/gtest.h>

#include "message_box_recorder.h"
#include "page_test.h"
#include "text/code_page.h"

namespace vesperin::testing {
namespace {

using namespace literals;

constexpr const char* kClickPage = R"(<!DOCTYPE html><html><body>
<a id="l1" href="#one" onclick="document.title += 1; return false">2</a>
<a id="l2" href="http://127.0.0.1:9/two" onclick="document.title += 2; return false">second</a>
<a id="l3" name="bare" onclick="document.title += 3; return false"></a>
<a id="l4" href="http://127.0.0.1:9/four" onclick="document.title += 4; return false">四</a>
</body></html>)";

class Links : public PageTest {};

TEST_F(Links, ClickLinkTriesTextThenAddressThenPosition) {
  Show(kClickPage);
  struct Case {
    Text key;
    bool clicked;
    const char* title;  // which links ran their handler
  };
  const Case cases[] = {
      {"2", true, "1"},                          // the first link's text beats the second's position
      {"2.00000005", true, "2"},                 // position within 1e-7
      {"2.001", false, ""},                      // a thousandth off: no position
      {"", true, "3"},                           // the first link whose text or address reads empty
      {"0", false, ""},                          //
      {"second", true, "2"},                     //
      {"http://127.0.0.1:9/four", true, "4"},    // the address as the page reports it
      {"http://127.0.0.1:9/fixture.html#one", true, "1"},
      {"#one", false, ""},                       // not the address as written in the markup
      {"四"_cp, true, "4"},                      //
      {"4", true, "4"},                          //
      {"5", false, ""},                          //
  };
  for (const auto& c : cases) {
    ClearTitle();
    EXPECT_EQ(page_.ClickLink(c.key), c.clicked) << c.key;
    EXPECT_EQ(Title(), c.title) << c.key;
  }
}

constexpr const char* kIndexPage = R"(<!DOCTYPE html><html><body>
<a id="i1" href="#a">http://127.0.0.1:9/c</a>
<a id="i2" href="#b">two</a>
<a id="i3" href="http://127.0.0.1:9/c">three</a>
</body></html>)";

TEST_F(Links, LinkIndexTestsAddressThenTextWithoutPosition) {
  Show(kIndexPage);
  // The key is the third link's address and the first link's text.
  EXPECT_EQ(page_.GetLinkIndex("http://127.0.0.1:9/c"), 1);
  EXPECT_EQ(page_.GetLinkIndex("two"), 2);
  EXPECT_EQ(page_.GetLinkIndex("http://127.0.0.1:9/fixture.html#b"), 2);
  EXPECT_EQ(page_.GetLinkIndex("3"), 0);
  EXPECT_EQ(page_.GetLinkIndex(""), 0);
  EXPECT_EQ(page_.GetLinkCount(), 3);
}

TEST_F(Links, IndexMembersAndTheOutOfRangeMessage) {
  Show(kIndexPage);
  MessageBoxRecorder boxes;
  EXPECT_EQ(page_.GetLinkAddressByIndex(3), "http://127.0.0.1:9/c");
  EXPECT_EQ(page_.GetLinkTextByIndex(2, true), "two");
  EXPECT_EQ(page_.GetLinkAddressByIndex(4), "");
  EXPECT_EQ(page_.GetLinkAddressByIndex(0, true), "");
  EXPECT_EQ(page_.GetLinkTextByIndex(-1, true), "");
  EXPECT_TRUE(boxes.shown.empty());

  EXPECT_EQ(page_.GetLinkAddressByIndex(4, true), "");
  ASSERT_EQ(boxes.shown.size(), 1u);
  EXPECT_EQ(boxes.shown[0].text, "共有链接数目：3 个！你输入的索引超出范围！"_cp);
  EXPECT_EQ(boxes.shown[0].caption, "★Quillet★提醒你！http://vesperin.example.org"_cp);
  EXPECT_EQ(boxes.shown[0].style, 16u);
  EXPECT_EQ(page_.GetLinkTextByIndex(40, true), "");
  EXPECT_EQ(boxes.shown.size(), 2u);
}

TEST_F(Links, ListLinksAppendsOneEntryPerLinkToEachGivenList) {
  Show(kClickPage);
  TextList tags, texts, addresses, ids, markup;
  PositionList positions;
  EXPECT_EQ(page_.ListLinks(&tags, &texts, &addresses, &positions, &ids, &markup), 4);
  EXPECT_EQ(tags.Item(1), "A");
  EXPECT_EQ(texts.Item(4), "四"_cp);
  EXPECT_EQ(addresses.Item(1), "http://127.0.0.1:9/fixture.html#one");
  EXPECT_EQ(addresses.Item(3), "");
  EXPECT_EQ(positions, (PositionList{1, 2, 3, 4}));
  EXPECT_EQ(ids.Item(2), "l2");
  EXPECT_EQ(markup.Item(3), R"(<a id="l3" name="bare" onclick="document.title += 3; return false"></a>)");

  EXPECT_EQ(page_.ListLinks(&tags, &texts, &addresses, &positions, &ids, &markup), 8);
  for (const TextList* list : {&tags, &texts, &addresses, &ids, &markup}) EXPECT_EQ(list->Count(), 8);
  EXPECT_EQ(positions.size(), 8u);

  TextList onlyIds;
  EXPECT_EQ(page_.ListLinks(nullptr, nullptr, nullptr, nullptr, &onlyIds), 0);
  EXPECT_EQ(onlyIds.Count(), 4);
}

}  // namespace
}  // namespace vesperin::testing
