// What crosses between the bridge and its page script: requests as one JSON text (data the
// page script parses, never source code), answers as one text. Texts cross in
// UTF-8 and are held in the code page on this side.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/bridge_gobject.h"
#include "automation/item_reader.h"
#include "automation/variant.h"

namespace vesperin {

// A label write that goes with the next request: text into a member of a collection's item
// (or of that item's option-th item).
struct QueuedWrite {
  int64_t collection = 0;
  int32_t index = 0;
  int32_t option = -1;
  std::string member;  // code page
  Text value;
};

struct WireRequest {
  std::string_view op;  // "open", "invoke", "put", "steps", "items", "flush", "size", "close"
  std::string_view session;
  int64_t generation = 0;
  int64_t target = 0;  // handle id in the page's table
  std::string_view name;  // member name, code page
  std::span<const Variant> args;
  std::string_view releases;  // ids to free, comma-separated
  std::span<const QueuedWrite> writes = {};  // done before the op
};

// The page-side id of a handle argument, or nullopt when the object cannot cross
// (it belongs to another bridge or page generation, or is no page object at all).
using HandleIdOf = std::function<std::optional<int64_t>(const AutomationObject&)>;

// The request as the JSON text the page script reads; nullopt when an argument cannot cross.
std::optional<std::string> RequestText(const WireRequest& request, const HandleIdOf& handleIdOf);
// A floating a{sv} dictionary holding that text, or nullptr when an argument cannot cross.
GVariant* EncodeRequest(const WireRequest& request, const HandleIdOf& handleIdOf);

enum class ReplyStatus { kDone = 0, kFailed = 1, kNoSession = 2, kNoRuntime = 3, kUnreadable };

struct WireReply {
  ReplyStatus status = ReplyStatus::kUnreadable;
  Variant value;                    // when done and not a handle
  std::optional<int64_t> handleId;  // when done with an object
};

// Replies are texts; see the page script for their shape.
WireReply ParseReply(std::string_view text);
WireReply DecodeReply(JSCValue* reply);

// The replies of a "steps" request, one per step; nullopt when it is not one of count steps.
std::optional<std::vector<WireReply>> ParseSteps(std::string_view text, std::size_t count);
std::optional<std::vector<WireReply>> DecodeSteps(JSCValue* reply, std::size_t count);

// What an "items" reply answers: memberCount members per item (and the length first when
// withLength), at most asked items (a short record can stand for many items, so that number
// bounds what a reply can make this side hold), and stopSteps steps asked to run at the stop.
struct ItemsShape {
  std::size_t memberCount = 0;
  bool withLength = false;
  int32_t asked = 0;
  std::size_t stopSteps = 0;
};

// What a reply says of the item a stop ended the run at, beside its row: its handle id, and
// the replies of the steps the page ran on it, when it ran them.
struct ItemsStopReply {
  int64_t handleId = 0;
  std::optional<std::vector<WireReply>> steps;
};

// The rows of an "items" reply of that shape; nullopt when it is not one. The stop's row
// goes to the rows' stopRow, the rest of what the reply says of it to stop.
std::optional<ItemReader::Rows> ParseItems(std::string_view text, const ItemsShape& shape,
                                           ItemsStopReply* stop = nullptr);
std::optional<ItemReader::Rows> DecodeItems(JSCValue* reply, const ItemsShape& shape, ItemsStopReply* stop = nullptr);

// A "collect" reply: the collection's handle id (none when the method gave no object) and,
// with one, the first run of its items with the length.
struct CollectedItems {
  std::optional<int64_t> collectionId;
  std::optional<ItemReader::Rows> rows;
  ItemsStopReply stop;  // with rows whose stopRow is set
};
std::optional<CollectedItems> ParseCollected(std::string_view text, const ItemsShape& shape);
std::optional<CollectedItems> DecodeCollected(JSCValue* reply, const ItemsShape& shape);

}  // namespace vesperin
