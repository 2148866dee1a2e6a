/*
 * Checks the protocol that answers file requests, either from the file itself or, when a custom
 * host is stored in the user defaults, from that host over HTTP. load() starts one loading and
 * runs the event loop until the recording client has heard its end. The tests then compare what
 * the client was told, in which order, and whether the answer may be cached.
 */
#include "src/web/zv_url_protocol.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "platform/foundation/file_url.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/web/zelvo_web_view.h"
#include "tests/support/api_test.h"
#include "tests/web/url_protocol_client.h"

namespace zelvo {
namespace {

using testkit::RecordingProtocolClient;

class ZVURLProtocolTest : public testkit::ApiTest {
 protected:
  // Uses whatever client the fixture holds at the moment, so a second load in the same test needs
  // a new client first.
  void load(const std::string& url) {
    protocol = std::make_shared<ZVURLProtocol>(testkit::requestFor(url), client);
    protocol->startLoading();
    EXPECT_TRUE(loop().runUntil([&] { return client->over(); }));
  }
  std::filesystem::path page() const { return ZelvoWebView::getWebBundle()->bundlePath() / "test_light.html"; }

  std::shared_ptr<RecordingProtocolClient> client = std::make_shared<RecordingProtocolClient>();
  std::shared_ptr<ZVURLProtocol> protocol;
};

TEST_F(ZVURLProtocolTest, ItClaimsFileRequestsOnly) {
  ZVURLProtocol claims;
  EXPECT_TRUE(claims.canInitWithRequest(testkit::requestFor("file:///tmp/a.html")));
  EXPECT_FALSE(claims.canInitWithRequest(testkit::requestFor(server.url("/a.html"))));
}

TEST_F(ZVURLProtocolTest, WithoutACustomHostTheFileAnswersUncached) {
  std::ifstream in(page());
  const std::string html{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  load(platform::fileURLForPath(page()));
  EXPECT_EQ(client->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(client->response->MIMEType, "*/*");
  // -1 is how the URL loading system says that a length is unknown.
  EXPECT_EQ(client->response->expectedContentLength, -1);
  EXPECT_EQ(client->response->textEncodingName, "");
  EXPECT_EQ(client->policy, platform::NSURLCacheStoragePolicy::NotAllowed);
  EXPECT_EQ(client->data, html);

  // The used client is already over, so with it the loop would stop at once and old events would
  // mix with new ones.
  client = std::make_shared<RecordingProtocolClient>();
  load(platform::fileURLForPath(page().parent_path() / "missing.html"));
  // A missing file is no failure here: the loading ends normally after a response without data.
  EXPECT_EQ(client->events, (std::vector<std::string>{"response", "end"}));
}

TEST_F(ZVURLProtocolTest, ACustomHostServesTheBundlePageFromTheRestOfTheFileAddress) {
  ZelvoUserDefaults::insertValue(server.baseURL(), "custom_host_for_exer");
  server.respondWith([](const testkit::RecordedRequest&) {
    testkit::FakeReply reply;
    reply.contentType = "text/html";
    reply.body = "<p>remote</p>";
    return reply;
  });
  const auto url = platform::fileURLForPath(page());
  load(url);
  // For an address ending in web.bundle/test_light.html the rest is /test_light.html. The slash
  // put before it gives //test_light.html, hence the double slash checked below.
  const auto rest = url.substr(url.find("web.bundle") + std::string("web.bundle").size());
  ASSERT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(server.lastRequest().path, "/" + rest);
  EXPECT_TRUE(server.lastRequest().path.starts_with("//"));
  EXPECT_TRUE(server.lastRequest().path.ends_with("/test_light.html"));
  EXPECT_EQ(client->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(client->data, "<p>remote</p>");
  EXPECT_EQ(client->policy, platform::NSURLCacheStoragePolicy::Allowed);
}

TEST_F(ZVURLProtocolTest, AStoppedLoadingTellsTheClientNothing) {
  ZelvoUserDefaults::insertValue(server.baseURL(), "custom_host_for_exer");
  protocol = std::make_shared<ZVURLProtocol>(testkit::requestFor(platform::fileURLForPath(page())), client);
  protocol->startLoading();
  protocol->stopLoading();
  // Waits until the request has arrived and nothing is pending. Checked sooner, an empty event
  // list would prove only that no answer had come yet.
  ASSERT_TRUE(loop().runUntil([&] { return server.requestCount() == 1 && platform::HttpClient::shared().pendingCount() == 0; }));
  // Lets callbacks that are still queued run, so that a late report to the client would be seen.
  while (loop().runPending()) {
  }
  EXPECT_TRUE(client->events.empty());
}

}  // namespace
}  // namespace zelvo
