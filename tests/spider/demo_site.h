// The loopback demo site (tests/demo_site/server.py) as a child process of a test, on a
// free port, stopped when the object goes (and by itself after its lifetime).
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>
#include <vector>

namespace vesperin::testing {

class DemoSite {
 public:
  explicit DemoSite(const std::vector<std::string>& extraArguments = {});
  ~DemoSite();
  DemoSite(const DemoSite&) = delete;
  DemoSite& operator=(const DemoSite&) = delete;

  bool running() const { return !root_.empty(); }
  // "http://127.0.0.1:<port>", no trailing slash.
  const std::string& root() const { return root_; }
  std::string Url(std::string_view path) const { return root_ + std::string(path); }
  // The lines a harvest of the page at `address` appends, as the site lists them (none for
  // an address off the site or a page without links).
  std::vector<std::string> HarvestOf(std::string_view address) const;

 private:
  pid_t pid_ = -1;
  std::string root_;
};

}  // namespace vesperin::testing
