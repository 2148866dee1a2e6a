#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/notification_center.h"

namespace zelvo::platform {

// An observation that ends itself when dropped: what addObserver-style calls of new code return,
// so an observer never has to remember to unregister. Move-only; end() ends it early.
class Subscription {
 public:
  Subscription() = default;
  explicit Subscription(std::function<void()> end) : end_(std::move(end)) {}
  ~Subscription() { end(); }
  Subscription(Subscription&& other) noexcept : end_(std::exchange(other.end_, nullptr)) {}
  Subscription& operator=(Subscription&& other) noexcept {
    if (this != &other) {
      end();
      end_ = std::exchange(other.end_, nullptr);
    }
    return *this;
  }
  Subscription(const Subscription&) = delete;
  Subscription& operator=(const Subscription&) = delete;

  void end() {
    if (auto ending = std::exchange(end_, nullptr)) ending();
  }
  bool isActive() const { return static_cast<bool>(end_); }

 private:
  std::function<void()> end_;
};

// The default centre's notifications of the name (every name when empty), from the sender only
// when one is given, for as long as the subscription lasts.
[[nodiscard]] Subscription observeNotification(const std::string& name,
                                               NSNotificationCenter::Callback callback,
                                               const void* sender = nullptr);

// The object's changes of the key for as long as the subscription lasts; ending it after the
// object has gone does nothing.
[[nodiscard]] Subscription observeKey(const std::shared_ptr<KeyValueObservable>& object,
                                      const std::string& key, std::function<void()> callback);

}  // namespace zelvo::platform
