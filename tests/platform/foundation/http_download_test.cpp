/*
 * Drives file downloads against a fake server and checks what ends up in the target, in its
 * partial file and in the callbacks. The first fixture starts transfers straight on the shared
 * HttpClient and records the response and the progress; the derived one wraps the same kind of
 * request in an HttpDownloadOperation and reduces its outcome to a string. Callbacks arrive on the
 * main run loop, so a test has to pump the loop until the state it waits for shows up. Cancel and
 * pause tests make the server hold the body part way, act, and then release it.
 */
#include "platform/foundation/http_download.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/http_client.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo::platform {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;

// The letters repeat every 26 bytes, so content written at a wrong offset shows up unless the
// shift is a multiple of 26. Byte 0 is 'a', while byte 400 is 'a' + 400 % 26 = 'a' + 10 = 'k'.
std::string bytes(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

class HttpDownloadTest : public testkit::AppTest {
 protected:
  // The callbacks fill this by reference while the transfer runs, so it has to stay alive until
  // the transfer completes or is cancelled. An empty response means no completion yet; a transport
  // failure still sets it, with error filled in.
  struct Result {
    std::optional<HttpResponse> response;
    // Pairs of bytes received and bytes expected, both counted over the whole file: a resume from
    // 400 of 1000 ends at (1000, 1000), not (600, 600).
    std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  };

  // Returns at once with the client's id for the transfer, which a caller needs only to cancel it.
  // The outcome reaches result later, through the loop.
  std::uint64_t start(const std::string& path, bool resume, Result& result, Duration timeout = 60s) {
    HttpRequest request;
    request.url = server.url(path);
    request.timeout = timeout;
    // The local target hides the member from its own declaration on, so without this-> the
    // initializer would read the local before it is set.
    HttpFileTarget target{this->target, resume, [&result](std::int64_t received, std::int64_t expected) {
                            // The tests read progress without a lock while they pump the main
                            // loop, so a report from another thread would be a data race.
                            EXPECT_TRUE(RunLoop::main().isLoopThread());
                            result.progress.emplace_back(received, expected);
                          }};
    return HttpClient::shared().download(
        request, target, [&result](const HttpResponse& response) { result.response = response; });
  }

  // Blocks by pumping the loop until the response is in. A wait that runs out is recorded as a
  // failure but still returns, with response empty.
  Result fetch(const std::string& path, bool resume) {
    Result result;
    start(path, resume, result);
    EXPECT_TRUE(loop().runUntil([&] { return result.response.has_value(); }));
    return result;
  }

  fs::path target = FileLocations::documentsDirectory() / "file.bin";
  // Computed from target, so it has to be declared after it: members are initialized in
  // declaration order. A test that reassigns target leaves this path as it was.
  fs::path partial = partialDownloadPath(target);
  testkit::FakeServer server;
};

TEST_F(HttpDownloadTest, AWholeBodyLandsInTheTargetWithProgressOnTheMainLoop) {
  server.on("GET", "/file").contentType("application/octet-stream").body(bytes(100000));
  auto result = fetch("/file", false);
  ASSERT_TRUE(result.response);
  EXPECT_EQ(result.response->statusCode, 200);
  // The body went to the file, so the response does not carry it a second time.
  EXPECT_TRUE(result.response->body.empty());
  EXPECT_EQ(readFile(target), bytes(100000));
  EXPECT_FALSE(fs::exists(partial));
  ASSERT_FALSE(result.progress.empty());
  EXPECT_EQ(result.progress.back(), std::make_pair(std::int64_t{100000}, std::int64_t{100000}));
  EXPECT_FALSE(server.lastRequest().hasHeader("Range"));
}

TEST_F(HttpDownloadTest, AResumedDownloadAsksForTheRestAndAppendsIt) {
  auto whole = bytes(1000);
  // With 400 of the 1000 bytes already on disk the request asks for "bytes=400-", the server
  // answers 206 with the other 600, and the two pieces joined must equal the whole.
  ASSERT_TRUE(writeFileAtomically(partial, whole.substr(0, 400)));
  server.on("GET", "/file").contentType("application/octet-stream").body(whole);
  auto result = fetch("/file", true);
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=400-");
  EXPECT_EQ(result.response->statusCode, 206);
  EXPECT_EQ(readFile(target), whole);
  // The very first report already has the full size, 400 on disk plus 600 to come, although the
  // 206 reply itself brings only 600.
  EXPECT_EQ(result.progress.front().second, 1000);
  EXPECT_EQ(result.progress.back(), std::make_pair(std::int64_t{1000}, std::int64_t{1000}));
}

TEST_F(HttpDownloadTest, WithoutResumeAStalePartialFileIsWrittenOver) {
  auto whole = bytes(1000);
  server.on("GET", "/file").contentType("application/octet-stream").body(whole);
  // The same setup as for a resume, with only the flag turned off. Appending here would give 1005
  // bytes that begin with "stale".
  ASSERT_TRUE(writeFileAtomically(partial, "stale"));
  fetch("/file", false);
  EXPECT_FALSE(server.lastRequest().hasHeader("Range"));
  EXPECT_EQ(readFile(target), whole);
}

TEST_F(HttpDownloadTest, AServerThatIgnoresTheRangeStartsTheFileAgain) {
  auto whole = bytes(1000);
  server.on("GET", "/file").contentType("application/octet-stream").body(whole).ignoreRanges();
  // The five bytes of "stale" give the offset in "bytes=5-". The server answers 200 with the whole
  // body, so the status, not the range asked for, has to decide between appending and starting
  // over; appending would end at 1005.
  ASSERT_TRUE(writeFileAtomically(partial, "stale"));
  auto result = fetch("/file", true);
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=5-");
  EXPECT_EQ(result.response->statusCode, 200);
  EXPECT_EQ(readFile(target), whole);
  EXPECT_EQ(result.progress.back().first, 1000);
}

TEST_F(HttpDownloadTest, AnErrorStatusKeepsItsBodyInMemoryAndLeavesThePartialFile) {
  // The error text must not be appended to these bytes, or a later resume would continue a damaged
  // file.
  ASSERT_TRUE(writeFileAtomically(partial, "kept"));
  server.on("GET", "/file").status(404).body("{\"missing\":true}");
  auto result = fetch("/file", true);
  EXPECT_EQ(result.response->statusCode, 404);
  EXPECT_EQ(result.response->body, "{\"missing\":true}");
  EXPECT_TRUE(result.progress.empty());
  EXPECT_FALSE(fs::exists(target));
  EXPECT_EQ(readFile(partial), "kept");
}

TEST_F(HttpDownloadTest, ATargetThatCannotBeWrittenFails) {
  server.on("GET", "/file").body("data");
  // The parent folder is missing, so the file cannot be opened for writing. The failure comes back
  // as an error with status 0, not with the status the server sent.
  target = FileLocations::documentsDirectory() / "no-such-folder" / "file.bin";
  auto result = fetch("/file", false);
  ASSERT_TRUE(result.response->error);
  EXPECT_EQ(result.response->error->code, NSURLErrorCannotWriteToFile);
  EXPECT_EQ(result.response->statusCode, 0);
}

TEST_F(HttpDownloadTest, ACancelledDownloadNeverCallsBackAndKeepsWhatArrived) {
  auto whole = bytes(1000);
  server.on("GET", "/file").contentType("application/octet-stream").body(whole).holdAfter(300);
  Result result;
  auto id = start("/file", false, result);
  // The server stops after 300 bytes, so this waits for a fixed point at which 700 are still
  // outstanding.
  ASSERT_TRUE(
      loop().runUntil([&] { return !result.progress.empty() && result.progress.back().first == 300; }));
  // Cancelling comes before the release; the other way round the remaining 700 bytes could arrive
  // and complete the transfer.
  HttpClient::shared().cancel(id);
  server.release();
  // The condition is never true, so the loop runs for the full 200 ms and a late callback gets its
  // chance to show up.
  loop().runUntil([] { return false; }, 200ms);
  EXPECT_FALSE(result.response);
  EXPECT_EQ(result.progress.back().first, 300);
  EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
  EXPECT_EQ(readFile(partial), whole.substr(0, 300));

  // A resume picks up from there.
  server.on("GET", "/file").contentType("application/octet-stream").body(whole);
  // The 300 bytes kept by the cancelled transfer and the 700 sent now make up the 1000.
  fetch("/file", true);
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=300-");
  EXPECT_EQ(readFile(target), whole);
}

TEST_F(HttpDownloadTest, TheTimeOutBoundsAStallNotTheWholeTransfer) {
  // Two pauses of half the time-out make a transfer longer than it; the margins leave room for
  // curl's once-a-second speed samples and a loaded machine.
  auto whole = bytes(1000);
  server.on("GET", "/slow").contentType("application/octet-stream").body(whole).delay(1500ms).holdAfter(300);
  Result slow;
  start("/slow", false, slow, 3s);
  ASSERT_TRUE(loop().runUntil([&] { return !slow.progress.empty(); }));
  // Keeps the rest held for another 1.5 s after the first 300 bytes. With the 1.5 s before them
  // the transfer takes about 3 s, yet no single gap comes near the 3 s limit.
  loop().runUntil([] { return false; }, 1500ms);
  server.release();
  ASSERT_TRUE(loop().runUntil([&] { return slow.response.has_value(); }));
  EXPECT_FALSE(slow.response->error);
  EXPECT_EQ(slow.response->statusCode, 200);
  EXPECT_EQ(readFile(target), whole);

  // Nothing at all for longer than the time-out still fails.
  server.on("GET", "/silent").body("late").delay(6s);
  Result silent;
  start("/silent", false, silent, 1s);
  // The server would answer after 6 s and this wait ends after 5 s, so a response seen here can
  // only come from the 1 s time-out.
  ASSERT_TRUE(loop().runUntil([&] { return silent.response.has_value(); }, 5s));
  ASSERT_TRUE(silent.response->error);
  EXPECT_EQ(silent.response->error->code, NSURLErrorTimedOut);
}

// The operation over the client: pause, resume, cancel and the outcome.
class HttpDownloadOperationTest : public HttpDownloadTest {
 protected:
  // Builds the operation without starting it. Its blocks write to the fixture's received and
  // outcome, so a test follows it by waiting on those two.
  std::shared_ptr<HttpDownloadOperation> make(const std::string& path, bool resume = false) {
    HttpRequest request;
    request.url = server.url(path);
    auto operation = std::make_shared<HttpDownloadOperation>(request, target, resume);
    operation->setProgressBlock(
        [this](HttpDownloadOperation&, std::int64_t received, std::int64_t) { this->received = received; });
    operation->setCompletionBlocks([this](HttpDownloadOperation&) { outcome = "success"; },
                                   [this](HttpDownloadOperation&, const NSError& error) {
                                     outcome = "failure " + std::to_string(error.code);
                                   });
    return operation;
  }

  std::int64_t received = 0;
  // Empty as long as neither completion block has run, which is what the waits and the cancel test
  // rely on.
  std::string outcome;
};

TEST_F(HttpDownloadOperationTest, APausedDownloadResumesWhereItStopped) {
  auto whole = bytes(1000);
  server.on("GET", "/file").contentType("application/octet-stream").body(whole).holdAfter(500);
  auto operation = make("/file");
  operation->start();
  ASSERT_TRUE(loop().runUntil([&] { return received == 500; }));
  operation->pause();
  EXPECT_TRUE(operation->isPaused());
  server.on("GET", "/file").contentType("application/octet-stream").body(whole);
  server.release();
  // The server has its unheld reply set by now, so the second request can finish. The operation
  // was made with resume off, yet resuming after a pause continues from its own 500 bytes.
  operation->resume();
  ASSERT_TRUE(loop().runUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "success");
  EXPECT_TRUE(operation->isFinished());
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=500-");
  EXPECT_EQ(readFile(target), whole);
}

TEST_F(HttpDownloadOperationTest, PausedBeforeItStartsItSendsOnlyOnResume) {
  server.on("GET", "/file").body("data");
  // A fresh download does not continue a stale partial file, paused or not.
  ASSERT_TRUE(writeFileAtomically(partial, "stale"));
  auto operation = make("/file");
  operation->pause();
  operation->start();
  EXPECT_TRUE(operation->isStarted());
  // Starting while paused marks the operation as started but hands nothing to the client.
  EXPECT_EQ(HttpClient::shared().pendingCount(), 0u);
  operation->resume();
  ASSERT_TRUE(loop().runUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "success");
  EXPECT_FALSE(server.lastRequest().hasHeader("Range"));
  EXPECT_EQ(readFile(target), "data");
}

TEST_F(HttpDownloadOperationTest, AnErrorStatusOrATransportErrorFails) {
  server.on("GET", "/missing").status(404);
  auto missing = make("/missing");
  missing->start();
  ASSERT_TRUE(loop().runUntil([&] { return !outcome.empty(); }));
  // For the client a 404 is an ordinary response; the operation is what turns it into an error.
  EXPECT_EQ(outcome, "failure " + std::to_string(NSURLErrorBadServerResponse));
  EXPECT_FALSE(fs::exists(target));

  // Without this the next wait would end at once on the outcome of the first operation.
  outcome.clear();
  HttpRequest request;
  request.url = testkit::FakeServer::refusedURL() + "/file";
  // Built by hand because make() puts the fake server's address in front of the path, and this
  // case needs one that refuses the connection.
  auto refused = std::make_shared<HttpDownloadOperation>(request, target, false);
  refused->setCompletionBlocks({}, [&](HttpDownloadOperation&, const NSError& error) {
    outcome = "failure " + std::to_string(error.code);
  });
  refused->start();
  ASSERT_TRUE(loop().runUntil([&] { return !outcome.empty(); }));
  EXPECT_EQ(outcome, "failure " + std::to_string(NSURLErrorCannotConnectToHost));
}

TEST_F(HttpDownloadOperationTest, ACancelledOperationReportsNothing) {
  server.on("GET", "/file").body(bytes(1000)).holdAfter(100);
  auto operation = make("/file");
  operation->start();
  ASSERT_TRUE(loop().runUntil([&] { return received == 100; }));
  operation->cancel();
  server.release();
  // Resuming after a cancel must not bring the transfer back, even though the server is free to
  // send the rest.
  operation->resume();
  loop().runUntil([] { return false; }, 200ms);
  EXPECT_TRUE(operation->isCancelled());
  EXPECT_TRUE(outcome.empty());
  EXPECT_EQ(received, 100);
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
}  // namespace zelvo::platform
