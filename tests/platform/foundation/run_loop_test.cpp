/*
 * Drives the main run loop through delayed blocks, timers, posts from other threads, watched
 * descriptors and modes. Most tests use a manual clock: advance() moves it and runs what falls due
 * on the way, runPending() runs what is already due, and runUntil() waits in real time for a
 * condition without moving that clock. The last test runs on the system clock instead and does its
 * own resetting of shared instances.
 */
#include "platform/foundation/run_loop.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/shared_instance.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class RunLoopTest : public testkit::AppTest {};

TEST_F(RunLoopTest, DelayedBlocksRunInDueOrderWhenTimeIsAdvanced) {
  std::vector<std::string> ran;
  loop().dispatchAfter(2.0, [&] { ran.push_back("2s"); });
  loop().dispatchAfter(0.65, [&] { ran.push_back("0.65s-a"); });
  loop().dispatchAfter(0.65, [&] { ran.push_back("0.65s-b"); });
  loop().dispatchAsync([&] { ran.push_back("async"); });

  // This stops 1 ms short of 0.65 s, so only the async block runs. The next step reaches 0.65 s,
  // where two blocks with the same due time run in the order they were added, and 1.35 s more
  // makes 2.0 s.
  loop().advance(0.649);
  EXPECT_EQ(ran, (std::vector<std::string>{"async"}));
  loop().advance(0.001);
  EXPECT_EQ(ran, (std::vector<std::string>{"async", "0.65s-a", "0.65s-b"}));
  loop().advance(1.35);
  EXPECT_EQ(ran.back(), "2s");
}

TEST_F(RunLoopTest, BlocksSeeTheClockAtTheirOwnDueTime) {
  double seenAt = 0;
  auto start = clock().wallNowSeconds();
  loop().dispatchAfter(1.5, [&] {
    seenAt = clock().wallNowSeconds() - start;
    loop().dispatchAfter(1.0, [&] { seenAt = clock().wallNowSeconds() - start; });
  });
  // The clock has to stop at 1.5 s for the outer block rather than jump to 2.0 s. The inner block
  // is therefore due at 1.5 + 1.0 = 2.5 s, beyond this step, and runs only after another 0.5 s.
  loop().advance(2.0);
  EXPECT_DOUBLE_EQ(seenAt, 1.5);
  loop().advance(0.5);
  EXPECT_DOUBLE_EQ(seenAt, 2.5);
}

TEST_F(RunLoopTest, RepeatingTimerFiresEveryIntervalUntilCancelled) {
  int fired = 0;
  auto timer = loop().scheduleTimer(seconds(1), true, [&] { ++fired; });
  loop().advance(0.999);
  EXPECT_EQ(fired, 0);
  // 0.999 + 3.001 s makes 4 s, so the ticks at 1, 2, 3 and 4 s all run within this one call, the
  // one due exactly at its end included.
  loop().advance(3.001);
  EXPECT_EQ(fired, 4);
  timer->cancel();
  EXPECT_FALSE(timer->isValid());
  loop().advance(10.0);
  EXPECT_EQ(fired, 4);
}

TEST_F(RunLoopTest, CancelledTimerNeverFires) {
  bool fired = false;
  auto timer = loop().scheduleTimer(seconds(1), false, [&] { fired = true; });
  timer->cancel();
  loop().advance(5.0);
  EXPECT_FALSE(fired);
  // A cancelled timer must not linger in the loop's count either.
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(RunLoopTest, OneShotTimerIsInvalidAfterItFires) {
  auto timer = loop().scheduleTimer(seconds(1), false, [] {});
  EXPECT_TRUE(timer->isValid());
  loop().advance(1.0);
  EXPECT_FALSE(timer->isValid());
}

TEST_F(RunLoopTest, TimerCancelledByAnEarlierBlockAtTheSameTimeDoesNotRun) {
  bool second = false;
  // Declared ahead of the block that cancels it, which captures it by reference and runs only
  // after it has been assigned.
  std::shared_ptr<Timer> later;
  loop().dispatchAfter(1.0, [&] { later->cancel(); });
  later = loop().scheduleTimer(seconds(1), false, [&] { second = true; });
  // Both are due at 1 s and the cancelling block was added first. The loop has to notice the
  // cancellation even though the timer is already due in the same step.
  loop().advance(1.0);
  EXPECT_FALSE(second);
}

TEST_F(RunLoopTest, PostsFromOtherThreadsRunOnTheLoopThread) {
  std::thread::id ranOn;
  // Plain variables are enough here, because the posted block and the condition that reads `done`
  // both run on this thread.
  bool done = false;
  // The loop is made here, on the test's thread; the worker only posts to it.
  auto& main = loop();
  std::thread worker([&] {
    main.post([&] {
      ranOn = std::this_thread::get_id();
      done = true;
    });
  });
  EXPECT_TRUE(loop().runUntil([&] { return done; }, std::chrono::seconds(5)));
  worker.join();
  EXPECT_EQ(ranOn, std::this_thread::get_id());
}

// Each post lands either while the loop waits or while it runs; one that failed to wake a waiting
// loop would leave it asleep for the whole time-out, and the rounds would outlast the test's limit.
TEST_F(RunLoopTest, PostsAnsweringTheLoopAlwaysWakeIt) {
  constexpr int kRounds = 1000;
  // Atomic because the worker reads it while the loop's thread counts it up.
  std::atomic<int> ran = 0;
  auto& main = loop();
  std::thread worker([&] {
    // Round i is posted only once the i blocks before it have run, so there is never more than one
    // post outstanding and no other post can wake the loop in its place.
    for (int i = 0; i < kRounds; ++i) {
      while (ran.load() != i) std::this_thread::yield();
      // Every other post comes once the loop has had time to fall asleep.
      if (i % 2) std::this_thread::sleep_for(std::chrono::microseconds(50));
      main.post([&] { ++ran; });
    }
  });
  for (int i = 1; i <= kRounds; ++i) {
    ASSERT_TRUE(loop().runUntil([&] { return ran.load() >= i; })) << i;
  }
  worker.join();
}

TEST_F(RunLoopTest, RunUntilDoesNotMoveTheManualClock) {
  bool fired = false;
  loop().dispatchAfter(0.001, [&] { fired = true; });
  // 20 ms of real time pass, well over the 1 ms delay, but timers follow the manual clock, which
  // stands still.
  EXPECT_FALSE(loop().runUntil([&] { return fired; }, std::chrono::milliseconds(20)));
}

TEST_F(RunLoopTest, WatchedFdWakesTheLoop) {
  int fd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  int events = 0;
  auto id = loop().watchFd(fd, POLLIN, [&](short) {
    std::uint64_t value;
    // Reading sets the eventfd's counter back to zero; left unread, the descriptor would stay
    // readable.
    [[maybe_unused]] auto n = read(fd, &value, sizeof value);
    ++events;
  });
  std::thread writer([fd] {
    std::uint64_t one = 1;
    [[maybe_unused]] auto n = write(fd, &one, sizeof one);
  });
  EXPECT_TRUE(loop().runUntil([&] { return events == 1; }, std::chrono::seconds(5)));
  writer.join();
  // The watch ends before the descriptor is closed, since the system may hand the same number to
  // another file.
  loop().unwatchFd(id);
  close(fd);
}

TEST_F(RunLoopTest, AWatchAsksForTheEventsLastSetOnIt) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  int writable = 0;
  // The write end is writable at once but never readable.
  auto id = loop().watchFd(fds[1], POLLIN, [&](short revents) { writable += (revents & POLLOUT) != 0; });
  // An empty pipe has room, so POLLOUT would come within these 20 ms if it had been asked for.
  EXPECT_FALSE(loop().runUntil([&] { return writable > 0; }, std::chrono::milliseconds(20)));
  loop().setWatchedEvents(id, POLLIN | POLLOUT);
  EXPECT_TRUE(loop().runUntil([&] { return writable > 0; }, std::chrono::seconds(5)));
  loop().unwatchFd(id);
  close(fds[0]);
  close(fds[1]);
}

TEST_F(RunLoopTest, RepeatingTimerThatFellBehindFiresOnceAndKeepsItsSchedule) {
  int fired = 0;
  auto timer = loop().scheduleTimer(seconds(1), true, [&] { ++fired; });
  clock().advance(seconds(3.5));  // time passes without the loop running
  loop().runPending();
  // The ticks of 1, 2 and 3 s were missed and are made up for by a single one. The next comes at
  // 4.0 s on the old schedule, not at 4.5 s: 3.5 + 0.499 is still too early, and 0.001 more
  // reaches it.
  EXPECT_EQ(fired, 1);
  loop().advance(0.499);
  EXPECT_EQ(fired, 1);
  loop().advance(0.001);
  EXPECT_EQ(fired, 2);
  timer->cancel();
}

TEST_F(RunLoopTest, RepeatingTimerPausedInTheFarFutureResumesWhereItIsMovedBack) {
  int fired = 0;
  auto timer = loop().scheduleTimer(seconds(2), true, [&] { ++fired; });
  loop().advance(2.0);
  EXPECT_EQ(fired, 1);
  // Moving the date out of reach pauses the timer without cancelling it, so it stays valid and can
  // be resumed.
  timer->setFireDate(kDistantFuture);
  loop().advance(60.0);
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(timer->isValid());
  // Resumed one period from now, it keeps its interval from there.
  timer->setFireDate(clock().monotonicNow() + seconds(2));
  EXPECT_EQ(timer->fireDate(), clock().monotonicNow() + seconds(2));
  loop().advance(1.999);
  EXPECT_EQ(fired, 1);
  loop().advance(0.001);
  EXPECT_EQ(fired, 2);
  loop().advance(2.0);
  EXPECT_EQ(fired, 3);
  // A date already passed fires on the next turn.
  timer->setFireDate(clock().monotonicNow() - seconds(5));
  loop().runPending();
  EXPECT_EQ(fired, 4);
  timer->cancel();
  timer->setFireDate(clock().monotonicNow());
  // Once cancelled, a timer cannot be revived: the new date is ignored and it keeps reading as the
  // distant future.
  EXPECT_EQ(timer->fireDate(), kDistantFuture);
  loop().advance(10.0);
  EXPECT_EQ(fired, 4);
}

TEST_F(RunLoopTest, RepeatingTimerCanTickFirstAtOnce) {
  int fired = 0;
  auto timer = loop().scheduleRepeatingTimer(Duration{}, seconds(60), [&] { ++fired; });
  // Even with no initial delay, the block does not run inside the scheduling call but waits for
  // the loop's next turn.
  EXPECT_EQ(fired, 0);
  loop().runPending();
  EXPECT_EQ(fired, 1);
  loop().advance(59.999);
  EXPECT_EQ(fired, 1);
  loop().advance(0.001);
  EXPECT_EQ(fired, 2);
}

TEST_F(RunLoopTest, DefaultModeTimersWaitOutTheTrackingMode) {
  std::vector<std::string> ran;
  auto plain = loop().scheduleTimer(seconds(1), true, [&] { ran.push_back("default"); }, RunLoopDefaultMode);
  auto tracking = loop().scheduleTimer(seconds(1), true, [&] { ran.push_back("tracking"); }, RunLoopTrackingMode);
  // With no mode given, a timer runs in both modes; `added` gets the same by joining a second one.
  auto common = loop().scheduleTimer(seconds(1), true, [&] { ran.push_back("common"); });
  auto added = loop().scheduleTimer(seconds(1), true, [&] { ran.push_back("added"); }, RunLoopDefaultMode);
  added->addToModes(RunLoopTrackingMode);
  loop().advance(1.0);
  EXPECT_EQ(ran, (std::vector<std::string>{"default", "common", "added"}));

  ran.clear();
  loop().beginTracking();
  loop().beginTracking();  // trackers may overlap
  EXPECT_EQ(loop().currentMode(), RunLoopTrackingMode);
  // This goes from 1 s to 4 s. The common and added timers tick at 2, 3 and 4 s, three times each,
  // while the tracking timer adds its overdue tick at 1 s and makes four.
  loop().advance(3.0);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "default"), 0);
  // The tracking-mode timer held since 1 s fires at once, then on its own schedule.
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "tracking"), 4);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "common"), 3);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "added"), 3);
  loop().endTracking();
  // One of the two trackers is still active, so the default timer stays held; the clock now reads
  // 4.5 s.
  loop().advance(0.5);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "default"), 0);

  // Back in the default mode the held timer fires once on the next turn, then keeps its period.
  ran.clear();
  loop().endTracking();
  EXPECT_EQ(loop().currentMode(), RunLoopDefaultMode);
  loop().runPending();
  EXPECT_EQ(ran, (std::vector<std::string>{"default"}));
  // This reaches 5.0 s, a tick of the original whole-second schedule. Had the late tick at 4.5 s
  // started a new period, the next would come only at 5.5 s.
  loop().advance(0.5);
  EXPECT_EQ(std::count(ran.begin(), ran.end(), "default"), 2);
}

TEST(SystemClockRunLoop, StopEndsRun) {
  resetSharedInstances();
  // Real time has to pass here, because nothing could advance a manual clock while run() blocks.
  setClock(nullptr);
  auto& loop = RunLoop::main();
  int ticks = 0;
  auto timer = loop.scheduleTimer(std::chrono::milliseconds(1), true, [&] {
    // Stopping from inside a timer's own block has to end run() before a fourth tick.
    if (++ticks == 3) loop.stop();
  });
  loop.run();
  EXPECT_EQ(ticks, 3);
  // The timer is still repeating and its block refers to locals of this test, so the shared state
  // is reset before they go.
  resetSharedInstances();
}

}  // namespace
}  // namespace zelvo::platform
