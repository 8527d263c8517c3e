// A page value (element, collection, window, pop-up, ...) as a late-bound automation
// object. Destroying the last handle frees its entry in the page's table.
#pragma once

#include <memory>

#include "app/host/bridge_session.h"
#include "automation/dispatch.h"

namespace vesperin {

class PageObject final : public Dispatch {
 public:
  PageObject(std::weak_ptr<BridgeSession> session, PageRef ref) : session_(std::move(session)), ref_(ref) {}
  ~PageObject() override;
  PageObject(const PageObject&) = delete;
  PageObject& operator=(const PageObject&) = delete;

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override;
  bool Put(std::string_view name, const Variant& value) override;
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override;

  // The page-side reference when this object belongs to session.
  std::optional<PageRef> RefIn(const BridgeSession& session) const;

 private:
  std::weak_ptr<BridgeSession> session_;
  PageRef ref_;
};

}  // namespace vesperin
