#include "text/text_list.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <vector>

namespace vesperin {
namespace {

// Texts in one storage, as a reply's texts are held: each shares the storage's holder.
class Storage {
 public:
  SharedText Add(Text text) {
    texts_->push_back(std::move(text));
    return SharedText(std::shared_ptr<const Text>(texts_, &texts_->back()));
  }

 private:
  std::shared_ptr<std::deque<Text>> texts_ = std::make_shared<std::deque<Text>>();
};

std::vector<Text> Members(const TextList& list) { return {list.begin(), list.end()}; }

TEST(TextList, SharedTextsOutliveTheirStorageAndEveryOtherHolder) {
  TextList list;
  {
    Storage first, second;
    std::vector<SharedText> firstTexts{first.Add("a long text that is not kept inline by the string itself"),
                                       first.Add("b")};
    const SharedText other = second.Add("c");
    // In a row from the first storage, one from another, then the first again.
    list.Append(firstTexts[0]);
    list.Append(firstTexts[1]);
    list.Append(other);
    list.Append(Text("own"));
    list.Append(firstTexts[1]);
    list.Append(TextView("view"));
  }
  const std::vector<Text> expected{"a long text that is not kept inline by the string itself", "b", "c", "own", "b",
                                   "view"};
  EXPECT_EQ(Members(list), expected);
  ASSERT_EQ(list.Count(), 6);
  EXPECT_EQ(list.Item(1), expected[0]);
  EXPECT_EQ(list.Item(6), "view");

  // A copy shares the members; it reads the same after the original is gone.
  auto original = std::make_unique<TextList>(list);
  const TextList copy = *original;
  original.reset();
  EXPECT_EQ(Members(copy), expected);
}

TEST(TextList, RemoveAtKeepsTheOthersInOrderAndEqualityComparesTexts) {
  Storage storage;
  TextList shared;
  for (const char* text : {"x", "y", "z"}) shared.Append(storage.Add(text));
  TextList own;
  for (const char* text : {"x", "y", "z"}) own.Append(text);
  EXPECT_EQ(shared, own);

  shared.RemoveAt(2);
  shared.RemoveAt(0);  // out of range: nothing
  shared.RemoveAt(3);
  EXPECT_EQ(Members(shared), (std::vector<Text>{"x", "z"}));
  EXPECT_NE(shared, own);
  own.RemoveAt(2);
  EXPECT_EQ(shared, own);
  shared.Append(storage.Add("w"));
  EXPECT_EQ(shared.Item(3), "w");
}

}  // namespace
}  // namespace vesperin
