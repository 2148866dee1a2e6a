#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo::platform {

struct NSNotification {
  std::string name;
  // Several notifications carry their dictionary here rather than in userInfo.
  nlohmann::json object;
  // The posting object, for observers that listen to one sender only.
  const void* sender = nullptr;
  nlohmann::json userInfo;
};

// Names, observers held weakly, delivery on the posting thread. An observer whose object has
// gone is skipped and dropped. Delivery walks a copy of the list, so an observer may add or
// remove observers while it is being told; one removed during a post is not told afterwards.
class NSNotificationCenter {
 public:
  using Callback = std::function<void(const NSNotification&)>;

  static NSNotificationCenter& defaultCenter();

  // An empty name hears every name; a non-null sender hears only notifications that sender
  // posts. The observer's identity is its control block, so a weak_from_this() taken in a
  // destructor still removes it.
  void addObserver(const std::weak_ptr<void>& observer, const std::string& name, Callback callback,
                   const void* sender = nullptr);
  void removeObserver(const std::weak_ptr<void>& observer);
  void removeObserver(const std::weak_ptr<void>& observer, const std::string& name);

  void postNotification(const NSNotification& notification);
  void postNotificationName(const std::string& name, const nlohmann::json& object = nullptr,
                            const nlohmann::json& userInfo = nullptr, const void* sender = nullptr);

 private:
  struct Registration {
    std::weak_ptr<void> observer;
    std::string name;
    const void* sender;
    Callback callback;
    bool removed = false;  // guarded by mutex_
  };

  std::mutex mutex_;
  std::vector<std::shared_ptr<Registration>> registrations_;
};

}  // namespace zelvo::platform
