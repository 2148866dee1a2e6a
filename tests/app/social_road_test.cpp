/*
 * Follows a social login all the way round: the app asks a fake QQ, WeChat or Weibo app, the
 * answer returns as an opened address, the token is stored and then reported to the fake server.
 * The fixture launches a logged-in student, bind() starts a login and gathers its outcome in
 * `heard`, and answerTo() builds the returning address from the request the fake app received.
 * That fixes the order in a test: bind, set the reply, open the answer, then wait for `heard`. The
 * tests cover the full round with replays, the absence of the platforms' apps, and the progress
 * alert.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/foundation/url_opener.h"
#include "platform/services/social_client.h"
#include "platform/ui/alert_view.h"
#include "src/outside/sns_proxy.h"
#include "src/outside/sns_share_entity.h"
#include "tests/app/launch_fixture.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/overlay_probe.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::OverlayProbe;
using testkit::AppEvents;
using testkit::FakeSocialApp;
using testkit::LaunchTest;

// Each completed login ends in one request to this route, so counting its requests counts the
// logins that got through to the server.
constexpr const char* kReport = "/api/v1/oauth/report";

// A logged-in student launched with the platforms' keys and apps, binding accounts as the
// profile does: the platform's app answers by opening the app with an address of its scheme.
class SocialRoadTest : public LaunchTest {
 protected:
  // The answers are set in the constructor because SetUp() launches the app, which may already ask
  // the server.
  SocialRoadTest() {
    server.on("GET", kReport).json({{"status", 200}});
    server.on("GET", "/api/v1/users/info").json({{"status", 200}, {"nick", "小明"}});
    // The session check of each return to the app finds the student signed in.
    server.on("GET", "/api/v1/users/status").json({{"status", 200}, {"result", "user"}, {"code", "u-1"}});
  }

  void SetUp() override {
    // These values decide the address schemes used below: "tencent" + "qq1105", "wx8866" as it
    // stands, and "wb" + "k3f9wb".
    giveKeys({{"tencent_app_id", "qq1105"}, {"weixin_app_id", "wx8866"}, {"sina_weibo_app_key", "k3f9wb"}});
    beenHereBefore(true);
    storeUser("u-1", 2027);
    launch();
  }

  // Starts the login of the type; the heard blocks land in `heard`.
  void bind(std::int32_t type) {
    // The callbacks hold the fixture's `this` and may run long after bind() returns, while the
    // loop is being advanced.
    SnsProxy::defaultSnsProxy().SSOLoginWithType(
        type, SnsHandler::initWithSuccess([this](const json&) { heard.push_back("success"); },
                                          [this](std::int64_t code, const auto&) {
                                            // The code is kept in the text, so a test can compare
                                            // the whole list, as with "failure 1".
                                            heard.push_back("failure " + std::to_string(code));
                                          }));
  }
  // Opens the app with the platform's answer to its last request, as the platform's app does.
  static std::string answerTo(const FakeSocialApp& app, const std::string& scheme) {
    // Needs a bind() beforehand: with no request received, back() would be undefined.
    return platform::SocialApp::answerURL(scheme, "oauth", app.received.back());
  }
  // The count runs over the whole test, not per login: the third bind waits for 3. If the loop
  // gives up first, the && stops before back() is called on a list that may be empty.
  bool loggedIn(std::size_t count) {
    return loop().runUntil([&] { return heard.size() >= count; }) && heard.back() == "success";
  }
  static std::optional<TokenInfoEntity> token(std::int32_t type) {
    return ZelvoDB::defaultDatabase().getTokenInfoForType(type);
  }
  // Whether a file of the outbox, the user defaults or the database holds the text.
  bool storedInTheClear(const std::string& text) const {
    for (const char* folder : {"Library/Caches/outbox", "Library/Preferences", "Documents"}) {
      // The directory iterator throws on a folder that does not exist, and not every run creates
      // all three.
      if (!std::filesystem::exists(home() / folder)) continue;
      for (auto& entry : std::filesystem::recursive_directory_iterator(home() / folder)) {
        if (!entry.is_regular_file()) continue;
        // Compares raw bytes, so a value stored encrypted or encoded is not found. A file that
        // cannot be read counts as empty.
        if (platform::readFile(entry.path()).value_or("").find(text) != std::string::npos) return true;
      }
    }
    return false;
  }

  // Members are initialised before the constructor's body and before SetUp(), so the fake apps are
  // installed by the time the app launches.
  std::shared_ptr<FakeSocialApp> qq = FakeSocialApp::installOn(platform::SocialClient::qq());
  std::shared_ptr<FakeSocialApp> weChat = FakeSocialApp::installOn(platform::SocialClient::weChat());
  std::shared_ptr<FakeSocialApp> weibo = FakeSocialApp::installOn(platform::SocialClient::weibo());
  std::vector<std::string> heard;
};

TEST_F(SocialRoadTest, EachPlatformsAnswerComesInThroughTheOpenedAddressAndEndsOnTheServer) {
  bind(TokenInfoEntity::kQQ);
  qq->reply = platform::SocialMessage{platform::SocialMessage::Kind::Response, "qq",
                                      {{"login", "success"}, {"access_token", "qq-token-5f3a"},
                                       {"openid", "qq-open-1"}, {"expires_in", 7776000}}};
  const auto qqAnswer = answerTo(*qq, "tencentqq1105://");
  EXPECT_TRUE(AppEvents::openURL(qqAnswer, "com.tencent.mqq"));
  ASSERT_TRUE(loggedIn(1));
  EXPECT_EQ(token(TokenInfoEntity::kQQ)->accessToken(), "qq-token-5f3a");

  bind(TokenInfoEntity::kWeixin);
  // WeChat's answer has to repeat the state of the request it belongs to, so it is read from what
  // the fake app received after this bind.
  const std::string state = weChat->received.back().value("state", "");
  weChat->reply = platform::SocialMessage{platform::SocialMessage::Kind::Response, "wechat",
                                          {{"kind", "auth"}, {"errCode", 0}, {"code", "wx-code-91c2"}, {"state", state}}};
  const auto weChatAnswer = answerTo(*weChat, "wx8866://");
  EXPECT_TRUE(AppEvents::openURL(weChatAnswer, "com.tencent.xin"));
  ASSERT_TRUE(loggedIn(2));
  // WeChat returns a code instead of an access token, so it is kept in the extra data, and its
  // report below carries "code" where the others carry "access_token".
  EXPECT_EQ(token(TokenInfoEntity::kWeixin)->extraData(), json({{"code", "wx-code-91c2"}}));

  bind(TokenInfoEntity::kSinaWeibo);
  weibo->reply = platform::SocialMessage{platform::SocialMessage::Kind::Response, "weibo",
                                         {{"kind", "auth"}, {"statusCode", 0}, {"accessToken", "wb-token-77d0"},
                                          {"userID", "wb-user-3"}}};
  const auto weiboAnswer = answerTo(*weibo, "wbk3f9wb://");
  EXPECT_TRUE(AppEvents::openURL(weiboAnswer, "com.sina.weibo"));
  ASSERT_TRUE(loggedIn(3));
  EXPECT_EQ(token(TokenInfoEntity::kSinaWeibo)->accessToken(), "wb-token-77d0");

  // The reports come in the order of the binds: QQ, WeChat, Weibo.
  const auto reports = requestsTo(kReport);
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(paramsOf(reports[0])["access_token"], "qq-token-5f3a");
  EXPECT_EQ(paramsOf(reports[1])["code"], "wx-code-91c2");
  EXPECT_EQ(paramsOf(reports[2])["access_token"], "wb-token-77d0");

  // The same answers again, or an address nobody asked for, are no platform's word.
  for (const auto& replayed : {qqAnswer, weChatAnswer, weiboAnswer, std::string("wx8866://oauth?mark=forged")}) {
    EXPECT_FALSE(AppEvents::openURL(replayed, "com.tencent.xin")) << replayed;
  }
  // Gives a late callback or report the time to arrive; both counts must still be 3 afterwards.
  loop().advance(1);
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(requestsTo(kReport).size(), 3u);

  auto page = std::make_shared<SnsShareEntity>();
  page->setCategory(SnsShareEntity::kWebPage);
  page->setTitle(std::string("分享"));
  page->setUrlContent(std::string("https://www.zelvo.com"));
  // Shared after the logins, when the tokens exist and could slip into what the share records.
  for (std::int32_t type : {1, 2, 5, 6, 7}) SnsProxy::defaultSnsProxy().shareEntity(page, type, nullptr);
  loop().advance(1);
  // Proves that the outbox was written, so the search below really has something to look through.
  EXPECT_FALSE(testkit::outboxOf("qq").empty());
  // The state is searched for along with the three tokens, since it ties an answer to its request.
  for (const auto& secret : std::vector<std::string>{"qq-token-5f3a", "wx-code-91c2", "wb-token-77d0", state}) {
    EXPECT_FALSE(storedInTheClear(secret)) << secret;
  }
}

TEST_F(SocialRoadTest, WithThePlatformsAppAbsentASignInFailsAtOnce) {
  // Takes out the fakes the fixture installed, so none of the three clients has an app to ask.
  for (auto* client : {&platform::SocialClient::qq(), &platform::SocialClient::weChat(), &platform::SocialClient::weibo()}) {
    client->installApp(nullptr);
  }
  for (std::int32_t type : {TokenInfoEntity::kQQ, TokenInfoEntity::kWeixin, TokenInfoEntity::kSinaWeibo}) {
    SCOPED_TRACE(type);
    // The whole list is compared below, so the outcome of the previous type must not remain in it.
    heard.clear();
    bind(type);
    // Waits just for the alert's animation: the failure must be there by then, without any answer
    // from outside.
    loop().advance(platform::kAlertAnimationDuration);
    EXPECT_EQ(heard, std::vector<std::string>{"failure 1"});
    auto shot = screenshot("type-" + std::to_string(type));
    EXPECT_TRUE(shot.text("登录失败"));
    EXPECT_FALSE(shot.text("登录中..."));
    auto alert = OverlayProbe::shownAlert();
    ASSERT_NE(alert, nullptr);
    // The alert has to be closed and its animation over before the next type, or shownAlert()
    // would find the old one.
    testkit::tap(*alert->buttonViewAtIndex(0));
    loop().advance(1);
    EXPECT_EQ(OverlayProbe::shownAlert(), nullptr);
  }
  // Checked after all three types: a login that never left the app must not be reported.
  EXPECT_TRUE(requestsTo(kReport).empty());
}

TEST_F(SocialRoadTest, TheLoginAlertWaitsOverTheAppForTheServer) {
  // The report's body waits, so the own-server stage stays open.
  server.on("GET", kReport).json({{"status", 200}}).holdAfter(0);
  bind(TokenInfoEntity::kQQ);
  qq->reply = platform::SocialMessage{platform::SocialMessage::Kind::Response, "qq",
                                      {{"login", "success"}, {"access_token", "qq-token"}, {"openid", "qq-open"}}};
  ASSERT_TRUE(AppEvents::openURL(answerTo(*qq, "tencentqq1105://"), "com.tencent.mqq"));
  // The alert and the request are awaited one after the other, as neither need be there when
  // openURL returns.
  ASSERT_TRUE(loop().runUntil([] { return SnsProxy::defaultSnsProxy().loginProcessAlert() != nullptr; }));
  ASSERT_TRUE(loop().runUntil([&] { return !requestsTo(kReport).empty(); }));
  // Lets the opening animation finish, so the positions measured below are final.
  loop().advance(platform::kAlertAnimationDuration);

  auto shot = screenshot();
  auto title = shot.text("登录中...");
  ASSERT_TRUE(title);
  const auto screen = delegate()->window()->bounds();
  EXPECT_NEAR(title->frame.midX(), screen.midX(), 1);
  // The title sits near the centre, not on it, so an eighth of the height is allowed: about 83
  // points on a screen 667 high.
  EXPECT_NEAR(title->frame.midY(), screen.midY(), screen.height() / 8);
  EXPECT_FALSE(shot.text("确定")) << "the alert has no button";
  // Behind it the app stands still, whole: the tabs in their halves of the bar.
  auto study = shot.text("学习"), mine = shot.text("我的");
  ASSERT_TRUE(study && mine);
  // Two tabs share the bar, so their titles centre on a quarter and three quarters of its width:
  // 93.75 and 281.25 on a screen 375 wide.
  EXPECT_NEAR(study->frame.midX(), screen.width() / 4, 2);
  EXPECT_NEAR(mine->frame.midX(), screen.width() * 3 / 4, 2);

  // Released only after the screenshot. The held body is what keeps the alert open, and success
  // can be heard only once it arrives.
  server.release();
  ASSERT_TRUE(loggedIn(1));
  loop().advance(1);
  // The second advanced before this covers the closing animation, so a title still drawn means the
  // alert stayed open.
  EXPECT_FALSE(screenshot("closed").text("登录中..."));
}

}  // namespace
}  // namespace zelvo
