/*
 * Keeps registrations in one list under a mutex and delivers each notification synchronously, on
 * the thread that posts it. A post drops registrations whose observer has died, copies the rest
 * and calls the matching callbacks in the order they were added. The copy shares its Registration
 * objects with the list, so a removal can still reach a post already under way.
 */
#include "platform/foundation/notification_center.h"

#include <algorithm>

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

bool sameObserver(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
  // Compares control blocks rather than object addresses, so it still works once the observer has
  // expired and lock() would give null.
  return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

NSNotificationCenter& NSNotificationCenter::defaultCenter() {
  static SharedInstance<NSNotificationCenter> shared;
  return shared.get();
}

void NSNotificationCenter::addObserver(const std::weak_ptr<void>& observer, const std::string& name,
                                       Callback callback, const void* sender) {
  if (observer.expired() || !callback) return;
  auto registration =
      std::make_shared<Registration>(Registration{observer, name, sender, std::move(callback)});
  std::lock_guard lock(mutex_);
  registrations_.push_back(std::move(registration));
}

void NSNotificationCenter::removeObserver(const std::weak_ptr<void>& observer) {
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const auto& r) {
    if (!sameObserver(r->observer, observer)) return false;
    // A post in progress may hold this entry in its snapshot; the flag is how it learns of the
    // removal.
    r->removed = true;
    return true;
  });
}

void NSNotificationCenter::removeObserver(const std::weak_ptr<void>& observer,
                                          const std::string& name) {
  std::lock_guard lock(mutex_);
  std::erase_if(registrations_, [&](const auto& r) {
    if (!sameObserver(r->observer, observer) || r->name != name) return false;
    r->removed = true;
    return true;
  });
}

void NSNotificationCenter::postNotification(const NSNotification& notification) {
  std::vector<std::shared_ptr<Registration>> snapshot;
  {
    std::lock_guard lock(mutex_);
    std::erase_if(registrations_, [](const auto& r) { return r->observer.expired(); });
    snapshot = registrations_;
  }
  for (const auto& r : snapshot) {
    if (!r->name.empty() && r->name != notification.name) continue;
    if (r->sender && r->sender != notification.sender) continue;
    {
      // Held only to read the flag: the mutex is not recursive, so calling back under it would
      // deadlock an observer that adds or removes registrations.
      std::lock_guard lock(mutex_);
      if (r->removed) continue;
    }
    // Keeps the observer alive while it is being told.
    auto alive = r->observer.lock();
    if (!alive) continue;
    r->callback(notification);
  }
}

void NSNotificationCenter::postNotificationName(const std::string& name,
                                                const nlohmann::json& object,
                                                const nlohmann::json& userInfo,
                                                const void* sender) {
  postNotification(NSNotification{name, object, sender, userInfo});
}

}  // namespace zelvo::platform
