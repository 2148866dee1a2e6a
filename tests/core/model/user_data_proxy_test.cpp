/*
 * Drives the process-wide hub that passes user data changes to listeners registered by key. A test
 * registers recorders for some keys, announces a change, and compares the JSON that each recorder
 * kept. The cases pin down what the hub promises on double registration, on lists altered in the
 * middle of a walk, and on the order of visits.
 */
#include "src/core/model/user_data_proxy.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using json = nlohmann::json;

class Recorder : public UserDataDelegate {
 public:
  void userDataDidChange(const json& change) override {
    changes.push_back(change);
    // Runs after the change is stored, so a hook that unregisters its own listener still leaves
    // this change recorded. An empty hook is skipped.
    if (onChange) onChange();
  }
  std::vector<json> changes;
  std::function<void()> onChange;
};

class UserDataProxyTest : public testkit::AppTest {
 protected:
  UserDataProxy& hub() { return UserDataProxy::defaultProxy(); }
};

TEST_F(UserDataProxyTest, AnnouncesTheChangeToTheListenersOfItsKey) {
  auto both = std::make_shared<Recorder>();
  auto other = std::make_shared<Recorder>();
  hub().registerDelegate(both, {UserDataKeyNickName, UserDataKeyAvatar});
  hub().registerDelegate(other, {UserDataKeySchool});

  hub().announceChange(UserDataKeyNickName, "new", "old");
  hub().announceChange(UserDataKeyAvatar, "b.png", nullptr);
  hub().announceChange(UserDataKeyGender, 1, 0);  // nobody listens

  ASSERT_EQ(both->changes.size(), 2u);
  // The key travels as its number: UserDataKeyNickName is 6, and the avatar below is 7.
  EXPECT_EQ(both->changes[0], (json{{"user_data_changed_key", 6},
                                    {"user_data_changed_new_value", "new"},
                                    {"user_data_changed_old_value", "old"}}));
  EXPECT_EQ(both->changes[1]["user_data_changed_key"], 7);
  EXPECT_TRUE(other->changes.empty());
}

TEST_F(UserDataProxyTest, DoubleRegistrationIsToldTwiceAndOneUnregisterRemovesBoth) {
  auto listener = std::make_shared<Recorder>();
  hub().registerDelegate(listener, {UserDataKeySchool});
  hub().registerDelegate(listener, {UserDataKeySchool});
  hub().announceChange(UserDataKeySchool, "a", "b");
  EXPECT_EQ(listener->changes.size(), 2u);

  hub().unregisterDelegate(listener, {UserDataKeySchool});
  hub().announceChange(UserDataKeySchool, "c", "a");
  EXPECT_EQ(listener->changes.size(), 2u);

  // Unregistering what was never registered, or nothing, changes nothing.
  auto stranger = std::make_shared<Recorder>();
  // Key 42 has no listeners, so removal must cope with an unknown key as well as an unknown
  // listener. The null listener and the empty key list that follow add nothing to visit, hence
  // zero calls.
  hub().unregisterDelegate(stranger, {UserDataKeySchool, 42});
  hub().registerDelegate(nullptr, {UserDataKeySchool});
  hub().registerDelegate(listener, {});
  int calls = 0;
  hub().accessAllDelegatesForKeys({UserDataKeySchool}, [&](UserDataDelegate&) { ++calls; });
  EXPECT_EQ(calls, 0);
}

TEST_F(UserDataProxyTest, ListenersMayUnregisterAndRegisterWhileBeingTold) {
  auto first = std::make_shared<Recorder>();
  auto second = std::make_shared<Recorder>();
  auto late = std::make_shared<Recorder>();
  // The first listener drops itself and the second, adds a third, and lets go of its own
  // reference: the walk still finishes over the listeners it started with.
  first->onChange = [&] {
    // The lambda captures by reference, so the recorder does not own itself through its own hook.
    hub().unregisterDelegate(first, {UserDataKeyStage});
    hub().unregisterDelegate(second, {UserDataKeyStage});
    hub().registerDelegate(late, {UserDataKeyStage});
    second.reset();
  };
  // Taken before the announcement because the hook resets second. Its expiry afterwards shows that
  // the hub keeps no unregistered listener alive once the walk is over.
  std::weak_ptr<Recorder> secondWatch = second;
  hub().registerDelegate(first, {UserDataKeyStage});
  hub().registerDelegate(second, {UserDataKeyStage});

  hub().announceChange(UserDataKeyStage, 1, 0);
  EXPECT_EQ(first->changes.size(), 1u);
  EXPECT_TRUE(secondWatch.expired());
  // A listener added during a walk misses the change being announced and hears the next one.
  EXPECT_TRUE(late->changes.empty());

  hub().announceChange(UserDataKeyStage, 0, 1);
  EXPECT_EQ(first->changes.size(), 1u);
  EXPECT_EQ(late->changes.size(), 1u);
}

TEST_F(UserDataProxyTest, AccessWalksKeysInOrderAndListenersInRegistrationOrder) {
  auto a = std::make_shared<Recorder>();
  auto b = std::make_shared<Recorder>();
  hub().registerDelegate(b, {2});
  hub().registerDelegate(a, {1, 2});
  std::vector<UserDataDelegate*> seen;
  hub().accessAllDelegatesForKeys({2, 1}, [&](UserDataDelegate& d) { seen.push_back(&d); });
  // Key 2 comes first and gives b, then a, in registration order; key 1 gives a again. A listener
  // registered under two of the requested keys is visited once for each.
  EXPECT_EQ(seen, (std::vector<UserDataDelegate*>{b.get(), a.get(), a.get()}));
  hub().accessAllDelegatesForKeys({1}, nullptr);  // no callback: nothing happens
}

}  // namespace
}  // namespace zelvo
