#pragma once

#include "platform/foundation/run_loop.h"

namespace zelvo {

// Pausing and resuming a repeating timer by moving its fire date. Each does nothing on a timer
// that is no longer valid.

// Holds the timer until it is resumed.
void pauseTimer(platform::Timer& timer);
// Fires it on the loop's next turn.
void resumeTimer(platform::Timer& timer);
// Fires it the interval (seconds) from now, then every period from there.
void resumeTimerAfterTimeInterval(platform::Timer& timer, double interval);

}  // namespace zelvo
