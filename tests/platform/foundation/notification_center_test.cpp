/*
 * Tests the default notification center: matching by name and sender, removal, and changes to the
 * observer list during a post. The center does not keep observers alive, so a test holds a shared
 * pointer for as long as it wants calls. Most blocks append to heard, which then shows both who
 * was called and in which order.
 */
#include "platform/foundation/notification_center.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

class NotificationCenterTest : public testkit::AppTest {
 protected:
  NSNotificationCenter& center() { return NSNotificationCenter::defaultCenter(); }

  // An observer whose calls land in `heard`.
  std::shared_ptr<int> listen(const std::string& name, const std::string& label,
                              const void* sender = nullptr) {
    // The integer only serves as an identity. The caller has to keep the returned pointer, since
    // dropping it ends the calls.
    auto observer = std::make_shared<int>(0);
    center().addObserver(
        observer, name,
        [this, label](const NSNotification& n) { heard.push_back(label + ":" + n.name); }, sender);
    return observer;
  }

  std::vector<std::string> heard;
};

TEST_F(NotificationCenterTest, DeliversByNameWithObjectAndUserInfo) {
  auto a = listen("a", "A");
  // An empty name hears every post.
  auto all = listen("", "all");
  nlohmann::json object, userInfo;
  auto keep = std::make_shared<int>(0);
  center().addObserver(keep, "a", [&](const NSNotification& n) {
    object = n.object;
    userInfo = n.userInfo;
  });

  center().postNotificationName("a", {{"status", 1}}, {{"k", "v"}});
  center().postNotificationName("b");

  // Both observers match "a" and are called in the order they were added.
  EXPECT_EQ(heard, (std::vector<std::string>{"A:a", "all:a", "all:b"}));
  EXPECT_EQ(object, (nlohmann::json{{"status", 1}}));
  EXPECT_EQ(userInfo, (nlohmann::json{{"k", "v"}}));
}

TEST_F(NotificationCenterTest, SenderFilterHearsOnlyThatSender) {
  // Only the addresses matter: they stand for two different senders.
  int mine = 0, other = 0;
  auto observer = listen("n", "mine", &mine);
  center().postNotificationName("n", nullptr, nullptr, &other);
  center().postNotificationName("n", nullptr, nullptr, &mine);
  EXPECT_EQ(heard, (std::vector<std::string>{"mine:n"}));
}

TEST_F(NotificationCenterTest, ObserverThatIsGoneIsSkipped) {
  auto a = listen("n", "A");
  auto b = listen("n", "B");
  b.reset();
  center().postNotificationName("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"A:n"}));
}

TEST_F(NotificationCenterTest, RemoveByObserverAndByName) {
  auto observer = std::make_shared<int>(0);
  center().addObserver(observer, "x", [&](const NSNotification& n) { heard.push_back(n.name); });
  center().addObserver(observer, "y", [&](const NSNotification& n) { heard.push_back(n.name); });
  center().removeObserver(observer, "x");
  center().postNotificationName("x");
  center().postNotificationName("y");
  EXPECT_EQ(heard, (std::vector<std::string>{"y"}));

  // A weak reference taken from the observer still names it once the object is being destroyed.
  std::weak_ptr<void> weak = observer;
  observer.reset();
  // The object is gone and weak can no longer be locked, yet removal still has to accept it.
  center().removeObserver(weak);
  center().postNotificationName("y");
  EXPECT_EQ(heard, (std::vector<std::string>{"y"}));
}

TEST_F(NotificationCenterTest, ObserversMayChangeTheListWhileBeingTold) {
  auto later = std::make_shared<int>(0);
  auto victim = std::make_shared<int>(0);
  auto changer = std::make_shared<int>(0);
  center().addObserver(changer, "n", [&](const NSNotification&) {
    heard.push_back("changer");
    // The block goes on using its captures after removing itself, so the center has to keep it
    // alive until it returns.
    center().removeObserver(changer);
    center().removeObserver(victim);
    center().addObserver(later, "n", [&](const NSNotification&) { heard.push_back("later"); });
  });
  center().addObserver(victim, "n", [&](const NSNotification&) { heard.push_back("victim"); });

  // The victim was registered when the post began but is removed before its turn, so it must stay
  // silent. The observer added during the post waits for the next one.
  center().postNotificationName("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"changer"}));
  center().postNotificationName("n");
  EXPECT_EQ(heard, (std::vector<std::string>{"changer", "later"}));
}

TEST_F(NotificationCenterTest, PostsFromAnotherThreadAreDeliveredOnThatThread) {
  auto observer = std::make_shared<int>(0);
  std::thread::id deliveredOn;
  center().addObserver(observer, "n",
                       [&](const NSNotification&) { deliveredOn = std::this_thread::get_id(); });
  std::thread::id poster;
  std::thread thread([&] {
    poster = std::this_thread::get_id();
    center().postNotificationName("n");
  });
  // Joining makes it safe to read both ids. The loop is not pumped, so delivery put off to the
  // main loop would leave deliveredOn at its default and fail the comparison.
  thread.join();
  EXPECT_EQ(deliveredOn, poster);
}

}  // namespace
}  // namespace zelvo::platform
