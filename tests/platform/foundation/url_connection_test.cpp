/*
 * Runs NSURLConnection against local files and a fake HTTP server. start() ties a request to a
 * Recorder, which logs each callback by name, and the tests turn the loop until the log ends in
 * "end" or "failure". A cancelled connection may never log either, so the cancellation test uses
 * drain() to wait for everything outstanding.
 */
#include "platform/foundation/url_connection.h"

#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "platform/foundation/file_url.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::platform {
namespace {

// Writes down what a connection tells, and can cancel it on any event.
struct Recorder : NSURLConnectionDataDelegate {
  std::vector<std::string> events;
  std::optional<NSURLResponse> response;
  std::string data;
  std::optional<NSError> error;
  // The event on which note() cancels the connection. Left empty it matches none, since every
  // noted event has a name.
  std::string cancelOn;

  void note(NSURLConnection& connection, const std::string& event) {
    // Logged before the cancel, so the event that triggers it is still in the list and must be the
    // last one there.
    events.push_back(event);
    if (event == cancelOn) connection.cancel();
  }
  void connectionDidReceiveResponse(NSURLConnection& connection, const NSURLResponse& received) override {
    response = received;
    note(connection, "response");
  }
  void connectionDidReceiveData(NSURLConnection& connection, const std::string& received) override {
    data += received;
    note(connection, "data");
  }
  void connectionDidFinishLoading(NSURLConnection& connection) override { note(connection, "end"); }
  void connectionDidFailWithError(NSURLConnection& connection, const NSError& failure) override {
    error = failure;
    note(connection, "failure");
  }
  bool over() const { return !events.empty() && (events.back() == "end" || events.back() == "failure"); }
};

class URLConnectionTest : public testkit::AppTest {
 protected:
  std::shared_ptr<NSURLConnection> start(const std::string& url) {
    HttpRequest request;
    request.url = url;
    return NSURLConnection::connectionWithRequest(request, recorder);
  }
  // Every request answered and every event the loop holds told.
  void drain() {
    // HTTP requests are waited for first, because their answers can queue further events. The loop
    // is then turned until a turn finds nothing to run.
    EXPECT_TRUE(loop().runUntil([] { return HttpClient::shared().pendingCount() == 0; }));
    while (loop().runPending()) {
    }
  }
  std::filesystem::path writeFile(const std::string& name, const std::string& content) {
    auto path = home() / name;
    // The unnamed stream is closed at the end of this statement, so the content is in the file
    // before the path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::shared_ptr<Recorder> recorder = std::make_shared<Recorder>();
  testkit::FakeServer server;
};

TEST_F(URLConnectionTest, AFileAnswersWithItsTypeLengthAndDataOnALaterTurn) {
  auto connection = start(fileURLForPath(writeFile("page.html", "<p>hi</p>")));
  // Nothing may be told from inside start(), so the caller holds its connection before the first
  // event.
  EXPECT_TRUE(recorder->events.empty());
  loop().runUntil([&] { return recorder->over(); });
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(recorder->response->MIMEType, "text/html");
  // "<p>hi</p>" is 3 + 2 + 4 = 9 bytes. A file has no HTTP status, hence the 0 below.
  EXPECT_EQ(recorder->response->expectedContentLength, 9);
  EXPECT_EQ(recorder->response->statusCode, 0);
  EXPECT_EQ(recorder->data, "<p>hi</p>");
}

TEST_F(URLConnectionTest, AMissingFileFails) {
  auto connection = start(fileURLForPath(home() / "missing.css"));
  loop().runUntil([&] { return recorder->over(); });
  // The failure comes alone, with no response before it.
  EXPECT_EQ(recorder->events, std::vector<std::string>{"failure"});
  EXPECT_EQ(recorder->error->code, NSURLErrorFileDoesNotExist);
}

TEST_F(URLConnectionTest, AnHttpAnswerCarriesItsStatusHeadersAndBody) {
  server.on("/page").status(404).contentType("text/css; charset=UTF-8").body("a{}").header("X-One", "1");
  auto connection = start(server.url("/page"));
  ASSERT_TRUE(loop().runUntil([&] { return recorder->over(); }));
  // A 404 is still a complete answer, so it finishes with "end" and not with a failure. The
  // Content-Type header is split in two: the type goes to MIMEType and the charset, in lower case,
  // to textEncodingName.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"response", "data", "end"}));
  EXPECT_EQ(recorder->response->statusCode, 404);
  EXPECT_EQ(recorder->response->MIMEType, "text/css");
  EXPECT_EQ(recorder->response->textEncodingName, "utf-8");
  EXPECT_EQ(recorder->response->expectedContentLength, 3);
  EXPECT_EQ(recorder->data, "a{}");
}

TEST_F(URLConnectionTest, ARefusedConnectionFails) {
  auto connection = start(testkit::FakeServer::refusedURL());
  ASSERT_TRUE(loop().runUntil([&] { return recorder->over(); }));
  EXPECT_EQ(recorder->events, std::vector<std::string>{"failure"});
  EXPECT_EQ(recorder->error->domain, NSURLErrorDomain);
}

TEST_F(URLConnectionTest, NothingIsToldOnceCancelled) {
  server.on("/page").body("text");
  const auto file = fileURLForPath(writeFile("page.html", "text"));
  struct Case {
    const char* cancelOn;  // "" cancels at once
    std::vector<std::string> told;
  };
  // Each source, file and HTTP, goes through three points of cancelling, six runs in all.
  for (const auto& url : {file, server.url("/page")}) {
    for (const auto& [cancelOn, told] : {Case{"", {}}, Case{"response", {"response"}},
                                         Case{"data", {"response", "data"}}}) {
      // A fresh recorder for each run keeps one run's events out of the next one's list.
      recorder = std::make_shared<Recorder>();
      recorder->cancelOn = cancelOn;
      auto connection = start(url);
      if (*cancelOn == '\0') connection->cancel();
      // Waiting for over() would only run into the time-out here, as no closing event comes after
      // a cancel.
      drain();
      EXPECT_EQ(recorder->events, told) << url << " cancelled on \"" << cancelOn << '"';
    }
  }
}

}  // namespace
}  // namespace zelvo::platform
