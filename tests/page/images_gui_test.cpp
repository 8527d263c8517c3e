// Image buttons and image sources on real fixture pages (images are not fetched).
#include <gtest/gtest.h>

#include "page_test.h"
#include "text_lists.h"

namespace vesperin::testing {
namespace {

// Three inputs are image buttons once the type is compared without letter case: i1, i2 (written
// "IMAGE") and i3, which has no source. The text box and the submit button between them show that
// other inputs are not counted. Each handler adds its digit to the title and returns false, so the
// page stays put.
constexpr const char* kButtonsPage = R"(<!DOCTYPE html><html><body>
<input type="text" id="t">
<input type="image" id="i1" src="img/one.png" onclick="document.title += 1; return false">
<input type="submit" id="s" onclick="document.title += 's'; return false">
<input type="IMAGE" id="i2" src="img/Two.PNG" onclick="document.title += 2; return false">
<input type="image" id="i3" onclick="document.title += 3; return false">
</body></html>)";

class Images : public PageTest {};

// The index is 1-based over image buttons only: 1 is i1, 2 is i2 and 3 is i3. The values 0, 4 and
// -1 click nothing and return false, so the title stays empty.
TEST_F(Images, ClickImageButtonByIndexCountsOnlyImageButtons) {
  Show(kButtonsPage);
  struct Case {
    int32_t index;
    bool clicked;
    const char* title;
  };
  const Case cases[] = {{2, true, "2"}, {1, true, "1"}, {3, true, "3"}, {0, false, ""}, {4, false, ""}, {-1, false, ""}};
  for (const auto& c : cases) {
    // The title is cleared for each case, so the expected title shows exactly which handler ran in
    // that case.
    ClearTitle();
    EXPECT_EQ(page_.ClickImageButtonByIndex(c.index), c.clicked) << c.index;
    EXPECT_EQ(Title(), c.title) << c.index;
  }
}

// Fragments match sources without letter case. Both "TWO" and "two.png" reach i2's "img/Two.PNG",
// and "three" matches no source.
TEST_F(Images, ClickImageButtonBySourceIgnoresLetterCase) {
  Show(kButtonsPage);
  struct Case {
    const char* fragment;
    const char* title;
  };
  // The empty fragment is found in every source that is not empty: i3 has none.
  const Case cases[] = {{"TWO", "2"}, {"two.png", "2"}, {"img/", "1"}, {"", "1"}, {"three", ""}};
  for (const auto& c : cases) {
    ClearTitle();
    // The result is not checked; the title shows which button was clicked. The first match in page
    // order wins, so "img/" clicks i1 rather than i2.
    page_.ClickImageButtonBySource(c.fragment);
    EXPECT_EQ(Title(), c.title) << c.fragment;
  }
}

// Five images share two distinct sources, with a before and after b, so the list must drop repeats
// and keep the order of first appearance.
constexpr const char* kImagesPage = R"(<!DOCTYPE html><html><body>
<img src="a.png"><img src="a.png"><img src="b.png"><img src="a.png"><img src="a.png">
</body></html>)";

TEST_F(Images, ListImageSourcesKeepsFirstOccurrencesInOrder) {
  Show(kImagesPage);
  TextList sources;
  // Sources come back resolved against the fixture's address, not as written in the markup.
  page_.ListImageSources(sources);
  EXPECT_EQ(sources, ListOf({"http://127.0.0.1:9/a.png", "http://127.0.0.1:9/b.png"}));

  // Entries already in the list count as seen: b is not added again and a is appended after them.
  // The list's own duplicate "x" stays.
  TextList held = ListOf({"x", "http://127.0.0.1:9/b.png", "x"});
  page_.ListImageSources(held);
  EXPECT_EQ(held, ListOf({"x", "http://127.0.0.1:9/b.png", "http://127.0.0.1:9/a.png"}));

  // A page without images leaves the given list untouched.
  Show(R"(<!DOCTYPE html><html><body>no images</body></html>)");
  TextList distinct = ListOf({"p", "q"});
  page_.ListImageSources(distinct);
  EXPECT_EQ(distinct, ListOf({"p", "q"}));
}

}  // namespace
}  // namespace vesperin::testing
