/*
 * Launches the app through the fixture, then hands it what the system would: a device token, a
 * push, an opened address, a memory warning, the end of a QQ login. The effects are read at the
 * far end, in the push client's outbox and alias, the message table, the payment delegate or the
 * notifications posted. Each test calls launch() first, because the app delegate and its wiring
 * exist only from then on. Much of the state sits in process-wide singletons, so tests set it
 * explicitly and advance the loop before they look at anything that is answered later.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/subscription.h"
#include "platform/services/outbox.h"
#include "platform/services/payment_client.h"
#include "platform/services/push_service.h"
#include "src/core/model/stage_number.h"
#include "src/core/net/host_provider.h"
#include "src/curriculum/stage.h"
#include "src/outside/pingpp_pay.h"
#include "src/outside/sns_proxy.h"
#include "src/web/zelvo_url_cache.h"
#include "tests/app/launch_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::AppEvents;
using testkit::LaunchTest;

// Keeps every callback in order, which lets a test tell "not called" (empty list) from "called
// without extra" (one entry holding nullopt).
struct PayResults : PayCallback {
  std::vector<std::pair<std::int64_t, std::optional<json>>> results;
  void payment(PingppPay&, std::int64_t result, const std::optional<json>& extra) override {
    results.emplace_back(result, extra);
  }
};

class AppEventsTest : public LaunchTest {
 protected:
  // The topics the push client was asked to subscribe since the last call.
  std::vector<std::string> subscribedTopics() {
    std::vector<std::string> topics;
    const auto path = platform::Outbox::path("push");
    // If no push record was written there is no file: the stream fails to open, the loop body
    // never runs and the result is an empty list.
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      auto record = json::parse(line);
      if (record["type"] == "subscribe") topics.push_back(record["topic"]);
    }
    // Closed before the removal because some systems refuse to delete an open file. The removal is
    // what makes the next call see new records only.
    in.close();
    std::filesystem::remove(path);
    return topics;
  }
  // The platform hands the device token over again, as after a new registration.
  void deliverToken() {
    platform::UIApplication::sharedApplication().registerForRemoteNotifications();
    // The token comes back on the loop, so a check made without this step would read the state
    // from before the delivery.
    loop().advance(0.1);
  }
};

TEST_F(AppEventsTest, TheDeviceTokenSubscribesAllAndOnceLoggedInTheStagesTopic) {
  launch();
  EXPECT_TRUE(platform::PushService::sharedInstance().hasDeviceToken());
  // Reading here also empties the outbox; otherwise the launch's "all" would turn up again in the
  // first case below.
  EXPECT_EQ(subscribedTopics(), std::vector<std::string>{"all"});
  struct Case {
    const char* name;
    std::int32_t stage;
    std::vector<std::string> topics;
  };
  // Set after the launch, so the login flag has to be read at each token delivery and not
  // remembered from the start.
  ZelvoUserDefaults::setIsLogin(true);
  // StageJunior alone leads to "chuzhong". The value 2, a stage never chosen, shares "gaozhong"
  // with 1.
  for (const Case& c : {Case{"junior", StageJunior, {"all", "chuzhong"}}, Case{"senior", 1, {"all", "gaozhong"}},
                        Case{"never chosen", 2, {"all", "gaozhong"}}}) {
    SCOPED_TRACE(c.name);
    Stage::defaultStage().setCurrentZelvoStage(c.stage);
    deliverToken();
    EXPECT_EQ(subscribedTopics(), c.topics);
  }
}

TEST_F(AppEventsTest, ABoundTokenMakesTheStoredUsersIdTheAlias) {
  launch();
  EXPECT_EQ(platform::PushService::sharedInstance().alias(), std::nullopt);
  auto& client = platform::PushService::sharedInstance();
  // A user without an id, then a failed binding, leave the alias alone.
  storeUser(std::nullopt, 0);
  deliverToken();
  EXPECT_EQ(client.alias(), std::nullopt);
  // The record without an id has to go first, so that "u-42" is the one user the next delivery can
  // find.
  ZelvoDB::defaultDatabase().deleteUserInfo();
  storeUser("u-42", 0);
  client.scriptAnswer("bindDeviceToken", {false, {}});
  deliverToken();
  EXPECT_EQ(client.alias(), std::nullopt);
  // A default answer replaces the failed one while the stored user stays the same, so the alias
  // appearing now shows that the failure alone had held it back.
  client.scriptAnswer("bindDeviceToken", {});
  deliverToken();
  EXPECT_EQ(client.alias(), "u-42");
}

TEST_F(AppEventsTest, APushWithAMessageIsStoredThroughEitherEntry) {
  launch();
  // The payload is JSON text inside the JSON, hence the dump(). Each delivery gets its own id, so
  // the final count of 3 stands for three separate messages.
  auto push = [](const char* id) {
    return json{{"_id_", id},
                {"aps", {{"alert", "新消息"}}},
                {"payload", json{{"type", "message"},
                                 {"data", {{"type", "text"}, {"id", id}, {"timestamp", 5}, {"content", {{"title", "t"}}}}}}
                                .dump()}};
  };
  AppEvents::receivePush(push("m-1"));
  auto& app = platform::UIApplication::sharedApplication();
  delegate()->applicationDidReceiveRemoteNotification(app, push("m-2"));
  // Starts empty, so a handler that is never called fails the check. The loop is not advanced in
  // between: the handler must have run by the time the delegate's method returns.
  std::optional<platform::UIBackgroundFetchResult> ended;
  delegate()->applicationDidReceiveRemoteNotificationFetchCompletionHandler(
      app, push("m-3"), [&](platform::UIBackgroundFetchResult result) { ended = result; });
  EXPECT_EQ(ended, platform::UIBackgroundFetchResult::NewData);
  EXPECT_EQ(ZelvoDB::defaultDatabase().getMessage().size(), 3u);
}

TEST_F(AppEventsTest, APaymentReturnReachesThePayingScreenByItsCode) {
  launch();
  auto results = std::make_shared<PayResults>();
  auto& pay = PingppPay::sharedPingPay();
  pay.setPayCallbackDelegate(results);
  // Has to stay 0 through all the cases, even for code 11, where the delegate hears nothing
  // either.
  int notices = 0;
  auto notification = platform::observeNotification("ping_plus_plus_result_notificayion",
                                                    [&](const platform::NSNotification&) { ++notices; });
  // No amount is set, which is why the paid case expects an extra_amount of 0.0.
  auto order = std::make_shared<PayEntity>();
  order->setChannel("alipay");
  order->setCallbackUrl("https://zelvo.test/paid");

  struct Case {
    const char* name;
    std::optional<std::int64_t> code;  // nothing: paid
    bool withOrder;
    std::optional<std::int64_t> result;  // nothing: no delegate hears of it
    std::optional<json> extra;
  };
  // A failed payment hands back the channel only; the callback address and the amount belong to a
  // paid order.
  const json channel = {{"extra_channel", "alipay"}};
  // The codes are translated, not passed on: 4 becomes 6 while 5 becomes 4. Without an order the
  // result is the same and just the extra is missing, as the two code 5 rows show.
  const Case cases[] = {
      {"paid", std::nullopt, true, 0,
       json{{"extra_channel", "alipay"}, {"extra_callback_url", "https://zelvo.test/paid"}, {"extra_amount", 0.0}}},
      {"paid without an order", std::nullopt, false, 0, std::nullopt},
      {"code 3", 3, true, 5, channel},
      {"code 4", 4, true, 6, channel},
      {"code 5", 5, true, 4, channel},
      {"code 9", 9, true, 2, channel},
      {"code 10", 10, true, 1, channel},
      {"code 5 without an order", 5, false, 4, std::nullopt},
      {"code 11", 11, true, std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    results->results.clear();
    // The entity lives in the singleton, so a case without an order must set null or it would
    // inherit the previous one.
    pay.setSharedPayEntity(c.withOrder ? order : nullptr);
    platform::PaymentClient::sharedInstance().scriptOutcome(
        {c.code ? "fail" : "success",
         c.code ? std::optional<platform::PaymentError>(platform::PaymentError{*c.code}) : std::nullopt});
    // True for code 11 as well: the address counts as taken even when no result is passed on.
    EXPECT_TRUE(AppEvents::openURL("zelvo_payment://pingpp?result=x", "com.alipay"));
    loop().advance(0.1);
    if (!c.result) {
      EXPECT_TRUE(results->results.empty());
      continue;
    }
    // Stops before the element accesses below if the delegate was called not at all or twice.
    ASSERT_EQ(results->results.size(), 1u);
    EXPECT_EQ(results->results[0].first, *c.result);
    EXPECT_EQ(results->results[0].second, c.extra);
  }
  EXPECT_EQ(notices, 0);
}

TEST_F(AppEventsTest, AURLThePaymentClientRefusesIsNotTaken) {
  launch();
  EXPECT_FALSE(AppEvents::openURL("wx123456://oauth?code=abc", "com.tencent.xin"));
  // Differs from the accepted address in two ways: it has no query, and this entry names no source
  // app.
  EXPECT_FALSE(delegate()->applicationHandleOpenURL(platform::UIApplication::sharedApplication(),
                                                    "zelvo_payment://pingpp"));
}

TEST_F(AppEventsTest, AMemoryWarningDropsTheAnswersTheAppsOwnURLCacheHeld) {
  launch();
  const auto previous = platform::NSURLCache::sharedURLCache();
  auto cache = std::make_shared<ZelvoURLCache>();
  platform::NSURLCache::setSharedURLCache(cache);
  platform::HttpRequest page;
  page.url = HostProvider::globalHost() + "/css/question.css";
  // Makes sure the cache holds an answer beforehand; an empty cache at the end would otherwise
  // prove nothing.
  ASSERT_TRUE(cache->cachedResponseForRequest(page));
  AppEvents::receiveMemoryWarning();
  // The shared cache outlives the test, so the earlier one goes back. The local pointer keeps the
  // test's cache alive for the checks.
  platform::NSURLCache::setSharedURLCache(previous);
  EXPECT_TRUE(cache->cachedResponses().empty());
  EXPECT_EQ(cache->cacheContentLength(), 0);
}

TEST_F(AppEventsTest, HowAQQLoginEndedReachesTheGatewayBeforeTheBindStatus) {
  launch();
  // The weak pointer keeps the authorisation from owning the app delegate it reports to.
  auto oauth = std::make_shared<platform::QQAuthorization>("qq-id", std::weak_ptr<platform::QQLoginDelegate>(delegate()));
  delegate()->setTencentOAuth(oauth);
  // Both observers write to one list, so the expected value fixes the order across the two
  // notifications as well as their content.
  std::vector<json> heard;
  auto responses = platform::observeNotification(ZelvoDidReceiveResponse, [&](const platform::NSNotification& note) {
    heard.push_back(note.object);
  });
  auto bound = platform::observeNotification("ZelvoDidBindWithQQ", [&](const platform::NSNotification& note) {
    // A missing bind_status would be recorded as 0, which matches neither the 3 of a failed login
    // nor the 4 of a missing network.
    heard.push_back(note.object.value("bind_status", 0));
  });
  oauth->failLogin(true);
  loop().advance(0.1);
  oauth->failWithoutNetwork();
  loop().advance(0.1);
  EXPECT_EQ(heard, (std::vector<json>{{{"qq_login", "failure"}, {"userTookAction", true}}, 3,
                                      {{"qq_login", "networkissue"}}, 4}));
}

TEST_F(AppEventsTest, LaunchMakesTheAppTheGatewaysDelegate) {
  launch();
  // The entity and the handler are null; all that matters is that type 11 travels through the
  // gateway to the delegate set at launch.
  SnsProxy::defaultSnsProxy().shareEntity(nullptr, 11, nullptr);
  EXPECT_EQ(delegate()->requestLoginType(), 11);
}

}  // namespace
}  // namespace zelvo
