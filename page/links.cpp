// The links family: every element of the "a" collection, at its place in that collection.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/out_of_range_message.h"
#include "page/page_automation.h"

namespace vesperin {
namespace {

// ClickLink: the visible text, then the address, then the position.
constexpr KeyTest kClickLinkTests[] = {ByMember("innerText"), ByMember("href"), ByPosition()};
// GetLinkIndex: the address before the text, and no position.
constexpr KeyTest kLinkIndexTests[] = {ByMember("href"), ByMember("innertext")};

AutomationObject Links(const AutomationObject& document) { return TagCollection(document, "a"); }

// One member of the index-th link; empty past the links, after the message when asked for.
Text LinkMemberByIndex(const AutomationObject& document, int32_t index, bool showMessage, std::string_view member) {
  AutomationObject links = Links(document);
  if (!IndexWithinLength(index, CollectionLength(links), showMessage, IndexedCollection::kLinks)) return {};
  return GetTextProperty(CollectionItem(links, index), member);
}

void AppendIfGiven(TextList* list, const AutomationObject& link, std::string_view member) {
  if (list != nullptr) list->Append(GetTextProperty(link, member));
}

}  // namespace

int32_t PageAutomation::ListLinks(TextList* tagNames, TextList* texts, TextList* addresses, PositionList* positions,
                                  TextList* ids, TextList* markup) {
  WalkCollection(Links(document_), [&](const AutomationObject& link, int32_t position) {
    AppendIfGiven(tagNames, link, "tagName");
    AppendIfGiven(texts, link, "innerText");
    AppendIfGiven(addresses, link, "href");
    if (positions != nullptr) positions->push_back(position);
    AppendIfGiven(ids, link, "ID");
    AppendIfGiven(markup, link, "outerHTML");
    return Visit::kGoOn;
  });
  return addresses != nullptr ? addresses->Count() : 0;
}

int32_t PageAutomation::GetLinkCount() { return CollectionLength(Links(document_)); }

bool PageAutomation::ClickLink(TextView key) {
  return ClickFoundElement(FindByKey(Links(document_), kClickLinkTests, key));
}

int32_t PageAutomation::GetLinkIndex(TextView key) {
  return FindByKey(Links(document_), kLinkIndexTests, key).position;
}

Text PageAutomation::GetLinkAddressByIndex(int32_t index, bool showMessage) {
  return LinkMemberByIndex(document_, index, showMessage, "href");
}

Text PageAutomation::GetLinkTextByIndex(int32_t index, bool showMessage) {
  return LinkMemberByIndex(document_, index, showMessage, "innerText");
}

}  // namespace vesperin
