// What reaches the app from outside without a request of its own, bent out of shape: a push's
// user info and payload, and the answers the platforms' apps send back when they open the app.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/application.h"
#include "src/core/db/zelvo_db.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/outside/push_proxy.h"
#include "src/outside/sns_message.h"
#include "src/outside/sns_phone.h"
#include "src/outside/sns_qq.h"
#include "src/outside/sns_sina_weibo.h"
#include "src/outside/sns_weixin.h"
#include "tests/support/bent_replies.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/app_events.h"

namespace zelvo {
namespace {

using nlohmann::json;

// One object fills both roles: the app is launched with it as delegate, and the push proxy is
// handed the same one.
struct BentPushApp : platform::UIApplicationDelegate, platform::PushServiceDelegate {};

// The test parameter is the seed handed to the bender, so each test body runs once per seed.
class BentPayloadsTest : public testkit::ScreenFixtureOn<testkit::WindowTest>,
                         public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  BentPayloadsTest() { ZelvoDB::registerDB({"CourseProxy", nullptr}); }

  // The value bent by the seed; nothing when the bent text is no longer JSON.
  json bent(const std::string& where, const json& value) const {
    // Parsing with exceptions off marks bad text as discarded, so callers must test is_discarded()
    // before using the result.
    return json::parse(bender.bent(where, value.dump()), nullptr, false);
  }
  // Success and failure raise the same counter, so heard tells how often a request ended, either
  // way.
  std::shared_ptr<SnsHandler> recorder() {
    return SnsHandler::initWithSuccess([this](const json&) { ++heard; }, [this](std::int64_t, const auto&) { ++heard; });
  }

  testkit::ReplyBender bender{GetParam()};
  int heard = 0;
};

TEST_P(BentPayloadsTest, APushStoresAtMostItsOneMessage) {
  auto app = std::make_shared<BentPushApp>();
  testkit::AppEvents::launch(app);
  PushProxy::defaultProxy().registerToolsByToolsType(PushProxy::kPushService, app);
  showInNavigation(std::make_shared<BaseThemeController>());
  const json message = {{"type", "message"},
                        {"data",
                         {{"type", "wenda"},
                          {"id", "m-1"},
                          {"timestamp", 1781000000},
                          {"content", {{"title", "解题思路"}, {"problem_id", "p-9"}}}}}};
  // The payload travels as a JSON text inside the user info: both are bent.
  const json userInfo = {{"_id_", "n-1"}, {"payload", bender.bent("/push/payload", message.dump())},
                         {"aps", {{"alert", "有人回答了你的问题"}}}};
  // In this first delivery the outer user info is intact and only the payload text is bent.
  PushProxy::defaultProxy().handleReceivedMessage(userInfo);
  // Bending may have left bytes that are not valid UTF-8, on which dump() throws by default; the
  // replace handler lets the text be built anyway.
  const std::string infoText = userInfo.dump(-1, ' ', false, json::error_handler_t::replace);
  if (json info = json::parse(bender.bent("/push", infoText), nullptr, false); !info.is_discarded()) {
    PushProxy::defaultProxy().handleReceivedMessage(info);
  }
  loop().advance(5);
  // Both deliveries stem from the same message m-1, so a second row would mean that one push was
  // stored twice. None at all is fine, as the payload may have become unreadable.
  EXPECT_LE(ZelvoDB::defaultDatabase().getMessage().size(), 1u);
}

TEST_P(BentPayloadsTest, EachPlatformsAnswerEndsItsLoginOrShareAtMostOnce) {
  // handlerKey says which handler the answer may end: the login one for the first three channels,
  // the share one for SnsMessage.
  struct Answer {
    SNS& channel;
    const char* handlerKey;
    json response;
  };
  const std::vector<Answer> answers = {
      {SnsQQ::defaultSns(), kSnsHandlerSSO, {{"qq_login", "failure"}, {"userTookAction", true}}},
      {SnsSinaWeibo::defaultSns(), kSnsHandlerSSO,
       {{"kind", "auth"}, {"statusCode", 0}, {"accessToken", "wb-token"}, {"userID", "wb-uid"}}},
      {SnsWeixin::defaultSns(), kSnsHandlerSSO, {{"kind", "auth"}, {"errCode", 0}, {"code", "wx-code"}, {"state", "s"}}},
      {SnsMessage::defaultSns(), kSnsHandlerShare, {{"result", 1}}},
  };
  for (const auto& answer : answers) {
    SCOPED_TRACE(answer.response.dump());
    heard = 0;
    answer.channel.setHandlers({{answer.handlerKey, recorder()}});
    if (json response = bent("/answer", answer.response); !response.is_discarded()) {
      answer.channel.handleResponse(response);
    }
    // Gives callbacks that come later through the loop time to arrive, so a second one is counted
    // too.
    loop().advance(1);
    EXPECT_LE(heard, 1);
  }
  heard = 0;
  // The phone channel is fed through receiveData() instead of handleResponse(), so it stands
  // outside the table.
  SnsPhone::defaultSns().setHandlers({{kSnsHandlerSSO, recorder()}});
  const json bound = {{"bindPhoneStatus", "bindPhoneSuccess"}, {"bindPhoneResponse", {{"status", 200}, {"phone", "138"}}}};
  if (json data = bent("/phone", bound); !data.is_discarded()) SnsPhone::defaultSns().receiveData(data, "");
  EXPECT_LE(heard, 1);
}

INSTANTIATE_TEST_SUITE_P(Seeds, BentPayloadsTest, ::testing::ValuesIn(testkit::kBentSeeds), testkit::bentSeedName);

}  // namespace
}  // namespace zelvo
