/*
 * Serves fixed HTML pages over HTTP/1.0 on the loopback address from a background thread. The
 * constructor binds to port 0, reads back the chosen port for Url, then starts Serve. The
 * destructor sets the atomic stop flag, joins the thread and only then closes the listener. Serve
 * handles one connection at a time. It reads up to the end of the request head and takes the path
 * between the first two spaces. It then answers with a page or a 404, or holds the connection open
 * unanswered until serving ends.
 */
#include "tests/host/loopback_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <vector>

namespace vesperin::testing {

LoopbackServer::LoopbackServer(std::map<std::string, std::string> pages, int lifetimeSeconds)
    : pages_(std::move(pages)) {
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the kernel pick a free port, read back below with getsockname.
  address.sin_port = 0;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    close(listener_);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // Started last, after listener_ and port_ are set, since Serve reads them.
  thread_ = std::thread([this, lifetimeSeconds] { Serve(lifetimeSeconds); });
}

LoopbackServer::~LoopbackServer() {
  stop_ = true;
  // Joining before closing keeps Serve from polling a closed descriptor.
  thread_.join();
  close(listener_);
}

std::string LoopbackServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void LoopbackServer::Serve(int lifetimeSeconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(lifetimeSeconds);
  std::vector<int> stalled;  // held open, unanswered, until the server stops
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms poll timeout rechecks the stop flag and lifetime at least that often.
    if (poll(&waiting, 1, 50) <= 0) continue;
    int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    std::string request;
    char buffer[4096];
    // Reading stops at the blank line ending the head, at 64 KiB, after 2 seconds idle, or at end
    // of stream.
    while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
      pollfd readable{connection, POLLIN, 0};
      if (poll(&readable, 1, 2000) <= 0) break;
      ssize_t got = read(connection, buffer, sizeof buffer);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    std::size_t start = request.find(' ');
    // For "GET /a HTTP/1.0", start is 3, stop is 6 and the path is "/a". Fewer than two spaces
    // give an empty path.
    std::size_t stop = start == std::string::npos ? start : request.find(' ', start + 1);
    std::string path = stop == std::string::npos ? "" : request.substr(start + 1, stop - start - 1);
    if (path == "/stall") {
      stalled.push_back(connection);
      continue;
    }
    if (path == "/stall-after-head") {  // the head of an answer whose body never comes
      const std::string head = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: 100000\r\n\r\n";
      // The head promises a 100000-byte body that is never sent.
      if (write(connection, head.data(), head.size()) < 0) close(connection);
      else stalled.push_back(connection);
      continue;
    }
    auto page = pages_.find(path);
    std::string body = page != pages_.end() ? page->second : "<html><body>not here</body></html>";
    std::string head = std::string(page != pages_.end() ? "HTTP/1.0 200 OK" : "HTTP/1.0 404 Not Found") +
                       "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n";
    std::string response = head + body;
    std::size_t sent = 0;
    while (sent < response.size()) {
      ssize_t wrote = write(connection, response.data() + sent, response.size() - sent);
      // Loops over partial writes and gives up on an error or a zero-byte write.
      if (wrote <= 0) break;
      sent += static_cast<std::size_t>(wrote);
    }
    close(connection);
  }
  // Stalled connections are closed only here, once the loop ends.
  for (int connection : stalled) close(connection);
}

}  // namespace vesperin::testing
