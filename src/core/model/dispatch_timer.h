#pragma once

#include <functional>
#include <memory>

#include "platform/foundation/run_loop.h"

namespace zelvo {

// A repeating timer on a run loop, made suspended. Its schedule is fixed when it is made: the
// first tick falls one interval after creation, the later ones every interval after the first.
// Resumed before the first tick is due, it keeps that schedule; resumed later, it ticks on the
// loop's next turn and every interval from then on (missed ticks are not made up).
// Dropping the last handle stops the timer, as cancelling does. The platform's timers have no
// leeway, so none is set.
class DispatchTimer {
 public:
  DispatchTimer(std::weak_ptr<platform::RunLoop> loop, platform::Duration interval,
                std::function<void()> callback);
  ~DispatchTimer();
  DispatchTimer(const DispatchTimer&) = delete;
  DispatchTimer& operator=(const DispatchTimer&) = delete;

  bool isRunning() const { return state_ == State::Running; }
  bool isCancelled() const { return state_ == State::Cancelled; }

 private:
  friend void resumeDispatchTimer(const std::shared_ptr<DispatchTimer>& timer);
  friend void cancelDispatchTimer(const std::shared_ptr<DispatchTimer>& timer);
  enum class State { Suspended, Running, Cancelled };

  void resume(const std::shared_ptr<DispatchTimer>& self);
  void cancel();
  void firstTick();

  std::weak_ptr<platform::RunLoop> loop_;
  platform::Duration interval_;
  platform::Duration firstDue_;
  std::function<void()> callback_;
  State state_ = State::Suspended;
  std::shared_ptr<platform::Timer> pending_;
};

// A suspended repeating timer that calls the callback on the loop every interval seconds;
// nothing for an interval that is not a positive number, a missing callback, or a loop that is
// not shared-owned.
std::shared_ptr<DispatchTimer> createDispatchTimer(double interval, platform::RunLoop& queue,
                                                   std::function<void()> callback);
// Starts a suspended timer; a missing, running or cancelled one is left as it is.
void resumeDispatchTimer(const std::shared_ptr<DispatchTimer>& timer);
// Stops the timer for good; a missing one is ignored.
void cancelDispatchTimer(const std::shared_ptr<DispatchTimer>& timer);

}  // namespace zelvo
