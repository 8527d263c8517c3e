// A small HTTP server on 127.0.0.1 for display tests: fixed pages by path, and a path
// that never answers. It runs on its own thread until it is destroyed or its lifetime ends.
#pragma once

#include <atomic>
#include <map>
#include <string>
#include <thread>

namespace vesperin::testing {

class LoopbackServer {
 public:
  // Paths of `pages` answer 200 with the text as UTF-8 HTML; "/stall" never answers, and
  // "/stall-after-head" sends the head of an answer and never its body.
  explicit LoopbackServer(std::map<std::string, std::string> pages, int lifetimeSeconds = 120);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // "http://127.0.0.1:PORT" followed by the path.
  std::string Url(const std::string& path) const;

 private:
  void Serve(int lifetimeSeconds);

  std::map<std::string, std::string> pages_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace vesperin::testing
