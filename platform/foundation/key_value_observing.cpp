/*
 * Keeps callbacks under string keys and runs those of one key in the order they were added. An
 * observer added during a round waits for the next one.
 */
#include "platform/foundation/key_value_observing.h"

#include <algorithm>

namespace zelvo::platform {

KeyValueObservable::ObservationId KeyValueObservable::addObserver(const std::string& key,
                                                                  std::function<void()> callback) {
  auto id = nextObserverId_++;
  observers_.push_back({id, key, std::move(callback)});
  return id;
}

void KeyValueObservable::removeObserver(ObservationId id) {
  std::erase_if(observers_, [id](const Observer& o) { return o.id == id; });
}

void KeyValueObservable::notifyObservers(const std::string& key) {
  std::vector<ObservationId> ids;
  for (auto& o : observers_) {
    if (o.key == key) ids.push_back(o.id);
  }
  std::weak_ptr<int> life = life_.token();
  for (auto id : ids) {
    // Checked before observers_ is touched, since the previous callback may have destroyed this
    // object.
    if (life.expired()) return;
    auto it = std::find_if(observers_.begin(), observers_.end(), [id](const Observer& o) { return o.id == id; });
    if (it == observers_.end()) continue;
    // Copied because a callback that removes itself would otherwise destroy the function being
    // run.
    auto callback = it->callback;
    if (callback) callback();
  }
}

}  // namespace zelvo::platform
