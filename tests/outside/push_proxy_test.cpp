/*
 * Push messages are followed from the raw user info to the message table, the toast and the outbox
 * of the push client. The fixture launches the app and registers the push service, after which
 * each test hands a built payload to the proxy and reads back what was stored, shown and
 * acknowledged. Which screen is in front decides about the toast, and the tool type decides
 * whether the proxy acts on a push or a token. The last tests cover the device token and
 * registrations that must have no effect.
 */
#include "src/outside/push_proxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/services/outbox.h"
#include "platform/ui/application.h"
#include "src/controls/toaster.h"
#include "src/community/message_proxy.h"
#include "src/core/db/zelvo_db.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/frame/base/base_theme_controller.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/app_events.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::AppEvents;

// The application's side of a push registration: the token the platform hands over, and the
// answers of the client's requests.
struct PushDelegate : platform::UIApplicationDelegate, platform::PushServiceDelegate {
  // Kept as raw bytes, because the tests hand the same token back to the proxy and also search the
  // outbox for it.
  std::vector<std::vector<std::uint8_t>> tokens;
  std::vector<std::string> succeeded;
  void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::UIApplication&,
                                                                   const std::vector<std::uint8_t>& token) override {
    tokens.push_back(token);
  }
  void pushRequestSucceeded(const std::string& request, const json&) override { succeeded.push_back(request); }
};

// The payload travels as JSON text inside the user info, so an object is dumped first. A string
// goes in unchanged, which lets a test send text that is not JSON, and a null alert leaves out the
// whole aps part.
json push(const json& payload, const char* alert = "有人回答了你的问题") {
  json userInfo = {{"_id_", "n-1"}, {"payload", payload.is_string() ? payload : json(payload.dump())}};
  if (alert) userInfo["aps"] = {{"alert", alert}};
  return userInfo;
}

// The defaults describe a well-formed message, and a test changes or erases just the part it is
// about.
json message(const char* type, const char* id = "m-1", const char* title = "解题思路") {
  return {{"type", "message"},
          {"data",
           {{"type", type},
            {"id", id},
            {"timestamp", 1781000000},
            {"content", {{"title", title}, {"problem_id", "p-9"}}}}}};
}

class PushProxyTest : public testkit::ScreenFixtureOn<testkit::WindowTest> {
 protected:
  // The members declared below are already initialized when this body runs, so the delegate exists
  // before launch and registration use it.
  PushProxyTest() {
    AppEvents::launch(app);
    proxy.registerToolsByToolsType(PushProxy::kPushService, app);
  }

  std::vector<MessageEntity> stored() { return ZelvoDB::defaultDatabase().getMessage(); }
  // With the titles of text and link messages.
  std::vector<MessageEntity> listed() { return ZelvoDB::defaultDatabase().getMessageForType(MessageProxy::kAllTypes); }
  // A missing outbox file reads as empty text, so searches in it simply find nothing.
  std::string outboxText() { return platform::readFile(platform::Outbox::path("push")).value_or(""); }

  std::shared_ptr<PushDelegate> app = std::make_shared<PushDelegate>();
  PushProxy& proxy = PushProxy::defaultProxy();
};

TEST_F(PushProxyTest, AMessageIsStoredAndToastedOnAnOlderScreenInFront) {
  // The type of the screen in front matters: with this controller a toast appears, with the
  // themable one in the next test it does not.
  showInNavigation(std::make_shared<BaseThemeController>());
  proxy.handleReceivedMessage(push(message("wenda")));

  auto messages = stored();
  ASSERT_EQ(messages.size(), 1u);
  const auto& m = messages[0];
  EXPECT_EQ(m.messageId(), "m-1");
  EXPECT_EQ(m.type(), MessageEntity::kWenda);
  EXPECT_EQ(m.timestamp(), 1781000000);
  EXPECT_FALSE(m.read());
  EXPECT_FALSE(m.deleted());
  // The content is stored as JSON text and is parsed again here, so key order and spacing do not
  // affect the comparison.
  EXPECT_EQ(json::parse(m.messageContent().value()), (json{{"title", "解题思路"}, {"problem_id", "p-9"}}));
  auto toast = toastOnScreen();
  ASSERT_TRUE(toast);
  EXPECT_EQ(toast->text, "有人回答了你的问题");
  EXPECT_EQ(toast->context, ToastContextPositive);
  // The acknowledgement uses the id of the push, n-1, and not the id of the message, m-1.
  EXPECT_NE(outboxText().find(R"({"id":"n-1","type":"opened"})"), std::string::npos);
}

TEST_F(PushProxyTest, WithoutAnOlderScreenInFrontTheMessageIsOnlyStored) {
  // An older screen under a tapped push opens the notification page: tests/community/screens.
  for (bool inBackground : {false, true}) {
    SCOPED_TRACE(inBackground ? "tapped" : "in front");
    // Both rounds send the same message id, so the table is emptied to make sure that the one row
    // counted was stored in this round.
    ZelvoDB::defaultDatabase().wipeMessage();
    auto screen = std::make_shared<BaseThemableController>();
    auto navigation = showInNavigation(screen);
    if (inBackground) AppEvents::pressHome();
    proxy.handleReceivedMessage(push(message("text")));
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_FALSE(toastOnScreen());
    // The toast must not be queued for later either.
    EXPECT_TRUE(waitingToasts().empty());
    // The same screen still on top means that the push opened no page over it.
    EXPECT_EQ(navigation->topViewController(), screen);
    AppEvents::returnToApp();
  }
}

TEST_F(PushProxyTest, WhatIsNoStoredMessageIsDroppedAfterTheAcknowledgement) {
  showInNavigation(std::make_shared<BaseThemeController>());
  struct Case {
    const char* name;
    json userInfo;
  };
  json noData = message("text");
  noData.erase("data");
  json noId = message("text");
  noId["data"].erase("id");
  // Each case breaks one link of the chain from user info through payload and data to the id. The
  // payload that is not text is written out by hand, because push() would turn the object into a
  // string.
  const Case cases[] = {
      {"another payload type", push(json{{"type", "notice"}, {"data", message("text")["data"]}})},
      {"payload not JSON", push(json("{not json"))},
      {"payload not text", json{{"_id_", "n-1"}, {"payload", message("text")}, {"aps", {{"alert", "a"}}}}},
      {"no alert", push(message("text"), nullptr)},
      {"alert not text", json{{"payload", message("text").dump()}, {"aps", {{"alert", 3}}}}},
      {"no data", push(noData)},
      {"data not an object", push(json{{"type", "message"}, {"data", "m-1"}})},
      {"data without an id", push(noId)},
      {"not an object at all", json::array({1, 2})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    proxy.handleReceivedMessage(c.userInfo);
    // Checked after each case, so the trace names the one that stored a row.
    EXPECT_TRUE(stored().empty());
  }
  EXPECT_FALSE(toastOnScreen());
  // Every one was acknowledged, with or without an id.
  int acknowledged = 0;
  // The search position is set inside the condition, and the increment moves it past the start of
  // the last match so that the same entry is not counted twice.
  for (std::size_t at = 0; (at = outboxText().find(R"("type":"opened")", at)) != std::string::npos; ++at) {
    ++acknowledged;
  }
  // One acknowledgement for each case, so being dropped does not suppress it and no case is
  // acknowledged twice.
  EXPECT_EQ(acknowledged, static_cast<int>(std::size(cases)));
}

TEST_F(PushProxyTest, ASecondPushOfAnIdReplacesTheRowAndOddContentStillStores) {
  showInNavigation(std::make_shared<BaseThemableController>());
  proxy.handleReceivedMessage(push(message("link", "m-1", "旧")));
  // Both flags are set on the first row, so the later checks show that the second push cleared
  // them and did not only change the title.
  ZelvoDB::defaultDatabase().markReadByMessageId("m-1");
  ZelvoDB::defaultDatabase().markDeleteByMessageId("m-1");
  proxy.handleReceivedMessage(push(message("link", "m-1", "新")));
  // Titles are filled in by this query, which is why the plain stored() is not used here.
  auto messages = listed();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title(), "新");
  EXPECT_FALSE(messages[0].read());
  EXPECT_FALSE(messages[0].deleted());

  // An unknown type name, a content that is not an object, a timestamp given as text.
  json odd = message("poll", "m-2");
  // Each of the three oddities has its own fallback: the unknown type becomes 0, the content is
  // left unset, and the numeric text is read as 1781000001.
  odd["data"]["content"] = "纯文本";
  odd["data"]["timestamp"] = "1781000001";
  proxy.handleReceivedMessage(push(odd));
  messages = stored();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[1].type(), 0);
  EXPECT_EQ(messages[1].timestamp(), 1781000001);
  EXPECT_EQ(messages[1].messageContent(), std::nullopt);
}

TEST_F(PushProxyTest, TheTokenGoesToTheClientOnlyOnceRegisteredAndNeverToTheOutbox) {
  // Registering asked the platform for the token, which comes a turn later.
  loop().advance(0);
  ASSERT_EQ(app->tokens.size(), 1u);
  ASSERT_EQ(app->tokens[0].size(), 32u);
  EXPECT_EQ(app->succeeded, std::vector<std::string>{"registerApp"});
  auto& client = platform::PushService::sharedInstance();

  // With tool type 0 the proxy keeps the token to itself, although the client is registered.
  proxy.setToolsType(0);
  proxy.bindDeviceToken(app->tokens[0]);
  EXPECT_FALSE(client.hasDeviceToken());

  // Logout's unregistration leaves the tool type at 1, so a token is still handed on.
  proxy.setToolsType(PushProxy::kPushService);
  // Unregistering changes the client but not the tool type, and the tool type is what decides
  // about passing on a token.
  proxy.unregisterToolsByToolsType(PushProxy::kPushService);
  EXPECT_FALSE(client.isRegistered());
  EXPECT_EQ(proxy.toolsType(), PushProxy::kPushService);
  proxy.bindDeviceToken(app->tokens[0]);
  EXPECT_TRUE(client.hasDeviceToken());

  std::string hex;
  for (auto b : app->tokens[0]) {
    // Two hex digits and the terminating zero.
    char pair[3];
    std::snprintf(pair, sizeof pair, "%02x", b);
    hex += pair;
  }
  const auto text = outboxText();
  // The binding has to be logged, otherwise the two searches for the token would pass on an empty
  // outbox.
  EXPECT_NE(text.find("bind_device_token"), std::string::npos);
  EXPECT_EQ(text.find(hex), std::string::npos);
  // The first 16 digits stand for 8 of the 32 bytes, so a shortened token would be noticed too.
  EXPECT_EQ(text.find(hex.substr(0, 16)), std::string::npos);
}

TEST_F(PushProxyTest, ARegistrationWithoutADelegateOrForAnotherToolRegistersNothing) {
  // The fixture has already registered the client, so that is undone before the refused
  // registrations are tried.
  platform::PushService::sharedInstance().unregister();
  proxy.registerToolsByToolsType(PushProxy::kPushService, nullptr);
  EXPECT_FALSE(platform::PushService::sharedInstance().isRegistered());
  proxy.registerToolsByToolsType(2, app);
  EXPECT_FALSE(platform::PushService::sharedInstance().isRegistered());
  // The other tool is remembered even though nothing was registered for it.
  EXPECT_EQ(proxy.toolsType(), 2);
  proxy.handleReceivedMessage(push(message("text")));
  // With that tool type in place a push is not even acknowledged.
  EXPECT_EQ(outboxText().find("opened"), std::string::npos);
}

}  // namespace
}  // namespace zelvo
