// AutomationObject: a handle, empty or holding one shared reference to a late-bound object.
#pragma once

#include <memory>
#include <utility>

namespace vesperin {

class Dispatch;

class AutomationObject {
 public:
  AutomationObject() = default;
  explicit AutomationObject(std::shared_ptr<Dispatch> object) : object_(std::move(object)) {}

  bool IsEmpty() const { return object_ == nullptr; }
  // Releases the reference; the handle is empty afterwards.
  void Clear() { object_.reset(); }
  // This handle takes a further reference to source's object (empty if source is empty).
  void Copy(const AutomationObject& source) { object_ = source.object_; }

  Dispatch* get() const { return object_.get(); }
  const std::shared_ptr<Dispatch>& shared() const { return object_; }
  bool SameObject(const AutomationObject& other) const { return object_ == other.object_; }

 private:
  std::shared_ptr<Dispatch> object_;
};

}  // namespace vesperin
