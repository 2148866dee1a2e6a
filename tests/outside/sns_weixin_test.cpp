/*
 * Checks how a WeChat login is tied to its answer. A login sends a random state to the fake app,
 * and an answer counts when it brings that state back while the login is waiting. Answers arrive
 * as response dictionaries or as opened addresses, and the moments channel must leave alone those
 * meant for the chat channel. Outcomes are collected in heard and tokens are read back from the
 * database.
 */
#include "src/outside/sns_weixin.h"

#include <gtest/gtest.h>

#include "src/core/db/zelvo_db.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::FakeSocialApp;

class SnsWeixinTest : public testkit::AppTest {
 protected:
  SnsWeixinTest() { ZelvoDB::registerDB({"CourseProxy", nullptr}); }

  // Starts a login and answers the authorisation request's state.
  std::string login() {
    // The callbacks write to heard, so outcomes of several logins add up until a test clears it.
    weixin().SSOLogin(json::object(), std::int64_t{0}, SnsHandler::initWithSuccess(
                                                           [this](const json&) { heard.push_back("success"); },
                                                           [this](std::int64_t code, const auto&) {
                                                             heard.push_back("failure " + std::to_string(code));
                                                           }));
    // The state is read from the request the fake received, since the caller has no other source
    // for it here.
    return app->received.back().value("state", "");
  }
  static json authAnswer(std::int64_t errCode, const std::string& state) {
    return {{"kind", "auth"}, {"errCode", errCode}, {"code", "wx-code"}, {"state", state}};
  }
  static SnsWeixin& weixin() { return SnsWeixin::defaultSns(); }
  // WeChat tokens are stored under type 6. The result is empty when no login has stored one.
  static std::optional<TokenInfoEntity> token() { return ZelvoDB::defaultDatabase().getTokenInfoForType(6); }

  std::shared_ptr<FakeSocialApp> app = FakeSocialApp::installOn(platform::SocialClient::weChat());
  std::vector<std::string> heard;
};

TEST_F(SnsWeixinTest, EachAuthorisationCarriesAFreshStateThatStaysOutOfTheOutbox) {
  const auto first = login();
  const auto second = login();
  EXPECT_GE(first.size(), 32u);
  EXPECT_NE(first, second);
  EXPECT_EQ(app->received.back().value("scope", ""), "snsapi_userinfo");
  const auto written = platform::readFile(platform::Outbox::path("wechat")).value_or("");
  // Finding the scope first proves that the outbox was written. Without it, the search for the
  // states would also pass on a missing file.
  EXPECT_NE(written.find("snsapi_userinfo"), std::string::npos);
  for (const auto& state : {first, second}) EXPECT_EQ(written.find(state), std::string::npos);
}

TEST_F(SnsWeixinTest, OnlyTheAnswerCarryingTheWaitingStateLogsIn) {
  struct Case {
    const char* name;
    std::int64_t errCode;
    bool rightState;
    std::vector<std::string> heard;
    bool stored;
  };
  const Case cases[] = {
      {"granted", 0, true, {"success"}, true},
      {"cancelled", -2, true, {"failure 2"}, false},
      {"denied", -4, true, {"failure 1"}, false},
      {"forged state", 0, false, {"failure 1"}, false},
  };
  for (const Case& c : cases) {
    // Removes what an earlier row stored, so that a token found below comes from this row.
    ZelvoDB::defaultDatabase().deleteTokenInfoForType(6);
    heard.clear();
    const auto state = login();
    // "123" cannot equal a real state, which has at least 32 characters.
    weixin().handleResponse(authAnswer(c.errCode, c.rightState ? state : "123"));
    EXPECT_EQ(heard, c.heard) << c.name;
    EXPECT_EQ(token().has_value(), c.stored) << c.name;
    // The answer was the login's one: a replay of it is nobody's.
    weixin().handleResponse(authAnswer(0, state));
    // In the forged row this second answer is the first with the right state, and it still changes
    // nothing: the wrong answer had already ended the waiting login.
    EXPECT_EQ(heard, c.heard) << c.name;
  }
  ASSERT_TRUE(ZelvoDB::defaultDatabase().deleteTokenInfoForType(6));
  const auto state = login();
  weixin().handleResponse(authAnswer(0, state));
  ASSERT_TRUE(token());
  // The login keeps the code from the answer as extra data and leaves the access token empty.
  EXPECT_EQ(token()->extraData(), json({{"code", "wx-code"}}));
  EXPECT_EQ(token()->accessToken(), "");

  heard.clear();
  // Neither a send response nor an auth answer given to the moments channel may reach the login
  // handler.
  weixin().handleResponse({{"kind", "send"}, {"errCode", 0}});
  SnsWeixinTimeline::defaultSns().handleResponse(authAnswer(0, state));
  EXPECT_TRUE(heard.empty());
}

TEST_F(SnsWeixinTest, AnAnswersAddressIsTakenOnceAndMomentsTakeOnlyTheirOwn) {
  login();
  const auto answer = platform::SocialApp::answerURL(weixin().urlScheme(), "oauth", app->received.back());
  // The suffix marks an answer as belonging to moments. Both refusals come before the accepted
  // call on purpose: they must not use up the answer, which the right channel then takes once. An
  // address with an unknown mark is refused as well.
  EXPECT_FALSE(weixin().handleOpenURL(answer + "weixin_timeline"));
  EXPECT_FALSE(SnsWeixinTimeline::defaultSns().handleOpenURL(answer));
  EXPECT_TRUE(weixin().handleOpenURL(answer));
  EXPECT_FALSE(weixin().handleOpenURL(answer));
  EXPECT_FALSE(weixin().handleOpenURL(weixin().urlScheme() + "oauth?mark=unasked"));

  // Sent directly through the client, because only a request of type send is needed to form the
  // answer address.
  ASSERT_TRUE(platform::SocialClient::weChat().sendRequest({{"type", "send"}}));
  const auto shared = platform::SocialApp::answerURL(weixin().urlScheme(), "send", app->received.back());
  EXPECT_TRUE(SnsWeixinTimeline::defaultSns().handleOpenURL(shared + "weixin_timeline"));

  // Moments never log in.
  EXPECT_FALSE(SnsWeixinTimeline::defaultSns().SSOLogin(json::object(), std::int64_t{0},
                                                        SnsHandler::initWithSuccess(nullptr, nullptr)));
  // The refused login must not leave its handler behind either.
  EXPECT_EQ(SnsWeixinTimeline::defaultSns().handlers().count(kSnsHandlerSSO), 0u);
}

}  // namespace
}  // namespace zelvo
