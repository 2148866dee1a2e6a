#include "src/core/model/timeout_lock.h"

#include <unordered_map>

#include "platform/foundation/clock.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo {

namespace {

constexpr double kLockSeconds = 10.0;

// Lock name to the wall time it was taken, in seconds since 1970. Lapsed entries stay until
// the name is locked again or unlocked.
using LockTable = std::unordered_map<std::string, double>;

LockTable& table() {
  static platform::SharedInstance<LockTable> instance;
  return instance.get();
}

}  // namespace

void TimeoutLock::lock(const std::string& name) {
  table()[name] = platform::clock().wallNowSeconds();
}

bool TimeoutLock::isLocked(const std::string& name) {
  const auto& locks = table();
  auto found = locks.find(name);
  return found != locks.end() && platform::clock().wallNowSeconds() - found->second < kLockSeconds;
}

void TimeoutLock::unlock(const std::string& name) { table().erase(name); }

}  // namespace zelvo
