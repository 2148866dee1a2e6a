/*
 * Exercises named ten-second locks against a clock the tests move by hand, so nothing here sleeps.
 * The locks are shared static state rather than an object: a name is locked, time is advanced or
 * set, and the same name is asked about again. Lapse, renewal, early release, a clock set back and
 * a process restart are covered.
 */
#include "src/core/model/timeout_lock.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class TimeoutLockTest : public testkit::AppTest {};

TEST_F(TimeoutLockTest, LockLapsesAfterTenSeconds) {
  EXPECT_FALSE(TimeoutLock::isLocked("mobile_talk_content"));
  TimeoutLock::lock("mobile_talk_content");
  EXPECT_TRUE(TimeoutLock::isLocked("mobile_talk_content"));
  EXPECT_FALSE(TimeoutLock::isLocked("12345"));
  // 9.9 s and then 0.1 s land exactly on the ten-second mark, where the name already counts as
  // free.
  clock().advance(platform::seconds(9.9));
  EXPECT_TRUE(TimeoutLock::isLocked("mobile_talk_content"));
  clock().advance(platform::seconds(0.1));
  EXPECT_FALSE(TimeoutLock::isLocked("mobile_talk_content"));
}

TEST_F(TimeoutLockTest, LockingALapsedNameAgainHoldsItTenSecondsMore) {
  TimeoutLock::lock("2chapter");
  clock().advance(platform::seconds(15));
  TimeoutLock::lock("2chapter");
  // Measured from the second lock: 15 + 9.9 = 24.9 s after the first one, yet still held.
  clock().advance(platform::seconds(9.9));
  EXPECT_TRUE(TimeoutLock::isLocked("2chapter"));
  clock().advance(platform::seconds(0.1));
  EXPECT_FALSE(TimeoutLock::isLocked("2chapter"));
}

TEST_F(TimeoutLockTest, UnlockReleasesAtOnce) {
  TimeoutLock::unlock("never-locked");
  TimeoutLock::lock("a");
  TimeoutLock::lock("b");
  TimeoutLock::unlock("a");
  EXPECT_FALSE(TimeoutLock::isLocked("a"));
  EXPECT_TRUE(TimeoutLock::isLocked("b"));
}

TEST_F(TimeoutLockTest, ClockSetBackKeepsTheNameLockedUntilTenSecondsAfterLocking) {
  const double lockedAt = clock().wallNowSeconds();
  TimeoutLock::lock("q1");
  // Elapsed time is now -3600 s, which must still read as locked.
  clock().setWallSeconds(lockedAt - 3600);
  EXPECT_TRUE(TimeoutLock::isLocked("q1"));
  clock().setWallSeconds(lockedAt + 9.5);
  EXPECT_TRUE(TimeoutLock::isLocked("q1"));
  clock().setWallSeconds(lockedAt + 10);
  EXPECT_FALSE(TimeoutLock::isLocked("q1"));
}

TEST_F(TimeoutLockTest, ANewProcessStartsWithNoLocks) {
  TimeoutLock::lock("q1");
  restartProcess();
  EXPECT_FALSE(TimeoutLock::isLocked("q1"));
}

}  // namespace
}  // namespace zelvo
