/*
 * Checks the protocol that claims the web view's requests, sends them with the app's headers and
 * reports running counts of started and finished requests to its delegates. The counts and the
 * delegate list belong to the class and not to one instance, so they carry over from one loading
 * to the next, and the fixture adds its log at the start and removes it at the end. load() takes a
 * request through claiming, canonical form and loading, while the client records what comes back.
 * Files missing on disk are looked up in the web bundle and stay out of the counts.
 */
#include "src/web/zv_web_view_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/foundation/file_url.h"
#include "src/core/net/host_provider.h"
#include "src/core/net/request_headers.h"
#include "src/web/zelvo_web_view.h"
#include "tests/support/api_test.h"
#include "tests/web/url_protocol_client.h"

namespace zelvo {
namespace {

using testkit::RecordingProtocolClient;

// One delegate's reports, as "new <url> <total>" and "done <url> <finished>/<total>".
struct ProgressLog : WebViewProtocolDelegate {
  std::vector<std::string> reports;
  void webViewProtocolDidReceiveNewRequest(ZVWebViewProtocol&, const platform::HttpRequest& request,
                                           std::int64_t total) override {
    reports.push_back("new " + request.url + " " + std::to_string(total));
  }
  void webViewProtocolDidFinishedForRequest(ZVWebViewProtocol&, const platform::HttpRequest& request,
                                            std::int64_t finished, std::int64_t total) override {
    reports.push_back("done " + request.url + " " + std::to_string(finished) + "/" + std::to_string(total));
  }
};

class ZVWebViewProtocolTest : public testkit::ApiTest {
 protected:
  ZVWebViewProtocolTest() {
    ZVWebViewProtocol::addStaticDelegate(log);
    server.on("GET", "/a").contentType("text/html").body("<p>a</p>");
    server.on("GET", "/b").body("b");
  }
  ~ZVWebViewProtocolTest() override { ZVWebViewProtocol::removeStaticDelegate(log); }

  // Claimed, made canonical and loaded as the URL loading would; served until it ends.
  std::shared_ptr<ZVWebViewProtocol> load(const std::string& url, const std::shared_ptr<RecordingProtocolClient>& client) {
    auto request = testkit::requestFor(url);
    auto protocol = std::make_shared<ZVWebViewProtocol>();
    EXPECT_TRUE(protocol->canInitWithRequest(request));
    auto loading = std::make_shared<ZVWebViewProtocol>(protocol->canonicalRequestForRequest(request), client);
    loading->startLoading();
    EXPECT_TRUE(loop().runUntil([&] { return client->over(); }));
    return loading;
  }

  std::shared_ptr<ProgressLog> log = std::make_shared<ProgressLog>();
  std::shared_ptr<RecordingProtocolClient> client = std::make_shared<RecordingProtocolClient>();
};

TEST_F(ZVWebViewProtocolTest, ItClaimsAllButItsOwnRequestsAndTheAdClicks) {
  ZVWebViewProtocol protocol;
  auto own = testkit::requestFor(server.url("/a"));
  // This mark tells the protocol that the request is already its own. Claiming it again would send
  // the loading round in a circle.
  platform::NSURLProtocol::setPropertyForKey("YES", "MyURLProtocolHandledKey", own);
  EXPECT_FALSE(protocol.canInitWithRequest(own));
  // Ad clicks are left alone on the global host only: the same path on example.org is claimed
  // below.
  EXPECT_FALSE(protocol.canInitWithRequest(testkit::requestFor(HostProvider::globalHost() + "/ad/click?id=3")));
  EXPECT_TRUE(protocol.canInitWithRequest(testkit::requestFor(server.url("/a"))));
  EXPECT_TRUE(protocol.canInitWithRequest(testkit::requestFor("https://example.org/ad/click")));
}

TEST_F(ZVWebViewProtocolTest, ALoadCarriesTheAppHeadersAndIsCountedForTheDelegates) {
  auto first = load(server.url("/a"), client);
  EXPECT_EQ(client->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(client->data, "<p>a</p>");
  EXPECT_EQ(client->policy, platform::NSURLCacheStoragePolicy::Allowed);
  const auto sent = server.lastRequest();
  for (const auto& [name, value] : RequestHeaders::allHeaders()) EXPECT_EQ(sent.header(name), value) << name;

  auto second = load(server.url("/b"), std::make_shared<RecordingProtocolClient>());
  // The total grows over the loadings instead of starting anew: /a is reported as 1/1, and /b,
  // begun after /a had ended, as 2/2.
  EXPECT_EQ(log->reports, (std::vector<std::string>{"new " + server.url("/a") + " 1", "done " + server.url("/a") + " 1/1",
                                                    "new " + server.url("/b") + " 2", "done " + server.url("/b") + " 2/2"}));
}

TEST_F(ZVWebViewProtocolTest, CountsStartAgainAfterTheWipe) {
  load(server.url("/a"), client);
  // Sets both numbers back; without it the next loading would be reported as 2 and 2/2.
  ZVWebViewProtocol::wipeOutCounter();
  log->reports.clear();
  load(server.url("/b"), std::make_shared<RecordingProtocolClient>());
  EXPECT_EQ(log->reports, (std::vector<std::string>{"new " + server.url("/b") + " 1", "done " + server.url("/b") + " 1/1"}));
}

TEST_F(ZVWebViewProtocolTest, AFailedRequestIsNoLongerCountedAndNoDelegateHearsOfIt) {
  // An address that takes no connection, so the loading fails before there is any response.
  const auto refused = testkit::FakeServer::refusedURL();
  load(refused, client);
  EXPECT_EQ(client->events, std::vector<std::string>{"failure"});
  // The start was reported before the failure was known, and no done line follows it.
  EXPECT_EQ(log->reports, std::vector<std::string>{"new " + refused + " 1"});
  log->reports.clear();
  load(server.url("/a"), std::make_shared<RecordingProtocolClient>());
  // Had the failed request stayed in the total, this loading would be reported as 2 and 1/2.
  EXPECT_EQ(log->reports, (std::vector<std::string>{"new " + server.url("/a") + " 1", "done " + server.url("/a") + " 1/1"}));
}

TEST_F(ZVWebViewProtocolTest, AReleasedDelegateIsSkipped) {
  auto gone = std::make_shared<ProgressLog>();
  ZVWebViewProtocol::addStaticDelegate(gone);
  // This was the only owning pointer. The delegate list does not keep its entries alive, so one
  // that is gone has to be passed over when reports go out.
  gone.reset();
  load(server.url("/a"), client);
  // The new and the done report of the one loading, still delivered to the delegate that is left.
  EXPECT_EQ(log->reports.size(), 2u);
}

TEST_F(ZVWebViewProtocolTest, StopTellsTheDelegatesAndTheClientHearsNothingAfter) {
  // The reply is held back for 200 ms, so it can arrive only after the stop below.
  server.on("GET", "/slow").body("late").delay(std::chrono::milliseconds(200));
  auto request = testkit::requestFor(server.url("/slow"));
  auto loading = std::make_shared<ZVWebViewProtocol>(request, client);
  loading->startLoading();
  loading->stopLoading();
  // A stopped loading is reported through the same call as a finished one, but is not counted as
  // finished: 0 of 1.
  EXPECT_EQ(log->reports.back(), "done " + server.url("/slow") + " 0/1");
  // The server still gets the request and answers it. Waiting for that makes the empty event list
  // below mean that the answer was kept from the client, and not that it was still on its way.
  ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() == 1 && platform::HttpClient::shared().pendingCount() == 0; }));
  while (loop().runPending()) {
  }
  EXPECT_TRUE(client->events.empty());
}

TEST_F(ZVWebViewProtocolTest, AMissingFileComesFromTheWebBundleButNothingOutsideIt) {
  const auto bundled = ZelvoWebView::getWebBundle()->bundlePath() / "css" / "question.css";
  std::ifstream in(bundled);
  const std::string css{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // Nothing lies at this path on the disk itself, so the same path is looked up inside the bundle.
  load("file:///css/question.css", client);
  EXPECT_EQ(client->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(client->data, css);

  // Two addresses that climb out of the bundle and one whose name it does not hold. All three end
  // as a failure, with no response before it.
  for (const char* url : {"file:///css/../../Info.json", "file:///../Info.json", "file:///css/missing.css"}) {
    auto refused = std::make_shared<RecordingProtocolClient>();
    load(url, refused);
    EXPECT_EQ(refused->events, std::vector<std::string>{"failure"}) << url;
  }
  // Neither the file that was found nor the three refused ones were reported, so file loadings
  // stay out of the progress counts.
  EXPECT_TRUE(log->reports.empty());
}

}  // namespace
}  // namespace zelvo
