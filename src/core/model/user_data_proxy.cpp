/*
 * Keeps a list of listeners for each user data key and tells them of changes. announceChange
 * builds one change object and sends it through accessAllDelegatesForKeys, which calls the
 * listeners in turn before returning. Listeners are owned here until unregistered.
 */
#include "src/core/model/user_data_proxy.h"

#include <algorithm>

#include "platform/foundation/shared_instance.h"

namespace zelvo {

UserDataProxy& UserDataProxy::defaultProxy() {
  static platform::SharedInstance<UserDataProxy> shared;
  return shared.get();
}

void UserDataProxy::registerDelegate(const std::shared_ptr<UserDataDelegate>& d,
                                     const std::vector<int>& keys) {
  // Null is kept out of the lists because the walk dereferences each entry unchecked.
  if (!d) return;
  for (int key : keys) registeredDelegates_[key].push_back(d);
}

void UserDataProxy::unregisterDelegate(const std::shared_ptr<UserDataDelegate>& d,
                                       const std::vector<int>& keys) {
  if (!d) return;
  for (int key : keys) {
    auto it = registeredDelegates_.find(key);
    // Matches by pointer identity and removes duplicates as well.
    if (it != registeredDelegates_.end()) std::erase(it->second, d);
  }
}

void UserDataProxy::accessAllDelegatesForKeys(const std::vector<int>& keys,
                                              const std::function<void(UserDataDelegate&)>& block) {
  if (!block) return;
  for (int key : keys) {
    auto it = registeredDelegates_.find(key);
    if (it == registeredDelegates_.end()) continue;
    // A copy: the listener may register or unregister while it is told, and the copy keeps
    // every listener of this walk alive until it is done.
    auto listeners = it->second;
    // A listener unregistered during this loop is still told for this key; later keys copy their
    // lists afresh and so see the removal. One registered twice is told twice.
    for (const auto& listener : listeners) block(*listener);
  }
}

void UserDataProxy::announceChange(int key, const nlohmann::json& newValue,
                                   const nlohmann::json& oldValue) {
  nlohmann::json change{{"user_data_changed_key", key},
                        {"user_data_changed_new_value", newValue},
                        {"user_data_changed_old_value", oldValue}};
  accessAllDelegatesForKeys({key}, [&](UserDataDelegate& d) { d.userDataDidChange(change); });
}

}  // namespace zelvo
