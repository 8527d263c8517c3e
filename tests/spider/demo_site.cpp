/*
 * Starts the demo server as a child process with posix_spawn, with a bounded lifetime, and reads
 * the first line of its standard output through a pipe to learn the site's root address. The
 * destructor stops the child with SIGTERM and waits for it. HarvestOf asks the server's /oracle
 * path about the same page and splits the answer into lines. root_ stays empty whenever the pipe,
 * the spawn or the first line fails, and running() reports exactly that.
 */
#include "tests/spider/demo_site.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>

#include "app/http_fetch.h"

// Passed to posix_spawn so the server inherits the test's environment.
extern char** environ;

namespace vesperin::testing {
namespace {

constexpr int kLifetimeSeconds = 600;  // the site stops by itself even if a test dies
constexpr int kStartWaitMs = 15000;

// Reads the first line the server prints ("listening on <root>"), waiting a bounded time.
std::string ReadFirstLine(int fd) {
  std::string line;
  char c = 0;
  pollfd waiting{fd, POLLIN, 0};
  while (poll(&waiting, 1, kStartWaitMs) > 0 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

}  // namespace

DemoSite::DemoSite(const std::vector<std::string>& extraArguments) {
  // Port 0 leaves the choice of port to the server, which reports it in its first line.
  std::vector<std::string> arguments = {VESPERIN_PYTHON, VESPERIN_DEMO_SERVER, "--port", "0", "--lifetime",
                                        std::to_string(kLifetimeSeconds)};
  arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
  std::vector<char*> argv;
  // argv points into `arguments`, which must stay alive until posix_spawn has returned.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  std::array<int, 2> out{-1, -1};
  if (pipe(out.data()) != 0) return;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, out[0]);
  const int spawned = posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops its write end, so the read sees end of file if the child exits without
  // printing. Otherwise it would wait out the full timeout.
  close(out[1]);
  if (spawned != 0) {
    pid_ = -1;
    close(out[0]);
    return;
  }
  const std::string line = ReadFirstLine(out[0]);
  close(out[0]);
  const std::string prefix = "listening on ";
  if (line.starts_with(prefix)) root_ = line.substr(prefix.size());
}

DemoSite::~DemoSite() {
  // pid_ is -1 only when the spawn failed. A server that started but printed no usable line is
  // still stopped here.
  if (pid_ <= 0) return;
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::vector<std::string> DemoSite::HarvestOf(std::string_view address) const {
  std::vector<std::string> lines;
  if (!address.starts_with(root_ + "/")) return lines;
  const std::string listing = FetchBody(Url("/oracle" + std::string(address.substr(root_.size()))), {});
  // Only pieces ended by CRLF become lines: "a\r\nb" gives just "a".
  for (std::size_t start = 0, end; (end = listing.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(listing.substr(start, end - start));
  }
  return lines;
}

}  // namespace vesperin::testing
