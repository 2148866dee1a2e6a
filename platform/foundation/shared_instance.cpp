#include "platform/foundation/shared_instance.h"

#include <vector>

namespace zelvo::platform {

// Both stay to the end of the process, as the shared objects do: a shared object first asked
// for while the program ends is made and kept like any other.
namespace {
std::vector<std::function<void()>>& resets() {
  static auto* list = new std::vector<std::function<void()>>;
  return *list;
}
}  // namespace

std::recursive_mutex& detail::sharedInstanceMaking() {
  static auto* mutex = new std::recursive_mutex;
  return *mutex;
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
