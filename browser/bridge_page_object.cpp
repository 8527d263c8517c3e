/*
 * Forwards each automation operation to its BridgeSession, tagged with this object's PageRef,
 * through a weak pointer. Once the session is gone, reads give nullopt, writes false, and queued
 * writes are dropped. Destruction only queues the entry's release; the session sends it with its
 * next request.
 */
#include "browser/bridge_page_object.h"

namespace vesperin {

PageObject::~PageObject() {
  // Release ignores a ref from an older generation, whose table entry is already gone.
  if (std::shared_ptr<BridgeSession> session = session_.lock()) session->Release(ref_);
}

std::optional<Variant> PageObject::Get(std::string_view name, std::span<const Variant> args) {
  std::shared_ptr<BridgeSession> session = session_.lock();
  if (session == nullptr) return std::nullopt;
  return session->Invoke(ref_, name, args);
}

// A call and a read are the same request: the page script calls a method and reads a
// property, whichever the member is.
std::optional<Variant> PageObject::Call(std::string_view name, std::span<const Variant> args) {
  // Both paths therefore send the same "invoke" request.
  return Get(name, args);
}

bool PageObject::Put(std::string_view name, const Variant& value) {
  std::shared_ptr<BridgeSession> session = session_.lock();
  // Fails both when the session is gone and when the page rejects the write.
  return session != nullptr && session->Put(ref_, name, value);
}

std::vector<std::optional<Variant>> PageObject::RunSteps(std::span<const MemberStep> steps) {
  std::shared_ptr<BridgeSession> session = session_.lock();
  // One empty result per step, so callers can still index results by step.
  if (session == nullptr) return std::vector<std::optional<Variant>>(steps.size());
  return session->RunSteps(ref_, steps);
}

std::optional<ItemReader::Rows> PageObject::ReadItems(int32_t first, int32_t count,
                                                     std::span<const std::string_view> members, bool withLength,
                                                     const ItemKind* kind, const ItemStop* stop) {
  std::shared_ptr<BridgeSession> session = session_.lock();
  if (session == nullptr) return std::nullopt;
  return session->ReadItems(ref_, first, count, members, withLength, kind, stop);
}

std::optional<ItemReader::CollectionRun> PageObject::ReadCollectionItems(std::string_view method, TextView argument,
                                                                        int32_t count,
                                                                        std::span<const std::string_view> members,
                                                                        const ItemKind* kind, const ItemStop* stop) {
  std::shared_ptr<BridgeSession> session = session_.lock();
  if (session == nullptr) return std::nullopt;
  return session->ReadCollection(ref_, method, argument, count, members, kind, stop);
}

void PageObject::QueueItemWrite(int32_t index, int32_t option, std::string_view member, const Text& value) {
  // Without a session the write is dropped silently.
  if (std::shared_ptr<BridgeSession> session = session_.lock()) session->QueueWrite(ref_, index, option, member, value);
}

void PageObject::FlushItemWrites() {
  if (std::shared_ptr<BridgeSession> session = session_.lock()) session->FlushWrites();
}

// requests_ is shared with the session and stays readable after the session is destroyed.
uint64_t PageObject::RequestSerial() const { return *requests_; }

std::optional<PageRef> PageObject::RefIn(const BridgeSession& session) const {
  std::shared_ptr<BridgeSession> owner = session_.lock();
  // Compared by address: an expired session locks to null and never matches, so a handle from
  // another or dead session gives nullopt.
  if (owner.get() != &session) return std::nullopt;
  return ref_;
}

}  // namespace vesperin
