/*
 * Runs blocks, timers and descriptor handlers in turns on one thread. A turn, runPending(), takes
 * posts, descriptor events, due timers and queued blocks in that order; when nothing ran, run()
 * and runUntil() sleep in poll through wait(). timers_ holds each timer's data and schedule_
 * orders the same ids by due time, so the two have to change together. Other threads come in
 * through post(), whose list and sleeping_ flag are guarded by postMutex_; the rest of the state
 * has no lock.
 */
#include "platform/foundation/run_loop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

void Timer::cancel() {
  cancelled_ = true;
  if (auto loop = loop_.lock()) loop->cancelTimer(id_);
}

bool Timer::isValid() const {
  if (cancelled_) return false;
  auto loop = loop_.lock();
  return loop && loop->timerValid(id_);
}

Duration Timer::fireDate() const {
  auto loop = loop_.lock();
  return !cancelled_ && loop ? loop->timerFireDate(id_) : kDistantFuture;
}

void Timer::setFireDate(Duration date) {
  if (auto loop = loop_.lock(); loop && !cancelled_) loop->moveTimer(id_, date);
}

void Timer::addToModes(unsigned modes) {
  if (auto loop = loop_.lock(); loop && !cancelled_) loop->addTimerModes(id_, modes);
}

RunLoop& RunLoop::main() {
  static SharedInstance<RunLoop> shared;
  return shared.get();
}

RunLoop::RunLoop() : clock_(clock()), thread_(std::this_thread::get_id()) {
  wakeFd_ = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (wakeFd_ < 0) throw std::runtime_error("eventfd failed");
}

RunLoop::~RunLoop() {
  if (wakeFd_ >= 0) close(wakeFd_);
}

Duration RunLoop::now() const { return clock_.monotonicNow(); }

void RunLoop::dispatchAsync(Block block) { queue_.push_back(std::move(block)); }

void RunLoop::dispatchAfter(Duration delay, Block block) {
  addTimer(delay, Duration{}, false, std::move(block));
}

std::shared_ptr<Timer> RunLoop::scheduleTimer(Duration interval, bool repeats, Block block, unsigned modes) {
  return makeHandle(addTimer(interval, interval, repeats, std::move(block), modes), interval);
}

std::shared_ptr<Timer> RunLoop::scheduleRepeatingTimer(Duration firstDelay, Duration interval, Block block,
                                                       unsigned modes) {
  return makeHandle(addTimer(firstDelay, interval, true, std::move(block), modes), interval);
}

std::shared_ptr<Timer> RunLoop::makeHandle(std::uint64_t id, Duration interval) {
  // weak_from_this() is empty unless a shared_ptr owns the loop, and the handle would then reach
  // no timer. The private constructor rules out make_shared.
  std::shared_ptr<Timer> handle(new Timer(weak_from_this(), id, interval));
  timers_.at(id).handle = handle;
  return handle;
}

std::uint64_t RunLoop::addTimer(Duration delay, Duration interval, bool repeats, Block block, unsigned modes) {
  // Timers and watches draw on the same counter, which starts at 1; pollFds() relies on that when
  // it gives the wake descriptor id 0.
  auto id = nextId_++;
  auto due = now() + std::max(delay, Duration{});
  timers_.emplace(id, TimerEntry{due, interval, repeats, modes, std::move(block), {}});
  schedule_.emplace(std::make_pair(due, id), id);
  return id;
}

Duration RunLoop::timerFireDate(std::uint64_t id) const {
  auto it = timers_.find(id);
  return it == timers_.end() ? kDistantFuture : it->second.due;
}

void RunLoop::moveTimer(std::uint64_t id, Duration date) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // The old due time is part of the schedule key, so this comes before due changes; otherwise the
  // stale entry would stay behind.
  schedule_.erase({it->second.due, id});
  it->second.due = date;
  schedule_.emplace(std::make_pair(date, id), id);
}

void RunLoop::addTimerModes(std::uint64_t id, unsigned modes) {
  if (auto it = timers_.find(id); it != timers_.end()) it->second.modes |= modes;
}

void RunLoop::endTracking() {
  if (tracking_ > 0) --tracking_;
}

std::map<std::pair<Duration, std::uint64_t>, std::uint64_t>::iterator RunLoop::nextRunnableTimer() {
  unsigned mode = currentMode();
  // Walks past timers that are due sooner but not in this mode; they keep their place in the
  // schedule.
  return std::find_if(schedule_.begin(), schedule_.end(),
                      [&](const auto& entry) { return (timers_.at(entry.second).modes & mode) != 0; });
}

void RunLoop::cancelTimer(std::uint64_t id) {
  auto it = timers_.find(id);
  if (it == timers_.end()) return;
  schedule_.erase({it->second.due, id});
  timers_.erase(it);
}

bool RunLoop::timerValid(std::uint64_t id) const { return timers_.count(id) != 0; }

std::size_t RunLoop::pendingTimerCount() const { return timers_.size(); }

void RunLoop::post(Block block) {
  {
    std::lock_guard lock(postMutex_);
    posted_.push_back(std::move(block));
    // A loop that is not waiting drains the posts on its next turn without being woken.
    if (!std::exchange(sleeping_, false)) return;
  }
  std::uint64_t one = 1;
  [[maybe_unused]] auto written = write(wakeFd_, &one, sizeof one);
}

std::uint64_t RunLoop::watchFd(int fd, short events, FdHandler handler) {
  auto id = nextId_++;
  watches_.emplace(id, FdWatch{fd, events, std::move(handler)});
  return id;
}

void RunLoop::setWatchedEvents(std::uint64_t watchId, short events) {
  if (auto it = watches_.find(watchId); it != watches_.end()) it->second.events = events;
}

void RunLoop::unwatchFd(std::uint64_t watchId) { watches_.erase(watchId); }

bool RunLoop::runQueued() {
  // Only what was queued before this turn: blocks queued by these blocks wait for the next.
  auto count = queue_.size();
  // The second test matters when a block runs the loop itself and empties the queue before count
  // is reached.
  for (std::size_t i = 0; i < count && !queue_.empty(); ++i) {
    auto block = std::move(queue_.front());
    queue_.pop_front();
    if (block) block();
  }
  return count > 0;
}

bool RunLoop::drainPosts() {
  std::vector<Block> posted;
  {
    std::lock_guard lock(postMutex_);
    // Swapped out under the lock and run without it, so a block may call post() without deadlock.
    posted.swap(posted_);
  }
  for (auto& block : posted) {
    if (block) block();
  }
  return !posted.empty();
}

bool RunLoop::runDueTimers(Duration current) {
  bool ran = false;
  while (true) {
    // Looked up afresh each round, since the block just run may have added, moved or cancelled
    // timers or changed the mode.
    auto first = nextRunnableTimer();
    if (first == schedule_.end() || first->first.first > current) break;
    auto id = first->second;
    schedule_.erase(first);
    auto& entry = timers_.at(id);
    // A copy, because the entry may be gone before the block ends: a one-shot is erased below, and
    // a repeating timer may cancel itself.
    Block block = entry.block;
    // A repeating timer with a zero interval is treated as a one-shot; kept, it would stay due and
    // this loop would not end.
    if (entry.repeats && entry.interval > Duration{}) {
      entry.due += entry.interval;
      // A loop that fell behind fires once, then keeps to the schedule: missed ticks are dropped.
      if (entry.due <= current) {
        // With interval 10, due 100 and current 135, due is now 110; (135 - 110) / 10 + 1 = 3
        // intervals more make it 140, the first tick after current.
        entry.due += entry.interval * ((current - entry.due) / entry.interval + 1);
      }
      // Back in the schedule before the block runs, so the block can move or cancel its own timer.
      schedule_.emplace(std::make_pair(entry.due, id), id);
    } else {
      timers_.erase(id);
    }
    ran = true;
    if (block) block();
  }
  return ran;
}

bool RunLoop::pollFds(int timeoutMs) {
  // Posts are drained on their own: a poll that may not wait has only watched fds to ask about.
  if (timeoutMs == 0 && watches_.empty()) return false;
  // Taken for this poll: a handler that runs the loop again finds none and makes its own.
  auto fds = std::exchange(pollList_, {});
  auto ids = std::exchange(pollIds_, {});
  fds.clear();
  ids.clear();
  fds.push_back({wakeFd_, POLLIN, 0});
  ids.push_back(0);
  for (auto& [id, watch] : watches_) {
    fds.push_back({watch.fd, watch.events, 0});
    ids.push_back(id);
  }
  if (timeoutMs != 0) {
    std::lock_guard lock(postMutex_);
    // Checking for posts and setting sleeping_ under one lock loses no wake-up: a post is either
    // seen here or finds the flag set and writes to the eventfd.
    if (!posted_.empty()) timeoutMs = 0;
    sleeping_ = timeoutMs != 0;
  }
  int ready = ::poll(fds.data(), fds.size(), timeoutMs);
  if (timeoutMs != 0) {
    std::lock_guard lock(postMutex_);
    sleeping_ = false;
  }
  bool ran = false;
  if (ready > 0) {
    if (fds[0].revents) {
      std::uint64_t counter;
      // Reading resets the eventfd's counter; left unread, it would make every later poll return
      // at once.
      [[maybe_unused]] auto read = ::read(wakeFd_, &counter, sizeof counter);
    }
    for (std::size_t i = 1; i < fds.size(); ++i) {
      if (fds[i].revents == 0) continue;
      auto it = watches_.find(ids[i]);
      if (it == watches_.end()) continue;  // unwatched by an earlier handler
      // Copied so that a handler may unwatch itself while it runs.
      auto handler = it->second.handler;
      ran = true;
      handler(fds[i].revents);
    }
  }
  pollList_ = std::move(fds);
  pollIds_ = std::move(ids);
  return ran;
}

bool RunLoop::runPending() {
  bool ran = false;
  ran |= drainPosts();
  if (!std::exchange(justPolled_, false)) ran |= pollFds(0);
  ran |= runDueTimers(now());
  ran |= runQueued();
  return ran;
}

void RunLoop::wait(Duration realTimeout) {
  if (!queue_.empty()) return;
  auto limit = realTimeout;
  // Real waiting does not move a manual clock, so its timers do not shorten the wait.
  if (auto next = nextRunnableTimer(); !clock_.isManual() && next != schedule_.end()) {
    limit = std::min(limit, std::max(Duration{}, next->first.first - now()));
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(limit).count();
  // Less than a millisecond left is cut to 0, and the loop would spin without sleeping until the
  // timer fell due.
  if (limit > Duration{} && ms == 0) ms = 1;
  pollFds(static_cast<int>(std::min<long long>(ms, 1000 * 60)));
  justPolled_ = true;
}

void RunLoop::run() {
  // Reset here, so a stop() made before run() has no effect. A stop() during a turn lets that turn
  // finish.
  stopped_ = false;
  while (!stopped_) {
    while (runPending() && !stopped_) {
    }
    if (!stopped_) wait(std::chrono::seconds(60));
  }
}

void RunLoop::stop() { stopped_ = true; }

void RunLoop::advance(Duration by) {
  auto* manual = dynamic_cast<ManualClock*>(&clock_);
  if (!manual) throw std::logic_error("RunLoop::advance needs the manual clock");
  auto target = manual->monotonicNow() + by;
  while (runPending()) {
  }
  // From 0, advance(10) with timers at 3 and 5 stops the clock at 3, 5 and 10. If the block at 3
  // asks for a timer 4 later, that one fires at 7 in the same call, as the next timer is looked up
  // after each stop.
  for (auto next = nextRunnableTimer(); next != schedule_.end() && next->first.first <= target;
       next = nextRunnableTimer()) {
    auto due = next->first.first;
    // A timer already overdue, such as one held back by its mode, fires at the present time; the
    // clock is not moved back.
    if (due > manual->monotonicNow()) manual->advance(due - manual->monotonicNow());
    while (runPending()) {
    }
  }
  if (target > manual->monotonicNow()) manual->advance(target - manual->monotonicNow());
  while (runPending()) {
  }
}

bool RunLoop::runUntil(const std::function<bool()>& predicate, Duration timeout) {
  // Measured on the steady clock rather than the loop's own, so the timeout also passes under a
  // manual clock.
  auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    while (runPending()) {
      if (predicate()) return true;
    }
    if (predicate()) return true;
    auto left = deadline - std::chrono::steady_clock::now();
    if (left <= Duration{}) return predicate();
    wait(std::chrono::duration_cast<Duration>(left));
  }
}

}  // namespace zelvo::platform
