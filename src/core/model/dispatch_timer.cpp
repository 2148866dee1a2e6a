/*
 * Runs a callback repeatedly on a run loop in two stages: a one-shot timer for the first tick,
 * then a repeating one that firstTick starts. pending_ holds whichever stage is current, so cancel
 * stops either.
 */
#include "src/core/model/dispatch_timer.h"

#include <algorithm>
#include <cmath>

namespace zelvo {

using platform::Duration;

DispatchTimer::DispatchTimer(std::weak_ptr<platform::RunLoop> loop, Duration interval,
                             std::function<void()> callback)
    : loop_(std::move(loop)),
      interval_(interval),
      firstDue_(platform::clock().monotonicNow() + interval),
      callback_(std::move(callback)) {}

DispatchTimer::~DispatchTimer() { cancel(); }

void DispatchTimer::resume(const std::shared_ptr<DispatchTimer>& self) {
  auto loop = loop_.lock();
  if (state_ != State::Suspended || !loop) return;
  state_ = State::Running;
  // With an interval of 5 s, resuming 2 s after creation waits 3 s; resuming after 9 s gives -4,
  // raised to 0.
  auto delay = std::max(Duration{}, firstDue_ - platform::clock().monotonicNow());
  // A strong capture would let the scheduled closure keep the timer alive after its last handle is
  // dropped.
  std::weak_ptr<DispatchTimer> weak = self;
  pending_ = loop->scheduleTimer(delay, false, [weak] {
    if (auto timer = weak.lock()) timer->firstTick();
  });
}

void DispatchTimer::firstTick() {
  auto loop = loop_.lock();
  if (state_ != State::Running || !loop) return;
  // The repeating part starts before the callback runs, so a callback that cancels the timer
  // cancels it too.
  auto callback = callback_;
  pending_ = loop->scheduleTimer(interval_, true, callback);
  callback();
}

void DispatchTimer::cancel() {
  // resume accepts only Suspended, so a cancelled timer can't start again.
  state_ = State::Cancelled;
  if (pending_) pending_->cancel();
  pending_.reset();
}

std::shared_ptr<DispatchTimer> createDispatchTimer(double interval, platform::RunLoop& queue,
                                                   std::function<void()> callback) {
  auto loop = queue.weak_from_this();
  // Written as a negated comparison so that NaN, which fails every comparison, is refused too.
  if (!(interval > 0) || !std::isfinite(interval) || !callback || loop.expired()) return nullptr;
  return std::make_shared<DispatchTimer>(std::move(loop), platform::seconds(interval),
                                         std::move(callback));
}

void resumeDispatchTimer(const std::shared_ptr<DispatchTimer>& timer) {
  if (timer) timer->resume(timer);
}

void cancelDispatchTimer(const std::shared_ptr<DispatchTimer>& timer) {
  if (timer) timer->cancel();
}

}  // namespace zelvo
