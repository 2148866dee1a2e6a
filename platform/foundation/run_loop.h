#pragma once

#include <poll.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/foundation/clock.h"

namespace zelvo::platform {

using Block = std::function<void()>;

class RunLoop;

// The modes a timer fires in, as a mask. The loop runs in the tracking mode while a scroll view
// follows a finger (and coasts after it), else in the default mode; a timer fires only while the
// loop runs in one of its modes, and one that fell due meanwhile fires once the mode comes back.
enum RunLoopMode : unsigned {
  RunLoopDefaultMode = 1,
  RunLoopTrackingMode = 2,
  RunLoopCommonModes = RunLoopDefaultMode | RunLoopTrackingMode,
};

// A fire date that never comes: a timer moved there is held until it is moved back.
inline constexpr Duration kDistantFuture = std::chrono::hours(24 * 365 * 100);

// A block scheduled on the run loop, once or repeating. Cancelling it means it never runs again.
class Timer {
 public:
  void cancel();
  bool isValid() const;
  Duration interval() const { return interval_; }
  // When the timer fires next, on the loop's clock (clock().monotonicNow()); kDistantFuture
  // for a timer that is no longer valid.
  Duration fireDate() const;
  // Moves the next firing (a date already passed fires on the loop's next turn); a repeating
  // timer keeps its interval from there. Does nothing on a timer that is no longer valid.
  void setFireDate(Duration date);
  // Adds modes to those the timer fires in.
  void addToModes(unsigned modes);

 private:
  friend class RunLoop;
  Timer(std::weak_ptr<RunLoop> loop, std::uint64_t id, Duration interval)
      : loop_(std::move(loop)), id_(id), interval_(interval) {}
  std::weak_ptr<RunLoop> loop_;
  std::uint64_t id_;
  Duration interval_;
  bool cancelled_ = false;
};

// The main thread's run loop and main queue. Blocks, timers and file-descriptor events all run
// on the thread that owns the loop; other threads hand work over with post().
class RunLoop : public std::enable_shared_from_this<RunLoop> {
 public:
  // The main loop, made on first use on the calling thread with the clock installed then.
  static RunLoop& main();

  RunLoop();
  ~RunLoop();
  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

  // Runs the block on a later turn of the loop, after the blocks queued before it.
  void dispatchAsync(Block block);
  // Runs the block once the delay has passed on the loop's clock.
  void dispatchAfter(Duration delay, Block block);
  void dispatchAfter(double delaySeconds, Block block) { dispatchAfter(seconds(delaySeconds), std::move(block)); }
  // Runs the block every interval (the first time one interval from now) until cancelled;
  // with repeats false, once. It fires in the given modes (all of them unless told).
  std::shared_ptr<Timer> scheduleTimer(Duration interval, bool repeats, Block block,
                                       unsigned modes = RunLoopCommonModes);
  // A repeating timer whose first tick falls `firstDelay` from now (zero: on the next turn),
  // then every interval.
  std::shared_ptr<Timer> scheduleRepeatingTimer(Duration firstDelay, Duration interval, Block block,
                                                unsigned modes = RunLoopCommonModes);

  // The mode the loop runs in. Tracking lasts from the first beginTracking to the matching
  // last endTracking, so several trackers may overlap.
  RunLoopMode currentMode() const { return tracking_ > 0 ? RunLoopTrackingMode : RunLoopDefaultMode; }
  void beginTracking() { ++tracking_; }
  void endTracking();

  // Thread-safe: queues the block for the loop's thread and wakes the loop.
  void post(Block block);

  // Calls the handler on the loop's thread whenever poll() reports the events on the fd.
  using FdHandler = std::function<void(short revents)>;
  std::uint64_t watchFd(int fd, short events, FdHandler handler);
  // Changes the events a watch asks poll() about (POLLIN, POLLOUT or both).
  void setWatchedEvents(std::uint64_t watchId, short events);
  void unwatchFd(std::uint64_t watchId);

  // Runs until stop(): the app's main loop.
  void run();
  void stop();

  // Runs everything that is ready now (queued blocks, posts, due timers, fd events) without
  // waiting. Returns whether anything ran.
  bool runPending();

  // Manual clock only: moves time forward by the duration, running every timer that falls due
  // in order, each at its own time, with the blocks they queue.
  void advance(Duration by);
  void advance(double bySeconds) { advance(seconds(bySeconds)); }

  // Serves the loop (with real waits for posts and fds) until the predicate holds or the real
  // timeout passes. Returns the predicate's last answer. With the manual clock, timers fire
  // only when a test advances time. The default bound is for waits that should end: it only
  // decides how long a failure takes to show, so it is long enough for a machine that runs many
  // sanitized programs and browsers at once.
  bool runUntil(const std::function<bool()>& predicate, Duration timeout = std::chrono::seconds(60));

  bool isLoopThread() const { return std::this_thread::get_id() == thread_; }
  std::size_t pendingTimerCount() const;

 private:
  friend class Timer;
  struct TimerEntry {
    Duration due;
    Duration interval;
    bool repeats;
    unsigned modes;
    Block block;
    std::weak_ptr<Timer> handle;
  };
  struct FdWatch {
    int fd;
    short events;
    FdHandler handler;
  };

  void cancelTimer(std::uint64_t id);
  bool timerValid(std::uint64_t id) const;
  Duration timerFireDate(std::uint64_t id) const;
  void moveTimer(std::uint64_t id, Duration date);
  void addTimerModes(std::uint64_t id, unsigned modes);
  std::uint64_t addTimer(Duration delay, Duration interval, bool repeats, Block block,
                         unsigned modes = RunLoopCommonModes);
  std::shared_ptr<Timer> makeHandle(std::uint64_t id, Duration interval);
  // The first scheduled timer that may fire in the current mode, or the end.
  std::map<std::pair<Duration, std::uint64_t>, std::uint64_t>::iterator nextRunnableTimer();
  bool runQueued();
  bool drainPosts();
  bool runDueTimers(Duration now);
  bool pollFds(int timeoutMs);
  void wait(Duration realTimeout);
  Duration now() const;

  Clock& clock_;
  std::thread::id thread_;
  std::deque<Block> queue_;
  // Due time, then scheduling order, so equal due times run first come, first served.
  std::map<std::pair<Duration, std::uint64_t>, std::uint64_t> schedule_;
  std::map<std::uint64_t, TimerEntry> timers_;
  std::map<std::uint64_t, FdWatch> watches_;
  // The lists of the last poll, kept so the next needs no new blocks.
  std::vector<pollfd> pollList_;
  std::vector<std::uint64_t> pollIds_;
  std::uint64_t nextId_ = 1;
  int tracking_ = 0;
  bool stopped_ = false;

  int wakeFd_ = -1;  // written by post() only while the loop waits in poll
  mutable std::mutex postMutex_;
  std::vector<Block> posted_;
  bool sleeping_ = false;
  // The last thing the loop did was a poll that may have waited: the fds need no asking again
  // before the timers and blocks it made due have run.
  bool justPolled_ = false;
};

}  // namespace zelvo::platform
