/*
 * Checks registration for remote notifications and the delivery of pushes through a delegate that
 * records each call. Registration answers come on a later turn of the loop, so tests look once
 * before loop().runPending() and once after it, or only after it. A push may arrive in use, by a
 * tap or with the launch, and must end in a single delegate call. The device token is compared
 * across restartProcess() to show that it is kept in the data root.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "tests/support/app_test.h"
#include "tests/support/ui/app_events.h"

namespace zelvo::platform {
namespace {

using testkit::AppEvents;

class PushDelegate : public UIApplicationDelegate {
 public:
  explicit PushDelegate(bool fetchEntry) : fetchEntry_(fetchEntry) {}

  void applicationDidRegisterUserNotificationSettings(UIApplication&, const UIUserNotificationSettings& s) override {
    settingsTypes.push_back(s.types);
  }
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(UIApplication&,
                                                                   const std::vector<std::uint8_t>& token) override {
    tokens.push_back(token);
  }
  void applicationDidFailToRegisterForRemoteNotificationsWithError(UIApplication&, const NSError& error) override {
    failures.push_back(error);
  }
  void applicationDidReceiveRemoteNotification(UIApplication& app, const nlohmann::json& userInfo) override {
    // The entry's name is stored with the state and payload, so one list shows both which entry
    // was called and how often.
    calls.push_back({"plain", app.applicationState(), userInfo});
  }
  void applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      UIApplication& app, const nlohmann::json& userInfo, std::function<void(UIBackgroundFetchResult)> done) override {
    calls.push_back({"fetch", app.applicationState(), userInfo});
    // The call is recorded before this check, because a failed ASSERT returns from this method
    // only; the test itself goes on and still sees the call.
    ASSERT_TRUE(done);
    done(UIBackgroundFetchResult::NewData);
  }
  // Both receive methods are always overridden in this class, so overriding cannot tell the
  // application which one is meant. This answer does: false sends a push to the plain entry, true
  // to the fetch entry.
  bool implementsApplicationDidReceiveRemoteNotificationFetchCompletionHandler() const override { return fetchEntry_; }

  struct Call {
    std::string entry;
    UIApplicationState state;
    nlohmann::json userInfo;
  };
  std::vector<Call> calls;
  std::vector<std::vector<std::uint8_t>> tokens;
  std::vector<NSError> failures;
  std::vector<unsigned> settingsTypes;

 private:
  bool fetchEntry_;
};

class RemoteNotificationTest : public testkit::AppTest {};

TEST_F(RemoteNotificationTest, TheDeviceTokenComesOnALaterTurnAndStaysTheSameForTheDataRoot) {
  auto delegate = std::make_shared<PushDelegate>(false);
  AppEvents::launch(delegate);
  auto& app = UIApplication::sharedApplication();
  app.registerForRemoteNotifications();
  // Nothing may arrive inside the register call itself; the token comes only once the loop has
  // run.
  EXPECT_TRUE(delegate->tokens.empty());
  loop().runPending();
  ASSERT_EQ(delegate->tokens.size(), 1u);
  EXPECT_EQ(delegate->tokens[0].size(), 32u);
  EXPECT_TRUE(app.isRegisteredForRemoteNotifications());

  restartProcess();
  auto next = std::make_shared<PushDelegate>(false);
  AppEvents::launch(next);
  // The second registration goes through the other register call, in a new process with a new
  // delegate, and must still give the same 32 bytes.
  UIApplication::sharedApplication().registerForRemoteNotificationTypes(UIRemoteNotificationTypeAlert);
  loop().runPending();
  ASSERT_EQ(next->tokens.size(), 1u);
  EXPECT_EQ(next->tokens[0], delegate->tokens[0]);
}

TEST_F(RemoteNotificationTest, ATokenThatCannotBeKeptEndsInTheFailureCall) {
  // Puts a directory with something in it where the token would be stored, so no file can be
  // written or moved there. It has to exist before registration starts.
  std::filesystem::create_directories(home() / "Library" / "device_token" / "in_the_way");
  auto delegate = std::make_shared<PushDelegate>(false);
  AppEvents::launch(delegate);
  UIApplication::sharedApplication().registerForRemoteNotifications();
  loop().runPending();
  EXPECT_TRUE(delegate->tokens.empty());
  ASSERT_EQ(delegate->failures.size(), 1u);
  EXPECT_FALSE(UIApplication::sharedApplication().isRegisteredForRemoteNotifications());
}

TEST_F(RemoteNotificationTest, SettingsAreKeptAtOnceAndTheDelegateHearsOfThemLater) {
  auto delegate = std::make_shared<PushDelegate>(false);
  AppEvents::launch(delegate);
  UIUserNotificationCategory category{"category1", {}};
  category.setActions({{"action1_identifer", "Accept"}}, UIUserNotificationActionContext::Default);
  const unsigned types = UIUserNotificationTypeBadge | UIUserNotificationTypeSound | UIUserNotificationTypeAlert;
  auto& app = UIApplication::sharedApplication();
  app.registerUserNotificationSettings(UIUserNotificationSettings::settingsForTypes(types, {category}));
  ASSERT_TRUE(app.currentUserNotificationSettings());
  // Read back before the loop runs: the settings are in force at once, while the delegate has
  // heard nothing yet.
  EXPECT_EQ(app.currentUserNotificationSettings()->categories.at(0).identifier, "category1");
  EXPECT_TRUE(delegate->settingsTypes.empty());
  loop().runPending();
  EXPECT_EQ(delegate->settingsTypes, std::vector<unsigned>{types});
}

// However the push comes, it reaches exactly one entry: the fetch entry when implemented.
TEST_F(RemoteNotificationTest, APushReachesExactlyOneEntry) {
  // The payload is a string that holds JSON, not a nested object, and must arrive unparsed, as the
  // comparison with `push` below shows.
  const nlohmann::json push = {{"aps", {{"alert", "新消息"}}}, {"payload", "{\"type\":\"message\"}"}};
  struct Case {
    const char* how;
    bool fetchEntry;
  } cases[] = {{"in use", true}, {"in use", false}, {"tapped", true},   {"tapped", false},
               {"launch", true}, {"launch", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + (c.fetchEntry ? ", fetch entry" : ", plain entry"));
    // Each case needs an application that has not been launched yet, and a new delegate whose call
    // list starts empty.
    restartProcess();
    auto delegate = std::make_shared<PushDelegate>(c.fetchEntry);
    // A push that is tapped or comes with the launch is delivered before the app becomes active;
    // only one received in use finds it Active already.
    UIApplicationState expected = UIApplicationState::Inactive;
    if (std::string(c.how) == "launch") {
      UIApplicationLaunchOptions options;
      options.remoteNotification = push;
      AppEvents::launch(delegate, options);
    } else {
      AppEvents::launch(delegate);
      if (std::string(c.how) == "in use") {
        AppEvents::receivePush(push);
        expected = UIApplicationState::Active;
      } else {
        AppEvents::pressHome();
        EXPECT_TRUE(AppEvents::openPush(push));
      }
    }
    // Catches both a lost push and one delivered twice, such as once from the launch options and
    // again as a normal receipt.
    ASSERT_EQ(delegate->calls.size(), 1u);
    EXPECT_EQ(delegate->calls[0].entry, c.fetchEntry ? "fetch" : "plain");
    EXPECT_EQ(delegate->calls[0].state, expected);
    EXPECT_EQ(delegate->calls[0].userInfo, push);
    EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  }
}

}  // namespace
}  // namespace zelvo::platform
