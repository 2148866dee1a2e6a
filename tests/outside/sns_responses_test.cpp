/*
 * Drives the QQ and Weibo channels through a fake social app and hands them made-up responses,
 * then checks which handler fired, what token was stored and whether a sharing alert is still up.
 * Each test first starts a login or a share, because the responses are judged against that pending
 * request. The channels are shared objects reached through defaultSns(), while the fixture holds
 * the delegate, the fake QQ app and the list of outcomes.
 */
#include <gtest/gtest.h>

#include "platform/services/qq_authorization.h"
#include "platform/ui/alert_view.h"
#include "src/core/db/zelvo_db.h"
#include "src/outside/sns_proxy.h"
#include "src/outside/sns_qq.h"
#include "src/outside/sns_share_entity.h"
#include "src/outside/sns_sina_weibo.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::FakeSocialApp;

// The application delegate's part: the QQ authorisation object.
struct QQDelegate : SnsGateWayDelegate {
  // The login test passes this same object to SSOLogin and completes it later, so the token stored
  // on success carries the values set on it.
  std::shared_ptr<platform::QQAuthorization> oauth;
  void switchToRequestLoginType(std::int32_t) override {}
  // 1 is also the type under which the QQ token is stored. Other types get integer 0, the same
  // value the Weibo test passes as its authorisation object.
  OAuth getSpecificOAuthForType(std::int32_t type) override {
    if (type == 1) return oauth;
    return std::int64_t{0};
  }
};

class SnsResponsesTest : public testkit::AppTest {
 protected:
  // The members below are initialised before this body runs, so delegate can already be used here.
  SnsResponsesTest() {
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    delegate->oauth = std::make_shared<platform::QQAuthorization>("qq-id", std::weak_ptr<platform::QQLoginDelegate>());
    SnsProxy::defaultSnsProxy().setSnsDelegate(delegate);
  }

  // Appends one string per callback, so a test can check the number and order of outcomes as well
  // as their kind. The callbacks capture this and must not run after the fixture is gone.
  std::shared_ptr<SnsHandler> recorder() {
    return SnsHandler::initWithSuccess([this](const json&) { heard.push_back("success"); },
                                       [this](std::int64_t code, const auto&) {
                                         heard.push_back("failure " + std::to_string(code));
                                       });
  }

  std::shared_ptr<QQDelegate> delegate = std::make_shared<QQDelegate>();
  std::shared_ptr<FakeSocialApp> qq = FakeSocialApp::installOn(platform::SocialClient::qq());
  std::vector<std::string> heard;
};

TEST_F(SnsResponsesTest, AQQLoginEndsAsItsResponseSays) {
  auto& channel = SnsQQ::defaultSns();
  ASSERT_TRUE(channel.SSOLogin(json::object(), delegate->oauth, recorder()));
  ASSERT_EQ(qq->received.size(), 1u);
  EXPECT_EQ(qq->received[0]["permissions"], json({"get_user_info", "get_simple_userinfo", "add_share"}));
  EXPECT_EQ(qq->received[0]["in_browser"], false);

  // Four responses give three outcomes: a network issue is code 1, a failure is 2 when the user
  // acted and 1 otherwise, and a response that is not a dictionary is dropped. All three reach the
  // handler of one login, so a failure does not use it up.
  channel.handleResponse({{"qq_login", "networkissue"}});
  channel.handleResponse({{"qq_login", "failure"}, {"userTookAction", true}});
  channel.handleResponse({{"qq_login", "failure"}, {"userTookAction", false}});
  channel.handleResponse(json::array({"not", "a", "dictionary"}));
  EXPECT_EQ(heard, (std::vector<std::string>{"failure 1", "failure 2", "failure 1"}));
  EXPECT_FALSE(ZelvoDB::defaultDatabase().getTokenInfoForType(1));

  // The clock is set before the expiry date is derived from it. The stored expireTime is the span
  // from now, not a date: 90 days of 86400 seconds is 7776000, written with six decimals.
  testkit::AppTest::standAt(2026, 6, 6, 10);
  delegate->oauth->completeLogin("qq-token", "qq-open", clock().wallNow() + std::chrono::seconds(7776000));
  channel.handleResponse({{"qq_login", "success"}});
  auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(1);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->accessToken(), "qq-token");
  EXPECT_EQ(token->openId(), "qq-open");
  EXPECT_EQ(token->expireTime(), "7776000.000000");

  // Without an authorisation object the login fails at once.
  heard.clear();
  EXPECT_FALSE(channel.SSOLogin(json::object(), std::shared_ptr<platform::QQAuthorization>(), recorder()));
  EXPECT_EQ(heard, std::vector<std::string>{"failure 1"});
}

TEST_F(SnsResponsesTest, ASendTheQQAppAnswersLaterShowsSharingUntilTheNextQQResponse) {
  auto page = std::make_shared<SnsShareEntity>();
  page->setCategory(SnsShareEntity::kWebPage);
  // With this result the share answers false although it has not failed: the outcome is still
  // open, and the alert stands for that.
  qq->result = SnsQQ::kSentThroughApp;
  EXPECT_FALSE(SnsQQ::defaultSns().shareWithEntity(page, nullptr));
  EXPECT_FALSE(SnsQQZone::defaultSns().shareWithEntity(page, nullptr));
  // The two defaultSns() calls return different types, so both are cast to the shared base for one
  // loop.
  for (SnsQQ* channel : {static_cast<SnsQQ*>(&SnsQQ::defaultSns()), static_cast<SnsQQ*>(&SnsQQZone::defaultSns())}) {
    ASSERT_TRUE(channel->shareAlert());
    EXPECT_EQ(channel->shareAlert()->title(), "分享中...");
    EXPECT_EQ(channel->shareAlert()->numberOfButtons(), 0);
    EXPECT_EQ(channel->tResult(), 7);
  }
  // Taken before the response, because afterwards shareAlert() returns nothing and visibility
  // could not be checked.
  auto qqAlert = SnsQQ::defaultSns().shareAlert();
  auto qzoneAlert = SnsQQZone::defaultSns().shareAlert();
  // One response given to the QQ channel also ends the alert of the QZone channel.
  SnsQQ::defaultSns().handleResponse({{"kind", "send"}, {"result", 0}});
  // Lets the closing animation run out before visibility is read.
  loop().advance(platform::kAlertAnimationDuration);
  EXPECT_FALSE(qqAlert->isVisible());
  EXPECT_FALSE(qzoneAlert->isVisible());
  EXPECT_FALSE(SnsQQ::defaultSns().shareAlert());
  EXPECT_FALSE(SnsQQZone::defaultSns().shareAlert());
}

TEST_F(SnsResponsesTest, AWeiboAuthorisationEndsByItsStatus) {
  auto weiboApp = FakeSocialApp::installOn(platform::SocialClient::weibo());
  auto& channel = SnsSinaWeibo::defaultSns();
  ASSERT_TRUE(channel.SSOLogin(json::object(), std::int64_t{0}, recorder()));
  EXPECT_EQ(weiboApp->received[0]["scope"], "all");
  EXPECT_EQ(weiboApp->received[0]["user_info"], json({{"request_type", "request_type_SSO"}}));
  struct Case {
    int status;
    std::vector<std::string> heard;
  };
  // Statuses -1 and -4 count as cancelled (2), -5, -6 and -7 are silent, and the rest fail with 1.
  // The single login above serves all ten rows, so its handler has to survive each failure.
  const Case cases[] = {{-1, {"failure 2"}},  {-4, {"failure 2"}},  {-2, {"failure 1"}},   {-3, {"failure 1"}},
                        {-8, {"failure 1"}},  {-99, {"failure 1"}}, {-100, {"failure 1"}}, {-5, {}},
                        {-6, {}},             {-7, {}}};
  for (const Case& c : cases) {
    heard.clear();
    channel.handleResponse({{"kind", "auth"}, {"statusCode", c.status}});
    EXPECT_EQ(heard, c.heard) << c.status;
  }
  heard.clear();
  // A send response with status 0 must not be taken for a successful login, even while one is
  // waiting.
  channel.handleResponse({{"kind", "send"}, {"statusCode", 0}});
  EXPECT_TRUE(heard.empty());
  channel.handleResponse({{"kind", "auth"}, {"statusCode", 0}, {"accessToken", "wb-token"}, {"userID", "wb-uid"}});
  EXPECT_EQ(heard, std::vector<std::string>{"success"});
  auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(2);
  ASSERT_TRUE(token);
  // The response has one user id, which fills both id fields. It names no expiry, so none is
  // stored.
  EXPECT_EQ(token->userId(), "wb-uid");
  EXPECT_EQ(token->openId(), "wb-uid");
  EXPECT_FALSE(token->expireTime());
}

}  // namespace
}  // namespace zelvo
