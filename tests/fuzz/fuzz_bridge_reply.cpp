// The bridge's reply decoding on any value a page script could answer with: the input is
// read as JSON in a JavaScript context of its own (no browser needed).
#include <jsc/jsc.h>

#include <string>

#include "app/host/bridge_wire.h"
#include "tests/fuzz/fuzz_check.h"

using namespace vesperin;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  static JSCContext* const context = jsc_context_new();
  const std::string json(fuzz::Bytes(data, size));
  GObjectPtr<JSCValue> reply(jsc_value_new_from_json(context, json.c_str()));
  jsc_context_clear_exception(context);

  const WireReply decoded = DecodeReply(reply.get());
  if (decoded.status != ReplyStatus::kDone) {
    FUZZ_CHECK(!decoded.handleId.has_value());
  } else if (decoded.handleId) {
    FUZZ_CHECK(decoded.value.IsEmpty());
  }
  return 0;
}
