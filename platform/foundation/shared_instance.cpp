#include "platform/foundation/shared_instance.h"

#include <vector>

namespace zelvo::platform {

namespace {
std::vector<std::function<void()>>& resets() {
  static std::vector<std::function<void()>> list;
  return list;
}
}  // namespace

std::recursive_mutex& detail::sharedInstanceMaking() {
  static std::recursive_mutex mutex;
  return mutex;
}

void detail::registerSharedInstanceReset(std::function<void()> reset) {
  resets().push_back(std::move(reset));
}

void resetSharedInstances() {
  // A destructor may itself touch a shared instance and register it again: loop until empty.
  while (!resets().empty()) {
    auto pending = std::move(resets());
    resets().clear();
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) (*it)();
  }
}

}  // namespace zelvo::platform
