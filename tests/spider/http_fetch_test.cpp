// The harvester's HTTP client against the loopback demo site.
#include "app/http_fetch.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/spider/demo_site.h"
#include "text/code_page.h"

namespace vesperin {
namespace {

using namespace literals;
using testing::DemoSite;

// One DemoSite serves the whole suite. It is started in SetUpTestSuite and deleted in
// TearDownTestSuite, so the server process runs once for all tests. SetUp fails each test early
// when it did not start.
class HttpFetchTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { site_ = new DemoSite(); }
  static void TearDownTestSuite() {
    delete site_;
    site_ = nullptr;
  }
  void SetUp() override { ASSERT_TRUE(site_->running()); }

  // The empty cookie callback means no cookies are asked for.
  static Text Fetch(const std::string& address, const FetchBounds& bounds = {}) {
    return FetchBody(address, {}, bounds);
  }

  static DemoSite* site_;
};
DemoSite* HttpFetchTest::site_ = nullptr;

// /echo answers with the request as it arrived, so the test reads the request line and headers
// back from the body.
TEST_F(HttpFetchTest, RequestIsAPlainUncachedHttp10GetWithTheFixedAgentAndCookies) {
  std::vector<Text> asked;
  const Text echo = FetchBody(site_->Url("/echo"), [&](TextView address) {
    asked.emplace_back(address);
    return Text("member=1; theme=blue");
  });
  EXPECT_TRUE(echo.starts_with("GET /echo HTTP/1.0\r\n")) << echo;
  // Each header is searched for between line breaks, so a match inside a longer header line does
  // not count.
  for (const char* line : {"\nUser-Agent: Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.0)\n", "\nAccept: */*\n",
                           "\nCache-Control: no-cache\n", "\nPragma: no-cache\n", "\nCookie: member=1; theme=blue\n"}) {
    EXPECT_NE(echo.find(line), Text::npos) << line << " missing from\n" << echo;
  }
  // The cookie callback is asked exactly once, with the requested address.
  EXPECT_EQ(asked, std::vector<Text>{site_->Url("/echo")});
}

TEST_F(HttpFetchTest, NoCookieHeaderWhenTheBrowserHasNone) {
  const Text echo = FetchBody(site_->Url("/echo"), [](TextView) { return Text(); });
  EXPECT_EQ(echo.find("Cookie"), Text::npos) << echo;
}

TEST_F(HttpFetchTest, BodyBytesArriveUnconverted) {
  const Text body = Fetch(site_->Url("/space/1000"));
  EXPECT_NE(body.find("海棠的空间"_cp), Text::npos);  // GBK bytes as the server sent them
  EXPECT_NE(body.find("writebcmt("), Text::npos);
}

// Error statuses still deliver their page body.
TEST_F(HttpFetchTest, BodyIsTakenWhateverTheStatus) {
  for (const char* status : {"404", "500", "503"}) {
    const Text body = Fetch(site_->Url(std::string("/status/") + status));
    EXPECT_NE(body.find("writebcmt("), Text::npos) << status;
  }
}

// The callback answers "hop=N" on its Nth call. Finding hop=2 in the echo shows the second request
// carried the cookies asked for the redirect target.
TEST_F(HttpFetchTest, RedirectsAreFollowedAskingCookiesForEachAddress) {
  std::vector<Text> asked;
  const Text echo = FetchBody(site_->Url("/redirect?to=/echo"), [&](TextView address) {
    asked.emplace_back(address);
    return Text("hop=") + std::to_string(asked.size());
  });
  EXPECT_TRUE(echo.starts_with("GET /echo HTTP/1.0\r\n")) << echo;
  EXPECT_NE(echo.find("\nCookie: hop=2\n"), Text::npos) << echo;
  EXPECT_EQ(asked, (std::vector<Text>{site_->Url("/redirect?to=/echo"), site_->Url("/echo")}));

  // A closed space leads to the error page.
  EXPECT_NE(Fetch(site_->Url("/space/1300")).find("不存在"_cp), Text::npos);
}

// Finding the marker after the zero byte shows the body is not cut there.
TEST_F(HttpFetchTest, ZeroBytesInTheBodyAreKept) {
  const Text body = Fetch(site_->Url("/zero"));
  ASSERT_NE(body.find('\0'), Text::npos);
  EXPECT_NE(body.find("writebcmt(", body.find('\0')), Text::npos);
}

// Addresses that cannot be fetched give an empty body, and nothing else happens.
TEST_F(HttpFetchTest, UnfetchableAddressesGiveNothing) {
  const std::string port = site_->root().substr(site_->root().rfind(':') + 1);
  const std::vector<std::string> addresses = {
      "",
      "about:blank",
      "file:///etc/passwd",
      "ftp://127.0.0.1/",
      "not an address",
      "http://",
      "http://127.0.0.1:1/space/1000",  // nothing listens there
      "https://127.0.0.1:" + port + "/space/1000",  // no TLS on the other end
      site_->Url("/space/1000") + std::string(1, '\0') + "tail",
      site_->Url("/redirect?to=file:///etc/passwd"),
      site_->Url("/loop"),
  };
  for (const std::string& address : addresses) {
    const Text body = Fetch(address);
    EXPECT_EQ(body.find("root:"), Text::npos) << address;
    EXPECT_EQ(body.find("writebcmt("), Text::npos) << address;
    // Empty means not even part of a body arrives.
    EXPECT_TRUE(body.empty()) << address << " gave " << body.size() << " bytes";
  }
}

// /hang never sends anything, so the result is empty. /stall sends a start and then stops, so the
// first part is kept once the 1 s stall bound ends the fetch.
TEST_F(HttpFetchTest, SilentServersAreLeftWithWhatTheySent) {
  FetchBounds quick;
  quick.connectTimeoutMs = 2000;
  quick.totalTimeoutMs = 4000;
  quick.stallSeconds = 1;
  EXPECT_TRUE(Fetch(site_->Url("/hang"), quick).empty());
  const Text stalled = Fetch(site_->Url("/stall"), quick);
  EXPECT_TRUE(stalled.starts_with("<td align=")) << stalled;
  EXPECT_LT(stalled.size(), 100000u);
}

TEST_F(HttpFetchTest, BodiesAreCutAtTheSizeBound) {
  FetchBounds small;
  small.maxBodyBytes = 1 << 20;
  // The endless body stops at exactly 1 MiB, 1048576 bytes. The 50 MiB body (52428800 bytes)
  // arrives whole under the default bounds.
  EXPECT_EQ(Fetch(site_->Url("/endless"), small).size(), small.maxBodyBytes);
  EXPECT_EQ(Fetch(site_->Url("/large?mb=50")).size(), std::size_t{50} << 20);
}

// A runner that stops the request (the window closed): the fetch ends without waiting for
// the server or its own bounds, and says it was stopped.
TEST_F(HttpFetchTest, AStoppedRequestEndsTheFetchAndSaysSo) {
  // Hour-long bounds mean only the stop flag can end these fetches within the test.
  FetchBounds patient;
  patient.connectTimeoutMs = 3600000;
  patient.totalTimeoutMs = 3600000;
  patient.stallSeconds = 3600;
  for (const char* path : {"/hang", "/stall"}) {
    SCOPED_TRACE(path);
    int pieces = 0;
    // The runner starts each piece on a thread, sets stop at once, joins it and returns false. The
    // fetch must then report stopped after a single piece.
    const FetchResult result = FetchBodyWith(
        site_->Url(path), {},
        [&](const FetchPiece& piece) {
          ++pieces;
          std::atomic<bool> stop{false};
          std::thread request([&] { piece(stop); });
          stop = true;
          request.join();
          return false;
        },
        patient);
    EXPECT_TRUE(result.stopped);
    EXPECT_EQ(pieces, 1);
  }
  // A runner that lets its pieces finish gives what FetchBody gives.
  const FetchResult whole = FetchBodyWith(site_->Url("/space/1000"), {}, [](const FetchPiece& piece) {
    const std::atomic<bool> never{false};
    piece(never);
    return true;
  });
  EXPECT_FALSE(whole.stopped);
  EXPECT_EQ(whole.body, Fetch(site_->Url("/space/1000")));
}

}  // namespace
}  // namespace vesperin
