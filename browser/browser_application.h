// The browser control's own application object: what a new-window handler puts into the slot
// to have the new page hosted in the embedded browser. Late-bound members:
//   LocationURL   (read) the address of the top document
//   Document      (read) the document object, as the document window hands it out
//   Navigate(url) (call) starts a navigation
#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string_view>

#include "automation/dispatch.h"

namespace vesperin {

struct BrowserAccess {
  std::function<Text()> location;
  std::function<void(TextView address)> navigate;
  std::function<AutomationObject()> document;
};

class BrowserApplication : public Dispatch {
 public:
  explicit BrowserApplication(BrowserAccess access) : access_(std::move(access)) {}
  // After the browser has gone, every member answers as missing.
  void Detach() { access_ = {}; }

  std::optional<Variant> Get(std::string_view name, std::span<const Variant> args) override;
  bool Put(std::string_view name, const Variant& value) override;
  std::optional<Variant> Call(std::string_view name, std::span<const Variant> args) override;

 private:
  BrowserAccess access_;
};

}  // namespace vesperin
