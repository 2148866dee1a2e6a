#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/life_token.h"

namespace zelvo::platform {

// Key-value observing: an object announces each change of an observable property under the
// property's key, and the callbacks registered for that key run after the change (the observer
// reads the new value from the object). Any class that has observable properties derives from
// this and announces in their setters.
class KeyValueObservable {
 public:
  using ObservationId = std::uint64_t;

  KeyValueObservable() = default;
  virtual ~KeyValueObservable() = default;
  KeyValueObservable(const KeyValueObservable&) = delete;
  KeyValueObservable& operator=(const KeyValueObservable&) = delete;

  ObservationId addObserver(const std::string& key, std::function<void()> callback);
  void removeObserver(ObservationId id);

 protected:
  // Runs the key's observers, on a snapshot so an observer may remove itself (or others), and
  // stops when one of them destroyed the object.
  void didChangeValueForKey(const std::string& key) {
    if (!observers_.empty()) notifyObservers(key);
  }

 private:
  struct Observer {
    ObservationId id;
    std::string key;
    std::function<void()> callback;
  };
  void notifyObservers(const std::string& key);

  std::vector<Observer> observers_;
  ObservationId nextObserverId_ = 1;
  LifeToken life_;
};

}  // namespace zelvo::platform
