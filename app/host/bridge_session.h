// The bridge's side of its page session: which page generation is live, the round
// trips that read, write and call members of page values, and the release of handle
// entries. Page objects (bridge_page_object.h) hold a weak reference to it, so handles
// that outlive the bridge read empty.
//
// Each round trip carries one operation. The request shape (an op with its target,
// name and arguments, plus the releases) leaves room for a list of operations per round
// trip, for walks that read many members at once.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/host/bridge_channel.h"
#include "app/host/bridge_wire.h"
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
  // Frees the entry with the next request (nothing to do for an older generation).
  void Release(const PageRef& target);

  // The main frame committed a new document: every older handle is stale.
  void OnNavigation();

  // Entries this session holds in the page's table, or nullopt when the page does not
  // answer. For tests of the table's lifecycle.
  std::optional<int32_t> TableSize();

  // Drops the page's table without waiting (the bridge is going away).
  void Close();

  bool Owns(const PageRef& target) const { return target.generation == generation_; }

 private:
  std::optional<WireReply> Exchange(std::string_view op, int64_t target, std::string_view name,
                                    std::span<const Variant> args);
  std::optional<Variant> Settle(const std::optional<WireReply>& reply, uint64_t generation);
  bool Install();
  std::optional<int64_t> HandleIdOf(const AutomationObject& object) const;

  ScriptChannel channel_;
  std::string sessionId_;
  uint64_t generation_ = 1;
  std::vector<int64_t> releases_;
};

}  // namespace vesperin
