// The bridge's side of its page session: which page generation is live, the round
// trips that read, write and call members of page values, and the release of handle
// entries. Page objects (bridge_page_object.h) hold a weak reference to it, so handles
// that outlive the bridge read empty.
//
// Each round trip carries one operation (or one object's steps), the releases of handles let go since the last one,
// and the label writes that walks queued (except the walks' own reads, which leave them
// waiting). An "items" round trip reads the same members of a run of a collection's items
// at once, for walks that read ahead.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "browser/bridge_channel.h"
#include "browser/bridge_wire.h"
#include "automation/member_steps.h"
#include "automation/variant.h"

namespace vesperin {

// A value in the page's table: its id, valid only in the generation it was made in.
struct PageRef {
  uint64_t generation = 0;
  int64_t id = 0;
};

class BridgeSession : public std::enable_shared_from_this<BridgeSession> {
 public:
  explicit BridgeSession(WebKitWebView* view);
  ~BridgeSession();
  BridgeSession(const BridgeSession&) = delete;
  BridgeSession& operator=(const BridgeSession&) = delete;

  // The document shown now, as a new handle (the bridge's page script is put into the
  // document first when it is not there yet). nullopt when the page does not answer.
  std::optional<Variant> OpenDocument();

  // Reads a member, or calls it when it is a method; nullopt on any failure.
  std::optional<Variant> Invoke(const PageRef& target, std::string_view name, std::span<const Variant> args);
  bool Put(const PageRef& target, std::string_view name, const Variant& value);
  // Reads, calls and writes of target's members in their order, in one round trip; one result
  // per step (nullopt where it failed, every one when the request did).
  std::vector<std::optional<Variant>> RunSteps(const PageRef& target, std::span<const MemberStep> steps);
  // Frees the entry with the next request (nothing to do for an older generation).
  void Release(const PageRef& target);

  // Members of items first .. first + count - 1 of a collection, in one round trip.
  std::optional<ItemReader::Rows> ReadItems(const PageRef& collection, int32_t first, int32_t count,
                                            std::span<const std::string_view> members, bool withLength,
                                            const ItemKind* kind, const ItemStop* stop);
  // The collection that a method of target gives, with its first run of items.
  std::optional<ItemReader::CollectionRun> ReadCollection(const PageRef& target, std::string_view method,
                                                          TextView argument, int32_t count,
                                                          std::span<const std::string_view> members,
                                                          const ItemKind* kind, const ItemStop* stop);
  // A label write into an item of a collection, sent with the next request that is not a
  // walk's read, or at once when kWritesPerRequest are waiting.
  void QueueWrite(const PageRef& collection, int32_t index, int32_t option, std::string_view member,
                  const Text& value);
  // Sends the queued writes now, when there are any.
  void FlushWrites();
  // Each batch costs a large page one layout before its next answer, so batches are large:
  // as many writes as two runs of a walk's reads give, which the page applies in a small part
  // of the channel's bound.
  static constexpr std::size_t kWritesPerRequest = 65536;
  // Requests sent so far.
  uint64_t serial() const { return *serial_; }

  // The main frame committed a new document: every older handle is stale.
  void OnNavigation();

  // Entries this session holds in the page's table, or nullopt when the page does not
  // answer. For tests of the table's lifecycle.
  std::optional<int32_t> TableSize();

  // Drops the page's table without waiting (the bridge is going away).
  void Close();

  bool Owns(const PageRef& target) const { return target.generation == generation_; }

 private:
  // Label writes go with any request but the reads of a walk: a page whose labels changed is
  // laid out again before it answers the next request, so a walk sends them in few batches,
  // and never before its reads.
  enum class QueuedWrites { kSend, kHold };
  GObjectPtr<JSCValue> Send(std::string_view op, int64_t target, std::string_view name,
                            std::span<const Variant> args, QueuedWrites queued = QueuedWrites::kSend);
  std::optional<WireReply> Exchange(std::string_view op, int64_t target, std::string_view name,
                                    std::span<const Variant> args);
  std::vector<Variant> ItemsArguments(int32_t first, int32_t count, bool withLength, const ItemKind* kind,
                                      const ItemStop* stop, std::span<const std::string_view> members) const;
  // A handle to the page's value behind ref.
  AutomationObject ObjectOf(const PageRef& ref);
  // The item a run stopped at as a handle, and the results of the steps run on it.
  void TakeStop(ItemReader::Rows& rows, const ItemsStopReply& stop, uint64_t generation);
  std::vector<std::optional<Variant>> SettleSteps(const std::vector<WireReply>& replies, uint64_t generation);
  std::optional<Variant> Settle(const std::optional<WireReply>& reply, uint64_t generation);
  bool Install();
  std::optional<int64_t> HandleIdOf(const AutomationObject& object) const;

  ScriptChannel channel_;
  std::string sessionId_;
  uint64_t generation_ = 1;
  std::vector<int64_t> releases_;
  std::vector<QueuedWrite> writes_;
  // Shared with the page objects, which read it at every step of a walk.
  std::shared_ptr<uint64_t> serial_ = std::make_shared<uint64_t>(0);
};

}  // namespace vesperin
