/*
 * Tests the repeating timer on a loop whose time moves only through advance(), so tick times can
 * be compared exactly. A timer is created suspended, starts with resumeDispatchTimer and ends by
 * cancelling or by dropping its last reference. Its schedule counts from creation, not from the
 * resume, which two of the tests show from either side.
 */
#include "src/core/model/dispatch_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

class DispatchTimerTest : public testkit::AppTest {
 protected:
  // Seconds since the test began at which the callback ran.
  std::vector<double> ticks;
  // Initialised after the AppTest base is built, so clock() is ready here.
  platform::Duration start = clock().monotonicNow();
  std::function<void()> record() {
    return [this] { ticks.push_back(platform::toSeconds(clock().monotonicNow() - start)); };
  }
};

TEST_F(DispatchTimerTest, TicksEverySecondUntilCancelled) {
  auto timer = createDispatchTimer(1.0, loop(), record());
  ASSERT_NE(timer, nullptr);
  resumeDispatchTimer(timer);
  loop().advance(0.999);
  EXPECT_TRUE(ticks.empty());
  // Together with the 0.999 before, this reaches exactly 4.0 seconds, so the fourth tick is just
  // included.
  loop().advance(3.001);
  EXPECT_EQ(ticks, (std::vector<double>{1, 2, 3, 4}));
  cancelDispatchTimer(timer);
  loop().advance(5.0);
  EXPECT_EQ(ticks.size(), 4u);
  EXPECT_EQ(loop().pendingTimerCount(), 0u);
}

TEST_F(DispatchTimerTest, ACountDownCancelsItselfFromItsCallback) {
  int left = 3;
  // Declared before it is assigned, because the callback captures it by reference and needs the
  // finished timer when it runs.
  std::shared_ptr<DispatchTimer> timer;
  timer = createDispatchTimer(1.0, loop(), [&] {
    if (--left == 0) cancelDispatchTimer(timer);
  });
  resumeDispatchTimer(timer);
  loop().advance(10.0);
  // Ten seconds pass, so a timer that went on after cancelling itself would bring this to -7.
  EXPECT_EQ(left, 0);
  EXPECT_TRUE(timer->isCancelled());
}

TEST_F(DispatchTimerTest, SuspendedCancelledOrDroppedTimersNeverFire) {
  auto suspended = createDispatchTimer(1.0, loop(), record());
  auto cancelled = createDispatchTimer(1.0, loop(), record());
  cancelDispatchTimer(cancelled);
  // Cancelling is final: a later resume does not revive the timer.
  resumeDispatchTimer(cancelled);
  auto dropped = createDispatchTimer(1.0, loop(), record());
  resumeDispatchTimer(dropped);
  // Releasing the last reference stops a running timer, so an owner must hold on to it for as long
  // as it should tick.
  dropped.reset();
  loop().advance(5.0);
  EXPECT_TRUE(ticks.empty());
  EXPECT_FALSE(suspended->isRunning());
  resumeDispatchTimer(nullptr);
  cancelDispatchTimer(nullptr);
}

TEST_F(DispatchTimerTest, KeepsTheScheduleOfItsCreationWhenResumedEarly) {
  auto timer = createDispatchTimer(1.0, loop(), record());
  loop().advance(0.5);
  resumeDispatchTimer(timer);
  resumeDispatchTimer(timer);  // a second resume changes nothing
  loop().advance(2.5);
  // Resumed at 0.5, yet the ticks fall on 1, 2 and 3, not on 1.5 and 2.5.
  EXPECT_EQ(ticks, (std::vector<double>{1, 2, 3}));
}

TEST_F(DispatchTimerTest, ResumedLateTicksAtOnceThenEveryInterval) {
  auto timer = createDispatchTimer(1.0, loop(), record());
  loop().advance(2.5);
  resumeDispatchTimer(timer);
  loop().advance(2.0);
  // The ticks due at 1 and 2 were missed and collapse into one at 2.5. The schedule then runs on
  // from there, not back on whole seconds.
  EXPECT_EQ(ticks, (std::vector<double>{2.5, 3.5, 4.5}));
}

TEST_F(DispatchTimerTest, BadIntervalsOrMissingCallbacksMakeNoTimer) {
  // NaN needs its own check in the timer, as a test such as interval <= 0 is false for it.
  for (double interval : {0.0, -1.0, std::nan(""), std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(createDispatchTimer(interval, loop(), [] {}), nullptr) << interval;
  }
  EXPECT_EQ(createDispatchTimer(1.0, loop(), nullptr), nullptr);
}

}  // namespace
}  // namespace zelvo
