// The bridge's reply decoding on any text a page script could answer with: a single reply,
// or a run of items read ahead. The first byte picks which, and for a run the number of
// members and whether the length comes first.
#include <string_view>

#include "app/host/bridge_wire.h"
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
    return 0;
  }
  const std::size_t members = choice & 0x07;
  const bool withLength = (choice & 0x08) != 0;
  const auto rows = ParseItems(text, members, withLength);
  if (rows) {
    FUZZ_CHECK(rows->count >= 0);
    FUZZ_CHECK(rows->present.size() == static_cast<std::size_t>(rows->count));
    FUZZ_CHECK(rows->values.size() == static_cast<std::size_t>(rows->count) * members);
    if (!withLength) FUZZ_CHECK(!rows->length.has_value());
  }
  return 0;
}
