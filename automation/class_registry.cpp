// Classes created by name. The registry is built on first use, with the regex class
// already in it, so no registration depends on the order of static initialisation.
#include <exception>
#include <map>
#include <mutex>
#include <string>

#include "automation/late_bound.h"
#include "automation/member_name.h"
#include "automation/regexp_class.h"

namespace vesperin {
namespace {

// Name keys map to factories behind one mutex; Register overwrites an entry with the same key, so
// a later registration replaces an earlier one, the built-in regex entries included.
class ClassRegistry {
 public:
  // Built on the first call; the language makes that initialisation run once even when threads
  // race.
  static ClassRegistry& Instance() {
    static ClassRegistry registry;
    return registry;
  }

  void Register(std::string_view className, ClassFactory factory) {
    const std::lock_guard lock(mutex_);
    factories_[NameKey(className)] = std::move(factory);
  }

  ClassFactory Find(std::string_view className) {
    const std::lock_guard lock(mutex_);
    const auto found = factories_.find(NameKey(className));
    // An empty factory when none is found, which CreateObject tests as false.
    return found == factories_.end() ? ClassFactory() : found->second;
  }

 private:
  ClassRegistry() {
    factories_[NameKey(kRegExpClassName)] = &CreateRegExpObject;
    factories_[NameKey(kRegExpClassId)] = &CreateRegExpObject;
  }

  std::mutex mutex_;
  std::map<std::string, ClassFactory> factories_;
};

}  // namespace

void RegisterClass(std::string_view className, ClassFactory factory) {
  ClassRegistry::Instance().Register(className, std::move(factory));
}

void RegisterClass(std::string_view className, std::string_view classId, ClassFactory factory) {
  // The id gets a copy first; the name then takes the moved factory, so the copy is made before
  // the move.
  ClassRegistry::Instance().Register(classId, factory);
  ClassRegistry::Instance().Register(className, std::move(factory));
}

// On failure (an unknown name, a factory that throws a std::exception, or one that gives null) the
// handle is left unchanged.
bool CreateObject(AutomationObject& handle, std::string_view className) {
  std::shared_ptr<Dispatch> object;
  if (const ClassFactory factory = ClassRegistry::Instance().Find(className)) {
    try {
      object = factory();
    } catch (const std::exception&) {
      object.reset();
    }
  }
  if (!object) return false;
  handle = AutomationObject(std::move(object));
  return true;
}

}  // namespace vesperin
