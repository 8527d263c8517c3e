// A page value (element, collection, window, pop-up, ...) as a late-bound automation
// object. Destroying the last handle frees its entry in the page's table.
#pragma once

#include <memory>

#include "browser/bridge_session.h"
#include "automation/dispatch.h"
#include "automation/item_reader.h"
#include "automation/member_steps.h"

namespace vesperin {

class PageObject final : public Dispatch, public ItemReader, public StepRunner {
 public:
  // requests: the session's count of requests sent.
  PageObject(std::weak_ptr<BridgeSession> session, std::shared_ptr<const uint64_t> requests, PageRef ref)
      : session_(std::move(session)), requests_(std::move(requests)), ref_(ref) {}
  ~PageObject() override;
  PageObject(const PageObject&) = delete;
  PageObject& operator=(const PageObject&) = delete;

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override;
  bool Put(std::string_view name, const Variant& value) override;
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override;

  std::vector<std::optional<Variant>> RunSteps(std::span<const MemberStep> steps) override;

  std::optional<Rows> ReadItems(int32_t first, int32_t count, std::span<const std::string_view> members,
                                bool withLength, const ItemKind* kind, const ItemStop* stop) override;
  std::optional<CollectionRun> ReadCollectionItems(std::string_view method, TextView argument, int32_t count,
                                                   std::span<const std::string_view> members, const ItemKind* kind,
                                                   const ItemStop* stop) override;
  void QueueItemWrite(int32_t index, int32_t option, std::string_view member, const Text& value) override;
  void FlushItemWrites() override;
  uint64_t RequestSerial() const override;

  // The page-side reference when this object belongs to session.
  std::optional<PageRef> RefIn(const BridgeSession& session) const;

 private:
  std::weak_ptr<BridgeSession> session_;
  // Read at every step of a walk: kept here, so that reading it does not reach the session.
  std::shared_ptr<const uint64_t> requests_;
  PageRef ref_;
};

}  // namespace vesperin
