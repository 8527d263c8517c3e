// The links family: every element of the "a" collection, at its place in that collection.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/out_of_range_message.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

constexpr CollectionSource kLinkCollection[] = {Tag("a")};
constexpr ElementSet kLinks{kLinkCollection, std::nullopt};

// ClickLink: the visible text, then the address, then the position.
constexpr KeyTest kClickLinkTests[] = {ByMember("innerText"), ByMember("href"), ByPosition()};
// GetLinkIndex: the address before the text, and no position.
constexpr KeyTest kLinkIndexTests[] = {ByMember("href"), ByMember("innertext")};

// ListLinks: the lists' members, in the order of the arguments.
constexpr std::string_view kListedMembers[] = {"tagName", "innerText", "href", "ID", "outerHTML"};

// One member of the index-th link; empty past the links, after the message when asked for.
Text LinkMemberByIndex(const AutomationObject& document, int32_t index, bool showMessage, std::string_view member) {
  AutomationObject links = TagCollection(document, "a");
  if (!IndexWithinLength(index, CollectionLength(links), showMessage, IndexedCollection::kLinks)) return {};
  return GetTextProperty(CollectionItem(links, index), member);
}

}  // namespace

int32_t PageAutomation::ListLinks(TextList* tagNames, TextList* texts, TextList* addresses, PositionList* positions,
                                  TextList* ids, TextList* markup) {
  TextList* const lists[] = {tagNames, texts, addresses, ids, markup};
  std::vector<std::string_view> reads;
  for (std::size_t i = 0; i < std::size(lists); ++i) {
    if (lists[i] != nullptr) reads.push_back(kListedMembers[i]);
  }
  const WalkPlan plan{.sources = kLinks.sources, .filter = std::nullopt, .reads = reads, .end = kEndsAfterLastVisit};
  Walk(document_, plan, [&](ElementVisit& link) {
    for (std::size_t i = 0; i < std::size(lists); ++i) {
      if (lists[i] != nullptr) link.AppendRead(kListedMembers[i], *lists[i]);
    }
    if (positions != nullptr) positions->push_back(link.position());
    return Visit::kGoOn;
  });
  return addresses != nullptr ? addresses->Count() : 0;
}

int32_t PageAutomation::GetLinkCount() { return CollectionLength(TagCollection(document_, "a")); }

bool PageAutomation::ClickLink(TextView key) {
  return ClickByKey(document_, kLinks, kClickLinkTests, key);
}

int32_t PageAutomation::GetLinkIndex(TextView key) {
  return FindByKey(document_, kLinks, kLinkIndexTests, key).position;
}

Text PageAutomation::GetLinkAddressByIndex(int32_t index, bool showMessage) {
  return LinkMemberByIndex(document_, index, showMessage, "href");
}

Text PageAutomation::GetLinkTextByIndex(int32_t index, bool showMessage) {
  return LinkMemberByIndex(document_, index, showMessage, "innerText");
}

}  // namespace vesperin
