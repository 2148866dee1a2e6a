#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include <nlohmann/json.hpp>

namespace zelvo {

// The keys of user data whose changes are announced.
enum UserDataKey : int {
  UserDataKeySubjectCategory = 0,
  UserDataKeyStage = 1,
  UserDataKeyTargetYear = 2,
  UserDataKeySchool = 3,
  UserDataKeyTextbook = 4,
  UserDataKeyTargetRegion = 5,
  UserDataKeyNickName = 6,
  UserDataKeyAvatar = 7,
  UserDataKeyGender = 8,
  UserDataKeyLogin = 9,
};

class UserDataDelegate {
 public:
  virtual ~UserDataDelegate() = default;
  // {"user_data_changed_key", "user_data_changed_new_value", "user_data_changed_old_value"}
  virtual void userDataDidChange(const nlohmann::json& change) = 0;
};

// Tells the listeners of a key that a user datum changed, before the new value is stored.
// Listeners are held strongly, in registration order, and may be registered more than once;
// each walk goes over a copy of the lists, so a listener may register or unregister while it is
// being told.
class UserDataProxy {
 public:
  static UserDataProxy& defaultProxy();

  void registerDelegate(const std::shared_ptr<UserDataDelegate>& d, const std::vector<int>& keys);
  // Removes every registration of the listener under each of the keys.
  void unregisterDelegate(const std::shared_ptr<UserDataDelegate>& d, const std::vector<int>& keys);
  void accessAllDelegatesForKeys(const std::vector<int>& keys,
                                 const std::function<void(UserDataDelegate&)>& block);
  // Builds the change and tells every listener of the key. The poster compares old and new
  // first.
  void announceChange(int key, const nlohmann::json& newValue, const nlohmann::json& oldValue);

 private:
  std::map<int, std::vector<std::shared_ptr<UserDataDelegate>>> registeredDelegates_;
};

}  // namespace zelvo
