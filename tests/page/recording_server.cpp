/*
 * Serves HTTP/1.0 on a loopback port the kernel picks, answering one connection at a time on a
 * single background thread and recording each request before it answers. The constructor binds the
 * socket, reads back the port and then starts the thread. Serve polls the listener every 50 ms so
 * that it notices the destructor's stop flag. Answer reads the head and then the body, parses the
 * request line, stores the record under the mutex that RequestsTo also takes, and writes a page
 * chosen by path with the query removed. The destructor joins the thread before it closes the
 * listener, because Serve polls that descriptor.
 */
#include "recording_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace vesperin::testing {
namespace {

// Reads more of the request; false at its end or after a quiet while.
bool ReadMore(int connection, std::string& request) {
  // Waits at most two seconds for each chunk; a timeout or a poll error ends the read, so a silent
  // client holds the single server thread for that long per call.
  pollfd readable{connection, POLLIN, 0};
  if (poll(&readable, 1, 2000) <= 0) return false;
  char buffer[4096];
  const ssize_t got = read(connection, buffer, sizeof buffer);
  // Zero means the peer closed its side and a negative count is a read error; both end the
  // request.
  if (got <= 0) return false;
  request.append(buffer, static_cast<std::size_t>(got));
  return true;
}

// Only two spellings are found, exact-case and all-lower, and any other capitalisation counts as
// no body; a missing header gives 0. strtoul skips the leading space and stops at the first
// non-digit, so "Content-Length: 12\r\n" gives 12.
std::size_t ContentLength(const std::string& head) {
  for (const char* name : {"\r\nContent-Length:", "\r\ncontent-length:"}) {
    const std::size_t at = head.find(name);
    if (at != std::string::npos) return std::strtoul(head.c_str() + at + std::char_traits<char>::length(name), nullptr, 10);
  }
  return 0;
}

}  // namespace

RecordingServer::RecordingServer(std::map<std::string, std::string> pages) : pages_(std::move(pages)) {
  // SOCK_CLOEXEC keeps the listener from being inherited across exec by any process the tests
  // start.
  listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener_ < 0) throw std::runtime_error("socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  // The port stays zero from the value-initialised address, so bind takes any free port;
  // getsockname below reads which one.
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || listen(listener_, 16) != 0) {
    close(listener_);
    throw std::runtime_error("bind");
  }
  socklen_t length = sizeof address;
  getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
  port_ = ntohs(address.sin_port);
  // The thread starts last, so Serve only ever sees a bound, listening socket and a set port_.
  thread_ = std::thread([this] { Serve(); });
}

RecordingServer::~RecordingServer() {
  // Serve checks the flag between 50 ms polls, so join waits that long plus any answer still in
  // progress.
  stop_ = true;
  thread_.join();
  close(listener_);
}

std::string RecordingServer::Url(const std::string& path, const std::string& host) const {
  return "http://" + host + ":" + std::to_string(port_) + path;
}

std::vector<RecordedRequest> RecordingServer::RequestsTo(const std::string& prefix) const {
  std::lock_guard<std::mutex> lock(mutex_);
  std::vector<RecordedRequest> found;
  for (const RecordedRequest& request : requests_) {
    // A prefix compare: an empty prefix matches every request, and a target shorter than the
    // prefix never matches.
    if (request.target.compare(0, prefix.size(), prefix) == 0) found.push_back(request);
  }
  return found;
}

void RecordingServer::Serve() {
  while (!stop_) {
    pollfd waiting{listener_, POLLIN, 0};
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int connection = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (connection < 0) continue;
    Answer(connection);
    close(connection);
  }
}

void RecordingServer::Answer(int connection) {
  std::string request;
  // Reads until the blank line that ends the head, giving up past 64 KiB or when a read fails; a
  // head with no blank line is dropped without a record or an answer.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    if (!ReadMore(connection, request)) break;
  }
  const std::size_t headEnd = request.find("\r\n\r\n");
  if (headEnd == std::string::npos) return;
  const std::string head = request.substr(0, headEnd);
  const std::size_t wanted = ContentLength(head);
  // Reads until Content-Length bytes have arrived after the four-byte separator; for example,
  // headEnd 40 and wanted 5 keep reading while size - 44 < 5.
  while (request.size() - headEnd - 4 < wanted && ReadMore(connection, request)) {
  }
  RecordedRequest recorded;
  const std::size_t space = head.find(' ');
  // "POST /save?x=1 HTTP/1.0" gives method "POST" and target "/save?x=1"; fewer than two spaces
  // drops the request unrecorded and unanswered.
  const std::size_t secondSpace = space == std::string::npos ? space : head.find(' ', space + 1);
  if (secondSpace == std::string::npos) return;
  recorded.method = head.substr(0, space);
  recorded.target = head.substr(space + 1, secondSpace - space - 1);
  recorded.body = request.substr(headEnd + 4);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // The request is stored before the reply is written, so once a client has its response,
    // RequestsTo already holds the request.
    requests_.push_back(recorded);
  }
  // The query is cut off before the lookup: "/page?a=1" looks up "/page". A target without '?' is
  // kept whole, because find returns npos and substr then takes everything.
  const auto page = pages_.find(recorded.target.substr(0, recorded.target.find('?')));
  const std::string body = page != pages_.end() ? page->second : "<html><body>answered</body></html>";
  const std::string response = "HTTP/1.0 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " +
                               std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
  std::size_t sent = 0;
  // Loops over partial writes; a failed or zero-length write abandons the rest of the response.
  while (sent < response.size()) {
    const ssize_t wrote = write(connection, response.data() + sent, response.size() - sent);
    if (wrote <= 0) break;
    sent += static_cast<std::size_t>(wrote);
  }
}

}  // namespace vesperin::testing
