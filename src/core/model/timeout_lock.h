#pragma once

#include <string>

namespace zelvo {

// Advisory named locks that lapse 10 s after they were taken, so a server call is not sent
// twice while the first is under way, and a reply that never comes cannot hold a lock forever.
// Main thread only.
class TimeoutLock {
 public:
  // Records the current wall time under the name, replacing an earlier one.
  static void lock(const std::string& name);
  // Whether the name was locked less than 10 s ago. A clock set back keeps it locked until the
  // clock passes the locking time plus 10 s.
  static bool isLocked(const std::string& name);
  static void unlock(const std::string& name);
};

}  // namespace zelvo
