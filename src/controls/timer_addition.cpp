/*
 * Reschedules a timer without invalidating it: a pause sets a fire date out of reach, a resume one
 * counted on the monotonic clock.
 */
#include "src/controls/timer_addition.h"

#include "platform/foundation/clock.h"

namespace zelvo {

void pauseTimer(platform::Timer& timer) { timer.setFireDate(platform::kDistantFuture); }

void resumeTimer(platform::Timer& timer) { timer.setFireDate(platform::clock().monotonicNow()); }

void resumeTimerAfterTimeInterval(platform::Timer& timer, double interval) {
  timer.setFireDate(platform::clock().monotonicNow() + platform::seconds(interval));
}

}  // namespace zelvo
