// Forms and frames: the document's own "forms" and "frames" collections, each item at its
// place there (no kind filter). Frames are the windows of the page's FRAME and IFRAME
// elements; a frame of another origin still answers its name, id and frame element, while
// its document reads empty.
#include "automation/late_bound.h"
#include "page/collection_walk.h"
#include "page/key_match.h"
#include "page/out_of_range_message.h"
#include "page/page_automation.h"
#include "text/text_helpers.h"

namespace vesperin {
namespace {

constexpr CollectionSource kFormCollection[] = {DocumentMember("forms")};
constexpr ElementSet kForms{kFormCollection, std::nullopt};
constexpr CollectionSource kFrameCollection[] = {DocumentMember("frames")};
constexpr ElementSet kFrames{kFrameCollection, std::nullopt};

// SubmitForm: the name, the id (spelled so), then the key's leading integer as the position.
constexpr std::string_view kSubmitReads[] = {"name", "id"};
// GetFormIndex and GetFrameIndex: the name, then the ID; no position.
constexpr KeyTest kIndexTests[] = {ByMember("name"), ByMember("ID")};

// GetFrame by keyKind: 0 the name, 1 the id, both compared lower-cased; 2 the position.
enum FrameKey : int32_t { kFrameName = 0, kFrameId = 1, kFramePosition = 2 };

// One member of the index-th item of a document collection; empty past its end, after the
// out-of-range message when asked for, and for an index of 0 or below.
Text MemberByIndex(const AutomationObject& document, std::string_view collectionName, IndexedCollection collection,
                   int32_t index, bool showMessage, std::string_view member) {
  AutomationObject items = GetObjectProperty(document, collectionName);
  if (!IndexWithinLength(index, CollectionLength(items), showMessage, collection)) return {};
  return GetTextProperty(CollectionItem(items, index), member);
}

// The first frame whose member, lower-cased, equals the lower-cased key; no pump step.
AutomationObject FrameByMember(const AutomationObject& document, std::string_view member, TextView loweredKey) {
  const std::string_view reads[] = {member};
  const WalkPlan plan{.sources = kFrames.sources, .filter = std::nullopt, .reads = reads,
                      .pumping = Pumping::kNoPump};
  return Walk(document, plan, [&](ElementVisit& frame) {
           return CompareText(ToLowerCase(frame.Read(member)), loweredKey) == 0 ? Visit::kStop : Visit::kGoOn;
         }).element;
}

// Calls the form's "submit" method. A control named "submit" hides the method from a call by
// name (the call then only reads the control); the page's own form interface still has the
// method, so the form is marked and submitted from there.
void CallSubmit(PageAutomation& page, const AutomationObject& form) {
  if (CallObjectMethod(form, "submit").IsEmpty()) return;  // the method ran
  constexpr const char* kMark = "data-vesperin-submitting";
  CallMethod(form, "setAttribute", {kMark, ""});
  page.RunScript(
      "(function () { var form = document.querySelector('form[data-vesperin-submitting]');"
      " if (form) { form.removeAttribute('data-vesperin-submitting');"
      " HTMLFormElement.prototype.submit.call(form); } })();");
  CallMethod(form, "removeAttribute", {kMark});
}

}  // namespace

// --- forms

bool PageAutomation::SubmitForm(TextView key) {
  const int32_t position = TextToInteger(key);  // exact: 2.9 is the second form
  const WalkPlan plan{.sources = kForms.sources, .filter = std::nullopt, .reads = kSubmitReads};
  const WalkStop form = Walk(document_, plan, [&](ElementVisit& visit) {
    const bool found = CompareText(visit.Read("name"), key) == 0 || CompareText(visit.Read("id"), key) == 0 ||
                       visit.position() == position;
    return found ? Visit::kStop : Visit::kGoOn;
  });
  if (form.position == 0) return false;
  CallSubmit(*this, form.element);
  return true;
}

int32_t PageAutomation::GetFormIndex(TextView key) { return FindByKey(document_, kForms, kIndexTests, key).position; }

int32_t PageAutomation::GetFormCount() { return CollectionLength(GetObjectProperty(document_, "forms")); }

Text PageAutomation::GetFormIdByIndex(int32_t index, bool showMessage) {
  return MemberByIndex(document_, "forms", IndexedCollection::kForms, index, showMessage, "ID");
}

Text PageAutomation::GetFormNameByIndex(int32_t index, bool showMessage) {
  return MemberByIndex(document_, "forms", IndexedCollection::kForms, index, showMessage, "name");
}

// --- frames

AutomationObject PageAutomation::GetFrameElement(Text& key, int32_t keyKind) {
  return GetObjectProperty(GetFrame(key, keyKind), "frameElement");
}

AutomationObject PageAutomation::GetFrame(Text& key, int32_t keyKind) {
  key = ToLowerCase(key);  // the caller's key stays lower-cased
  switch (keyKind) {
    case kFrameName: return FrameByMember(document_, "name", key);
    case kFrameId: return FrameByMember(document_, "id", key);
    case kFramePosition: {
      AutomationObject frames = GetObjectProperty(document_, "frames");
      const int32_t position = TextToInteger(key);
      if (position < 1 || position > CollectionLength(frames)) return {};
      return CollectionItem(frames, position);
    }
    default: return {};
  }
}

// The frames' own lookup: the first frame whose name or ID equals the key.
int32_t PageAutomation::GetFrameIndex(TextView key) {
  return FindByKey(document_, kFrames, kIndexTests, key).position;
}

int32_t PageAutomation::GetFrameCount() { return CollectionLength(GetObjectProperty(document_, "frames")); }

Text PageAutomation::GetFrameIdByIndex(int32_t index, bool showMessage) {
  return MemberByIndex(document_, "frames", IndexedCollection::kFrames, index, showMessage, "ID");
}

Text PageAutomation::GetFrameNameByIndex(int32_t index, bool showMessage) {
  return MemberByIndex(document_, "frames", IndexedCollection::kFrames, index, showMessage, "name");
}

}  // namespace vesperin
