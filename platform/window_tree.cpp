#include "platform/window_tree.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "automation/dispatch.h"

namespace vesperin {
namespace {

struct WindowNode {
  WindowHandle parent = 0;
  std::string className;
  WindowProcedure procedure;
  std::vector<WindowHandle> children;  // in creation order
};

// ASCII case folding: class names, titles and message names compare without regard to case.
bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    return lower(x) == lower(y);
  });
}

std::string FoldCase(std::string_view s) {
  std::string folded(s);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

class WindowTree {
 public:
  WindowHandle Create(WindowHandle parent, std::string_view className, WindowProcedure procedure) {
    if (parent != 0 && !nodes_.contains(parent)) return 0;
    WindowHandle handle = NextHandle();
    nodes_[handle] = WindowNode{parent, std::string(className), std::move(procedure), {}};
    ChildrenOf(parent).push_back(handle);
    return handle;
  }

  void Destroy(WindowHandle window) {
    auto it = nodes_.find(window);
    if (it == nodes_.end()) return;
    auto& siblings = ChildrenOf(it->second.parent);
    siblings.erase(std::remove(siblings.begin(), siblings.end(), window), siblings.end());
    DestroySubtree(window);
  }

  const WindowNode* Find(WindowHandle window) const {
    auto it = nodes_.find(window);
    return it == nodes_.end() ? nullptr : &it->second;
  }

  // Children of parent; 0 stands for the desktop, whose children are the top-level windows.
  std::vector<WindowHandle>& ChildrenOf(WindowHandle parent) {
    if (parent == 0) return topLevel_;
    return nodes_.at(parent).children;
  }

 private:
  void DestroySubtree(WindowHandle window) {
    auto it = nodes_.find(window);
    if (it == nodes_.end()) return;
    std::vector<WindowHandle> children = std::move(it->second.children);
    nodes_.erase(it);
    for (WindowHandle child : children) DestroySubtree(child);
  }

  // Handles are multiples of 4 and never reused while the old value might still be held.
  WindowHandle NextHandle() {
    do {
      next_ += 4;
      if (next_ < kFirstHandle) next_ = kFirstHandle;
    } while (nodes_.contains(next_));
    return next_;
  }

  static constexpr WindowHandle kFirstHandle = 0x10004;
  WindowHandle next_ = kFirstHandle - 4;
  std::unordered_map<WindowHandle, WindowNode> nodes_;
  std::vector<WindowHandle> topLevel_;
};

WindowTree& Tree() {
  static WindowTree tree;
  return tree;
}

// Objects handed across a message, waiting for the receiver to take them.
class LresultTable {
 public:
  uintptr_t Put(std::shared_ptr<Dispatch> object) {
    // A sender that gave up never takes its object: keep only the newest few.
    if (pending_.size() >= kMaxPending) pending_.pop_front();
    next_ = next_ + 1 == 0 ? 1 : next_ + 1;
    pending_.push_back({next_, std::move(object)});
    return next_;
  }

  std::shared_ptr<Dispatch> Take(uintptr_t lresult) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) { return e.first == lresult; });
    if (it == pending_.end()) return nullptr;
    auto object = std::move(it->second);
    pending_.erase(it);
    return object;
  }

 private:
  static constexpr std::size_t kMaxPending = 16;
  uintptr_t next_ = 0;
  std::deque<std::pair<uintptr_t, std::shared_ptr<Dispatch>>> pending_;
};

LresultTable& Lresults() {
  static LresultTable table;
  return table;
}

constexpr long E_INVALIDARG = static_cast<long>(0x80070057L);
constexpr long E_NOINTERFACE = static_cast<long>(0x80004002L);
constexpr uint32_t kFirstRegisteredMessage = 0xC000;
constexpr uint32_t kLastRegisteredMessage = 0xFFFF;

}  // namespace

WindowHandle CreateWindowNode(WindowHandle parent, std::string_view className, WindowProcedure procedure) {
  return Tree().Create(parent, className, std::move(procedure));
}

void DestroyWindowNode(WindowHandle window) { Tree().Destroy(window); }

bool IsWindowNode(WindowHandle window) { return Tree().Find(window) != nullptr; }

WindowHandle FindWindowExA(WindowHandle parent, WindowHandle childAfter, const char* className, const char* title) {
  auto& tree = Tree();
  if (parent != 0 && tree.Find(parent) == nullptr) return 0;
  const auto& children = tree.ChildrenOf(parent);
  auto it = children.begin();
  if (childAfter != 0) {
    it = std::find(children.begin(), children.end(), childAfter);
    if (it == children.end()) return 0;  // not a child of parent
    ++it;
  }
  for (; it != children.end(); ++it) {
    const WindowNode* node = tree.Find(*it);
    if (className != nullptr && !EqualIgnoringCase(node->className, className)) continue;
    // Nodes carry no title text: only an empty title matches a given one.
    if (title != nullptr && *title != '\0') continue;
    return *it;
  }
  return 0;
}

int GetClassNameA(WindowHandle window, char* buffer, int maxCount) {
  const WindowNode* node = Tree().Find(window);
  if (node == nullptr || buffer == nullptr || maxCount <= 0) return 0;
  std::size_t length = std::min(node->className.size(), static_cast<std::size_t>(maxCount - 1));
  std::memcpy(buffer, node->className.data(), length);
  buffer[length] = '\0';
  return static_cast<int>(length);
}

uint32_t RegisterWindowMessageA(const char* name) {
  static std::map<std::string, uint32_t> registered;
  if (name == nullptr || *name == '\0') return 0;
  std::string key = FoldCase(name);
  if (auto it = registered.find(key); it != registered.end()) return it->second;
  uint32_t message = kFirstRegisteredMessage + static_cast<uint32_t>(registered.size());
  if (message > kLastRegisteredMessage) return 0;
  registered.emplace(std::move(key), message);
  return message;
}

intptr_t SendMessageTimeoutA(WindowHandle window, uint32_t message, uintptr_t wParam, intptr_t lParam,
                             uint32_t /*flags*/, uint32_t /*timeoutMs*/, uintptr_t* result) {
  // The procedure runs on this thread and bounds its own waiting; a copy keeps it alive
  // even if it destroys its window.
  const WindowNode* node = Tree().Find(window);
  if (node == nullptr || !node->procedure) return 0;
  WindowProcedure procedure = node->procedure;
  intptr_t answer = procedure(window, message, wParam, lParam);
  if (result != nullptr) *result = static_cast<uintptr_t>(answer);
  return 1;
}

uintptr_t LresultFromObject(const AutomationObject& object) {
  if (object.IsEmpty()) return 0;
  return Lresults().Put(object.shared());
}

long ObjectFromLresult(uintptr_t lresult, const InterfaceId& iid, uintptr_t /*wParam*/, AutomationObject& object) {
  if (iid.text == nullptr) return E_NOINTERFACE;
  if (lresult == 0) return E_INVALIDARG;
  std::shared_ptr<Dispatch> taken = Lresults().Take(lresult);
  if (!taken) return E_INVALIDARG;
  // Every object is reached late-bound, by member name, so it serves any interface asked for.
  object = AutomationObject(std::move(taken));
  return 0;
}

}  // namespace vesperin
