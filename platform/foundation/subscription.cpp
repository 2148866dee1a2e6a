/*
 * Ties notification and key-value registrations to a Subscription: each function registers the
 * callback, then returns a closure that undoes the registration when run.
 */
#include "platform/foundation/subscription.h"

namespace zelvo::platform {

Subscription observeNotification(const std::string& name, NSNotificationCenter::Callback callback,
                                 const void* sender) {
  // The centre holds observers weakly: the registration lasts as long as this token.
  auto token = std::make_shared<int>(0);
  NSNotificationCenter::defaultCenter().addObserver(token, name, std::move(callback), sender);
  // Once this function returns, the closure holds the last strong reference to the token; mutable
  // lets it drop that reference when run.
  return Subscription([token]() mutable { token.reset(); });
}

Subscription observeKey(const std::shared_ptr<KeyValueObservable>& object, const std::string& key,
                        std::function<void()> callback) {
  // A null object gives an inactive subscription.
  if (!object) return {};
  const auto id = object->addObserver(key, std::move(callback));
  return Subscription([weak = std::weak_ptr<KeyValueObservable>(object), id] {
    if (auto observed = weak.lock()) observed->removeObserver(id);
  });
}

}  // namespace zelvo::platform
