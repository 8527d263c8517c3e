// The bridge's reply decoding on any text a page script could answer with: a single reply,
// the replies of several steps, a run of items read ahead, or a collection with its first
// run. The first byte picks which, and the number of steps, or for a run the number of
// members, whether the length comes first and the number of steps asked to run at its stop.
#include <algorithm>
#include <string_view>
#include <vector>

#include "browser/bridge_wire.h"
#include "text/text_list.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
  const uint8_t choice = data[0];
  if ((choice & 0x80) == 0) {
    const WireReply decoded = ParseReply(text);
    if (decoded.status != ReplyStatus::kDone) {
      FUZZ_CHECK(!decoded.handleId.has_value());
    } else if (decoded.handleId) {
      FUZZ_CHECK(decoded.value.IsEmpty());
    }
    // The same text as the replies of a few steps: one reply per step, or none at all.
    if (const auto steps = ParseSteps(text, choice & 0x07)) FUZZ_CHECK(steps->size() == (choice & 0x07u));
    return 0;
  }
  const std::size_t members = choice & 0x07;
  const bool withLength = (choice & 0x08) != 0;
  const std::size_t stopSteps = (choice >> 4) & 0x07;
  // As many items as a walk's longest run asks for.
  constexpr int32_t kAsked = 131072;
  const ItemsShape shape{members, withLength, kAsked, stopSteps};
  if (const auto collected = ParseCollected(text, shape)) {
    if (!collected->collectionId) FUZZ_CHECK(!collected->rows.has_value());
    if (collected->rows) FUZZ_CHECK(collected->rows->valuesAt.size() == collected->rows->present.size());
  }
  ItemsStopReply stop;
  auto rows = ParseItems(text, shape, &stop);
  // The steps ran at a stop, and each has its reply.
  if (stop.steps) FUZZ_CHECK(rows.has_value() && rows->stopRow >= 0 && stop.steps->size() == stopSteps);
  if (rows) {
    FUZZ_CHECK(rows->count >= 0 && rows->count <= kAsked);
    FUZZ_CHECK(rows->present.size() == static_cast<std::size_t>(rows->count));
    FUZZ_CHECK(rows->passedOver.size() == rows->present.size());
    // A row passed over by the key tests is of an item that is there.
    for (std::size_t i = 0; i < rows->passedOver.size(); ++i) FUZZ_CHECK(!rows->passedOver[i] || rows->present[i]);
    // Each item's members lie inside the values, those of an item that is not there nowhere.
    FUZZ_CHECK(rows->valuesAt.size() == static_cast<std::size_t>(rows->count));
    std::size_t withMembers = 0;
    for (std::size_t i = 0; i < rows->valuesAt.size(); ++i) {
      if (rows->valuesAt[i] == ItemReader::Rows::kNoValues) continue;
      FUZZ_CHECK(rows->present[i] && !rows->passedOver[i]);
      FUZZ_CHECK(rows->valuesAt[i] == withMembers * members);
      ++withMembers;
    }
    FUZZ_CHECK(rows->values.size() == withMembers * members);
    if (!withLength) FUZZ_CHECK(!rows->length.has_value());
    // A stop's item is the last of its run.
    if (rows->stopRow >= 0) FUZZ_CHECK(rows->stopRow == rows->count - 1);
    // The run's texts, shared into a list, read the same after the run is gone.
    TextList shared;
    std::vector<Text> copies;
    for (const std::optional<Variant>& value : rows->values) {
      if (const SharedText* read = value ? std::get_if<SharedText>(&value->value) : nullptr) {
        shared.Append(*read);
        copies.push_back(read->get());
      }
    }
    rows.reset();
    FUZZ_CHECK(std::equal(shared.begin(), shared.end(), copies.begin(), copies.end()));
  }
  return 0;
}
