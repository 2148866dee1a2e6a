/*
 * Tests the download manager end to end: files come from a fake server, progress is kept in the
 * download table, and results land in the documents folder. A test attaches a recorder to an
 * address, starts the download and serves the event loop, then checks the statuses, the stored
 * row, the file and the requests the server saw. The row and the partial file together decide
 * whether a start reports at once, continues with a Range request or begins afresh. The database
 * has to be registered before the manager is used, which the fixture does.
 */
#include "src/core/net/download_manager.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/http_client.h"
#include "src/core/db/download_db_manager.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/file_manager.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_server.h"

namespace zelvo {
namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
using Statuses = std::vector<std::int32_t>;

// Repeats the alphabet, so bytes joined at a wrong offset are noticed. Byte 500, for instance, is
// 'g', since 500 % 26 is 6.
std::string bytes(std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('a' + i % 26);
  return text;
}

// Keeps the arguments of each callback in its own list and, in events, the order across all of
// them. The second is needed to show that a status comes before a path.
struct Recorder : DownloadDelegate {
  void onDownloadProgress(platform::HttpDownloadOperation&, std::int64_t current,
                          std::int64_t total) override {
    progress.emplace_back(current, total);
    events.push_back("progress");
  }
  void onDownloadChangeStatus(std::int32_t status) override {
    statuses.push_back(status);
    events.push_back("status " + std::to_string(status));
  }
  void onGetDownloadedFilePath(const std::string& path) override {
    paths.push_back(path);
    events.push_back("path");
  }

  // Paused and cancelled do not count as ended, so waiting on such a download would time out.
  bool ended() const {
    return std::any_of(statuses.begin(), statuses.end(), [](auto status) {
      return status == DownloadStatusFinished || status == DownloadStatusFailed;
    });
  }

  std::vector<std::pair<std::int64_t, std::int64_t>> progress;
  Statuses statuses;
  std::vector<std::string> paths;
  std::vector<std::string> events;
};

class DownloadManagerTest : public testkit::AppTest {
 protected:
  DownloadManagerTest() { launch(); }

  // Separate from the constructor because a test that restarts the process has to register the
  // database again.
  static void launch() { ZelvoDB::registerDB({"DownloadDBManager", nullptr}); }
  static DownloadManager& manager() { return DownloadManager::sharedManager(); }
  static fs::path stored(const std::string& name) {
    return platform::FileLocations::documentsDirectory() / name;
  }

  // The caller must hold on to the returned recorder: the manager does not keep its listeners
  // alive.
  std::shared_ptr<Recorder> listen(const std::string& url) {
    auto recorder = std::make_shared<Recorder>();
    manager().addDelegate(recorder, url);
    return recorder;
  }

  // Scripts a file at the path and gives its address.
  std::string serve(const std::string& path, const std::string& body) {
    server.on("GET", path).contentType("application/octet-stream").body(body);
    return server.url(path);
  }

  void waitUntilEnded(const Recorder& recorder) {
    EXPECT_TRUE(loop().runUntil([&] { return recorder.ended(); })) << "the download never ended";
  }

  testkit::FakeServer server;
};

TEST_F(DownloadManagerTest, AFreshDownloadReportsItsProgressThenThePathOfTheWholeFile) {
  auto url = serve("/files/report.pdf", bytes(100000));
  auto recorder = listen(url);
  manager().startWithUrl(url);
  // The loop has not run yet, so this status was sent from inside startWithUrl().
  EXPECT_EQ(recorder->statuses, Statuses{DownloadStatusDownloading});
  waitUntilEnded(*recorder);

  EXPECT_EQ(recorder->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusFinished}));
  // In the event texts, 2 stands for downloading and 3 for finished.
  EXPECT_EQ(recorder->events.front(), "status 2");
  EXPECT_EQ(recorder->events[1], "progress");
  // The path is announced last, after the finished status.
  EXPECT_EQ(std::vector(recorder->events.end() - 2, recorder->events.end()),
            (std::vector<std::string>{"status 3", "path"}));
  EXPECT_EQ(recorder->progress.back(), std::make_pair(std::int64_t{100000}, std::int64_t{100000}));
  EXPECT_EQ(recorder->paths, std::vector<std::string>{stored("report.pdf").string()});
  EXPECT_EQ(platform::readFile(stored("report.pdf")), bytes(100000));
  EXPECT_FALSE(server.lastRequest().hasHeader("Range"));

  EXPECT_EQ(DownloadDBManager::isUrlStored(url), "report.pdf");
  EXPECT_EQ(DownloadDBManager::getCurrentDownloadedBytesByUrl(url), 100000);
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl(url), 100000);
  EXPECT_EQ(manager().operationCount(), 0u);
}

TEST_F(DownloadManagerTest, APausedDownloadStartedAfterARestartContinuesWithARangeRequest) {
  auto whole = bytes(1000);
  auto url = server.url("/files/big.bin");
  // The server sends 500 of the 1000 bytes and then holds the rest, which fixes the point of the
  // pause exactly.
  server.on("GET", "/files/big.bin").contentType("application/octet-stream").body(whole).holdAfter(500);
  auto before = listen(url);
  manager().startWithUrl(url);
  ASSERT_TRUE(
      loop().runUntil([&] { return !before->progress.empty() && before->progress.back().first == 500; }));
  manager().pauseWithUrl(url);
  EXPECT_EQ(before->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusPaused}));
  // Pausing leaves the count and the total in the table, and the next start depends on them.
  EXPECT_EQ(DownloadDBManager::getCurrentDownloadedBytesByUrl(url), 500);
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl(url), 1000);

  restartProcess();
  // Lets go of the first reply, which is still held; the script set below then serves the file
  // without a hold.
  server.release();
  launch();
  serve("/files/big.bin", whole);
  auto after = listen(url);
  manager().startWithUrl(url, "big.bin");
  waitUntilEnded(*after);

  // The offset is the 500 bytes kept from before the restart.
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=500-");
  EXPECT_EQ(after->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusFinished}));
  // Progress counts from the start of the file: 500 kept plus 500 received gives 1000, not 500.
  EXPECT_EQ(after->progress.front().first, 1000);
  EXPECT_EQ(platform::readFile(stored("big.bin")), whole);
  // The partial file is gone once the whole one is in place.
  EXPECT_FALSE(fs::exists(platform::partialDownloadPath(stored("big.bin"))));
  EXPECT_EQ(DownloadDBManager::isUrlStoredWithUnfinished(url), std::nullopt);
}

TEST_F(DownloadManagerTest, AFinishedDownloadIsReportedAtOnceAndFetchedAgainOnlyWhenItsFileIsGone) {
  auto url = serve("/files/done.txt", "fresh copy");
  // 4 of 4 bytes marks the row as finished, matching the four bytes of "kept".
  ASSERT_TRUE(DownloadDBManager::addUrl(url, 4, 4, "done.txt"));
  ASSERT_TRUE(platform::writeFileAtomically(stored("done.txt"), "kept"));
  auto recorder = listen(url);
  manager().startWithUrl(url);
  // Both events arrive before startWithUrl() returns, and no request is made.
  EXPECT_EQ(recorder->events, (std::vector<std::string>{"status 3", "path"}));
  EXPECT_EQ(recorder->paths, std::vector<std::string>{stored("done.txt").string()});
  EXPECT_EQ(server.requestCount(), 0u);

  // The row still says finished, but without the file it is not believed and the download runs
  // again.
  fs::remove(stored("done.txt"));
  // Needed because the earlier finished status would make waitUntilEnded() return at once.
  recorder->statuses.clear();
  manager().startWithUrl(url);
  waitUntilEnded(*recorder);
  EXPECT_EQ(recorder->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusFinished}));
  EXPECT_EQ(server.requestCount(), 1u);
  EXPECT_EQ(platform::readFile(stored("done.txt")), "fresh copy");
}

TEST_F(DownloadManagerTest, TheFiftyFirstDownloadWaitsForAFreeSlot) {
  std::vector<std::shared_ptr<Recorder>> recorders;
  // Runs 0 to 50, which is 51 downloads, one more than may run together. The loop is not served
  // meanwhile, so none can finish and free a slot early.
  for (int i = 0; i <= 50; ++i) {
    auto url = serve("/files/" + std::to_string(i), "file " + std::to_string(i));
    recorders.push_back(listen(url));
    manager().startWithUrl(url);
  }
  for (int i = 0; i < 50; ++i) EXPECT_EQ(recorders[i]->statuses, Statuses{DownloadStatusDownloading}) << i;
  EXPECT_EQ(recorders[50]->statuses, Statuses{DownloadStatusWaiting});
  EXPECT_EQ(platform::HttpClient::shared().pendingCount(), 50u);
  // The manager counts the waiting download too, while the HTTP client above has just the 50
  // running ones.
  EXPECT_EQ(manager().operationCount(), 51u);

  ASSERT_TRUE(loop().runUntil(
      [&] {
        return std::all_of(recorders.begin(), recorders.end(),
                           [](auto& recorder) { return recorder->ended(); });
      },
      30s));
  // The last download goes from waiting straight to finished; no downloading status is sent when
  // its slot comes free.
  EXPECT_EQ(recorders[50]->statuses, (Statuses{DownloadStatusWaiting, DownloadStatusFinished}));
  EXPECT_EQ(platform::readFile(stored("50")), "file 50");
  EXPECT_EQ(manager().operationCount(), 0u);
}

TEST_F(DownloadManagerTest, AFailedDownloadLeavesNoRowSoTheNextStartBeginsFromNothing) {
  auto whole = bytes(1000);
  auto url = server.url("/files/gone.bin");
  server.on("GET", "/files/gone.bin").status(404).body("missing");
  // The total comes before the current count. Together with the partial file below, this imitates
  // a download that stopped halfway.
  ASSERT_TRUE(DownloadDBManager::addUrl(url, 1000, 500, "gone.bin"));
  ASSERT_TRUE(
      platform::writeFileAtomically(platform::partialDownloadPath(stored("gone.bin")), whole.substr(0, 500)));
  auto recorder = listen(url);
  manager().startWithUrl(url);
  waitUntilEnded(*recorder);

  // Shows that the failing request really was a continuation, so the cleanup checked below had
  // something to remove.
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=500-");
  EXPECT_EQ(recorder->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusFailed}));
  EXPECT_EQ(DownloadDBManager::isUrlStored(url), std::nullopt);
  EXPECT_EQ(DownloadDBManager::getTotalBytesByUrl(url), 0);
  // A failure drops the partial bytes along with the row. If either stayed, the next start could
  // continue from data that no longer matches.
  EXPECT_FALSE(fs::exists(platform::partialDownloadPath(stored("gone.bin"))));
  EXPECT_FALSE(fs::exists(stored("gone.bin")));

  serve("/files/gone.bin", whole);
  recorder->statuses.clear();
  manager().startWithUrl(url);
  waitUntilEnded(*recorder);
  EXPECT_FALSE(server.lastRequest().hasHeader("Range"));
  EXPECT_EQ(platform::readFile(stored("gone.bin")), whole);
}

TEST_F(DownloadManagerTest, AHostileFileNameStaysInsideTheDocumentsFolder) {
  struct Case {
    const char* name;  // nullptr: the address's own last component
    const char* path;
    const char* kept;
  };
  // Just the last component of a name is kept, so "a/../../climb.bin" becomes "climb.bin". In the
  // address, %2F is decoded before the name is cut, otherwise the encoded dots and slashes would
  // end up in the file name.
  for (auto [name, path, kept] : {Case{"../../escape.bin", "/files/one", "escape.bin"},
                                  Case{"a/../../climb.bin", "/files/two", "climb.bin"},
                                  Case{"/tmp/absolute.bin", "/files/three", "absolute.bin"},
                                  Case{nullptr, "/files/..%2F..%2Fencoded.bin", "encoded.bin"}}) {
    auto url = serve(path, "inside");
    auto recorder = listen(url);
    name ? manager().startWithUrl(url, name) : manager().startWithUrl(url);
    waitUntilEnded(*recorder);
    EXPECT_EQ(recorder->paths, std::vector<std::string>{stored(kept).string()}) << path;
    EXPECT_EQ(platform::readFile(stored(kept)), "inside") << path;
    EXPECT_EQ(DownloadDBManager::isUrlStored(url), kept) << path;
  }
  EXPECT_FALSE(fs::exists(home() / "escape.bin"));
  EXPECT_FALSE(fs::exists(home() / "climb.bin"));
  EXPECT_FALSE(fs::exists("/tmp/absolute.bin"));

  // Names with nothing usable left fail before any request.
  server.clearRequests();
  // "folder/" is listed because nothing follows its slash, leaving an empty name. Each of these
  // fails inside startWithUrl(), before the loop runs.
  for (auto name : {"..", ".", "", "folder/"}) {
    auto url = serve("/files/unusable", "x");
    auto recorder = listen(url);
    manager().startWithUrl(url, name);
    EXPECT_EQ(recorder->statuses, Statuses{DownloadStatusFailed}) << name;
    manager().removeAllDelegatesForUrl(url);
  }
  // The root address has no last component to take a name from.
  auto bare = server.url("/");
  auto recorder = listen(bare);
  manager().startWithUrl(bare);
  EXPECT_EQ(recorder->statuses, Statuses{DownloadStatusFailed});
  EXPECT_EQ(manager().operationCount(), 0u);
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(DownloadManagerTest, ListenersAreToldOnceInOrderAndAFreedOneIsSkipped) {
  auto url = serve("/files/done.txt", "");
  // A finished row with its file makes each start below report at once, so the listener rules can
  // be checked without a transfer.
  ASSERT_TRUE(DownloadDBManager::addUrl(url, 4, 4, "done.txt"));
  ASSERT_TRUE(platform::writeFileAtomically(stored("done.txt"), "done"));
  auto first = std::make_shared<Recorder>();
  auto freed = std::make_shared<Recorder>();
  auto last = std::make_shared<Recorder>();
  manager().addDelegate(first, url);
  manager().addDelegate(freed, url);
  // Adding the same listener again has no effect: it appears once, in its first position.
  manager().addDelegate(first, url);
  manager().addDelegate(last, url);
  // The manager's entry does not keep this recorder alive, and the walk passes over it.
  freed.reset();

  std::vector<DownloadDelegate*> order;
  manager().accessCurrentDelegate([&](DownloadDelegate& delegate) { order.push_back(&delegate); }, url);
  EXPECT_EQ(order, (std::vector<DownloadDelegate*>{first.get(), last.get()}));
  manager().accessCurrentDelegate(nullptr, url);

  manager().startWithUrl(url);
  EXPECT_EQ(first->events, (std::vector<std::string>{"status 3", "path"}));
  EXPECT_EQ(last->events, (std::vector<std::string>{"status 3", "path"}));

  manager().removeDelegate(first, url);
  manager().startWithUrl(url);
  EXPECT_EQ(first->events.size(), 2u);
  // Two events from each of two starts make four; first stayed at two because it was removed in
  // between.
  EXPECT_EQ(last->events.size(), 4u);

  manager().removeAllDelegatesForUrl(url);
  manager().startWithUrl(url);
  EXPECT_EQ(last->events.size(), 4u);
}

TEST_F(DownloadManagerTest, PauseResumeAndCancelActOnAQueuedDownloadOnly) {
  auto whole = bytes(1000);
  auto url = server.url("/files/held.bin");
  auto recorder = listen(url);
  // With nothing queued for the address, these three calls do nothing and send no status.
  manager().pauseWithUrl(url);
  manager().resumeWithUrl(url);
  manager().cancelWithUrl(url);
  EXPECT_TRUE(recorder->statuses.empty());

  // Serves the loop until the latest progress report equals the given count, which is reached when
  // the server starts holding.
  auto receivedAt = [&](std::int64_t bytes) {
    return loop().runUntil(
        [&] { return !recorder->progress.empty() && recorder->progress.back().first == bytes; });
  };
  server.on("GET", "/files/held.bin").contentType("application/octet-stream").body(whole).holdAfter(200);
  manager().startWithUrl(url);
  // A second start of an address in the queue adds no second transfer to the same file.
  manager().startWithUrl(url);
  ASSERT_TRUE(receivedAt(200));
  manager().pauseWithUrl(url);
  // Scripted before resuming, so the second request meets the new hold. The 600 is counted from
  // the start of the file, so it includes the 200 bytes already kept.
  server.on("GET", "/files/held.bin").contentType("application/octet-stream").body(whole).holdAfter(600);
  manager().resumeWithUrl(url);
  ASSERT_TRUE(receivedAt(600));
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=200-");
  // One request for the start and one for the resume; the repeated start added none.
  EXPECT_EQ(server.requestCount(), 2u);

  manager().cancelWithUrl(url);
  server.release();
  // Gives the released reply 200 ms to arrive. Data coming in after the cancel must bring neither
  // another status nor a finished file.
  loop().runUntil([] { return false; }, 200ms);
  EXPECT_EQ(recorder->statuses, (Statuses{DownloadStatusDownloading, DownloadStatusPaused,
                                          DownloadStatusDownloading, DownloadStatusCancelled}));
  EXPECT_EQ(manager().operationCount(), 0u);
  EXPECT_FALSE(fs::exists(stored("held.bin")));
  // What arrived is kept, so a later start goes on from there.
  EXPECT_EQ(DownloadDBManager::isUrlStoredWithUnfinished(url), "held.bin");
  serve("/files/held.bin", whole);
  manager().startWithUrl(url);
  waitUntilEnded(*recorder);
  // The 600 bytes on hand at the cancel are not fetched again.
  EXPECT_EQ(server.lastRequest().header("Range"), "bytes=600-");
  EXPECT_EQ(platform::readFile(stored("held.bin")), whole);
}

}  // namespace
}  // namespace zelvo
