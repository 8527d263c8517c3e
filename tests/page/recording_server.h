// A small HTTP server on 127.0.0.1 for the page tests that need the network: it answers every
// request with a page (by path, query left aside; a short page for any other path) and keeps
// each request's method, target and body for the test to look at. One thread, until destroyed.
#pragma once

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace vesperin::testing {

struct RecordedRequest {
  std::string method;
  std::string target;  // path and query, as sent
  std::string body;
};

class RecordingServer {
 public:
  explicit RecordingServer(std::map<std::string, std::string> pages = {});
  ~RecordingServer();
  RecordingServer(const RecordingServer&) = delete;
  RecordingServer& operator=(const RecordingServer&) = delete;

  // "http://HOST:PORT" followed by the path; host 127.0.0.1 unless another name is given
  // for the same server (such as "localhost", another origin to the page).
  std::string Url(const std::string& path, const std::string& host = "127.0.0.1") const;
  // The requests so far whose target starts with prefix.
  std::vector<RecordedRequest> RequestsTo(const std::string& prefix) const;

 private:
  void Serve();
  void Answer(int connection);

  std::map<std::string, std::string> pages_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<RecordedRequest> requests_;
  std::thread thread_;
};

}  // namespace vesperin::testing
