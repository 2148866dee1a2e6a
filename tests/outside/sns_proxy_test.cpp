/*
 * The gateway that picks a social channel by type is tested with scripted channels in place of the
 * real platforms and a scripted server behind them. A login runs from the gateway to a channel,
 * which stores a token and reports success. The gateway then reports that token to the server and
 * fetches the user data, and only after that does the caller hear of success. Tests check the
 * caller's handler, the token table, the requests and the alerts together, because a failure shows
 * up differently at each stage. The remaining tests cover the offered lists, opened addresses,
 * announcements and shares.
 */
#include "src/outside/sns_proxy.h"

#include <gtest/gtest.h>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "platform/foundation/subscription.h"
#include "src/account/sns_server.h"
#include "src/core/db/zelvo_db.h"
#include "src/outside/sns_classes.h"
#include "tests/support/api_test.h"
#include "tests/support/screens/overlay_probe.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::OverlayProbe;

constexpr const char* kReport = "/api/v1/oauth/report";
constexpr const char* kInfo = "/api/v1/users/info";
constexpr const char* kStatus = "/api/v1/users/status";

// How a scripted platform answers a login.
enum class Outcome { Success, Failure, Cancel, NoLogin };

// A channel whose platform the test scripts: it stores the token a platform would give before it
// reports success, as the real channels do.
template <int Type>
class FakeSns : public SNS {
 public:
  // The static belongs to one value of Type, so each type has its own instance and its own script.
  static FakeSns& defaultSns() {
    static platform::SharedInstance<FakeSns> shared;
    return shared.get();
  }

  bool SSOLogin(const json&, const OAuth& given, const std::shared_ptr<SnsHandler>& handler) override {
    // The authorization is recorded first, so it is kept even when the channel offers no login.
    oauth = given;
    // Returning here leaves the handler unstored and uncalled.
    if (outcome == Outcome::NoLogin) return false;
    setHandler(kSnsHandlerSSO, handler);
    // The token has to be in the table before success is reported, because the report to the
    // server is built from what is stored.
    if (outcome == Outcome::Success && token) ZelvoDB::defaultDatabase().insertTokenInfo(*token);
    // The platform's result is null, so a result seen by the caller later was supplied by the
    // server. For the phone the null itself arrives.
    if (outcome == Outcome::Success) handler->onSuccess(nullptr);
    if (outcome == Outcome::Failure) handler->onFailure(SnsHandler::kFailed, std::nullopt);
    if (outcome == Outcome::Cancel) handler->onFailure(SnsHandler::kCancelled, std::nullopt);
    return true;
  }
  bool shareWithEntity(const std::shared_ptr<SnsShareEntity>&, const std::shared_ptr<SnsHandler>&) override {
    return shares;
  }
  bool getUserInfoWithHandler(const std::shared_ptr<ZelvoAsyncJsonHandler>&) override { return false; }
  std::optional<UserInfoEntity> parseUserInfo(const json&) override { return std::nullopt; }
  std::int32_t getGender(const json&) override { return 4; }
  void handleRequest(const json& request) override { requests.push_back(request); }
  void handleResponse(const json& response) override { responses.push_back(response); }
  std::int32_t getResponseType(const json&) override { return 0; }
  std::int32_t getRequestType(const json&) override { return 0; }
  bool handleOpenURL(const std::string& url) override {
    // Recorded before answering, so a channel that declines an address still shows that it was
    // offered.
    offered.push_back(url);
    return takesURLs;
  }
  bool appAvailable() override {
    // The count shows whether the gateway remembers the answer or asks again.
    ++availabilityAsked;
    return available;
  }

  // A channel that a test does not script behaves like a platform without a login.
  Outcome outcome = Outcome::NoLogin;
  std::optional<TokenInfoEntity> token;
  std::optional<OAuth> oauth;
  bool available = false;
  int availabilityAsked = 0;
  bool takesURLs = false;
  bool shares = false;
  std::vector<std::string> offered;
  std::vector<json> requests, responses;
};

template <int Type>
void registerFake(const char* name, std::string scheme, bool available) {
  // The channel is registered under the name of the real class, which is how the gateway comes to
  // use the fake.
  SnsClasses::registerClass(name, []() -> SNS& { return FakeSns<Type>::defaultSns(); });
  FakeSns<Type>::defaultSns().setUrlScheme(std::move(scheme));
  FakeSns<Type>::defaultSns().available = available;
  // A test may register the same fakes several times, and the count has to start from zero each
  // time.
  FakeSns<Type>::defaultSns().availabilityAsked = 0;
}

// The channels of every type but the own server, which is the real one.
void registerFakes(bool qq, bool weibo, bool weixin) {
  // QQ shares its scheme and its availability with QQZone, and WeChat does so with its timeline.
  // The phone has no scheme and is always available, while mail never is.
  registerFake<1>("SnsQQ", "tencent123://", qq);
  registerFake<2>("SnsSinaWeibo", "wbkey://", weibo);
  registerFake<5>("SnsQQZone", "tencent123://", qq);
  registerFake<6>("SnsWeixin", "wxid://", weixin);
  registerFake<7>("SnsWeixinTimeline", "wxid://", weixin);
  registerFake<9>("SnsPhone", "", true);
  registerFake<10>("SnsMail", "mail://", false);
  registerFake<11>("SnsMessage", "sms://", true);
}

struct Delegate : SnsGateWayDelegate {
  // Types are added in the order in which the gateway announced them, including those without a
  // channel.
  std::vector<std::int32_t> told;
  void switchToRequestLoginType(std::int32_t type) override { told.push_back(type); }
  OAuth getSpecificOAuthForType(std::int32_t type) override { return std::int64_t{0}; }
};

// What the caller's handler heard.
struct Heard {
  std::vector<std::string> blocks;
  json result;
  // No outcome uses -1, so it marks a login whose failure block was never called.
  std::int64_t code = -1;
};

TokenInfoEntity token(std::int32_t type, nlohmann::json extra = nullptr) {
  TokenInfoEntity info;
  info.setSocialNetworkType(type);
  info.setAccessToken("access-" + std::to_string(type));
  info.setOpenId("open-" + std::to_string(type));
  if (type == TokenInfoEntity::kQQ) info.setExpireTime("7776000.75");
  if (type == TokenInfoEntity::kQQ) info.setRefreshToken("refresh-1");
  info.setExtraData(std::move(extra));
  return info;
}

class SnsProxyTest : public testkit::ApiTest {
 protected:
  SnsProxyTest() {
    ZelvoDB::registerDB({"CourseProxy", nullptr});
    registerFakes(true, true, true);
    proxy().setSnsDelegate(delegate);
  }

  static SnsProxy& proxy() { return SnsProxy::defaultSnsProxy(); }

  // The code u-1 from the status request becomes the unique id of the stored user, which the test
  // with two accounts relies on.
  void scriptServer(const json& report) {
    server.on("GET", kReport).json(report);
    server.on("GET", kInfo).json({{"status", 200}, {"nick", "小明"}});
    server.on("GET", kStatus).json({{"status", 200}, {"code", "u-1"}});
  }

  // Runs a login to its end and returns what the caller heard. The blocks write to a local
  // variable by reference, so all answers have to arrive before this method returns.
  Heard login(std::int32_t type) {
    Heard heard;
    proxy().SSOLoginWithType(type, SnsHandler::initWithSuccess(
                                       [&heard](const json& result) {
                                         heard.blocks.push_back("success");
                                         heard.result = result;
                                       },
                                       [&heard](std::int64_t code, const std::optional<platform::NSError>&) {
                                         heard.blocks.push_back("failure");
                                         heard.code = code;
                                       }));
    settle();
    // Closing an alert takes the length of its animation, so visibility is only meaningful after
    // this wait.
    loop().advance(platform::kAlertAnimationDuration);
    return heard;
  }

  std::shared_ptr<Delegate> delegate = std::make_shared<Delegate>();
};

TEST_F(SnsProxyTest, EachTypeHasItsOwnChannelOrNone) {
  // Unknown, unused and negative types give a null pointer and not a default channel.
  for (std::int32_t type : {0, 3, 4, 12, -1}) EXPECT_EQ(proxy().getSnsWithType(type), nullptr) << type;
  EXPECT_EQ(proxy().getSnsWithType(8), &SnsServer::defaultSns());
  EXPECT_EQ(proxy().getSnsWithType(5), &FakeSns<5>::defaultSns());
  // Channels that share a scheme are still separate objects.
  EXPECT_NE(proxy().getSnsWithType(5), proxy().getSnsWithType(1));
  EXPECT_NE(proxy().getSnsWithType(7), proxy().getSnsWithType(6));
}

TEST_F(SnsProxyTest, TheOfferedChannelsAreAskedOnceWhicheverListComesFirst) {
  struct Case {
    bool qq, weibo, weixin, shareFirst;
    std::vector<std::int32_t> all, share;
  };
  // Type 9, the phone, can be offered for login but not for sharing, so it is missing from each
  // share list. The types 8 and 10 appear in neither.
  const Case cases[] = {
      {false, false, false, false, {9, 11}, {11}},
      {true, true, true, true, {1, 2, 5, 6, 7, 9, 11}, {1, 2, 5, 6, 7, 11}},
      {false, true, false, true, {2, 9, 11}, {2, 11}},
      {false, true, false, false, {2, 9, 11}, {2, 11}},
  };
  for (const auto& c : cases) {
    registerFakes(c.qq, c.weibo, c.weixin);
    // A fresh gateway for each case, because the lists are kept once they have been built.
    auto gateway = std::make_shared<SnsProxy>();
    // The share list is requested first in some cases, to show that either call can do the asking
    // for both.
    auto share = c.shareFirst ? gateway->getAvailableSNSForShare() : std::vector<std::int32_t>{};
    EXPECT_EQ(gateway->getAvailableSNS(), c.all);
    if (!c.shareFirst) share = gateway->getAvailableSNSForShare();
    EXPECT_EQ(share, c.share);
    // The availability of QQ is flipped after the lists exist, and the repeated request must still
    // give the old answer.
    FakeSns<1>::defaultSns().available = !c.qq;
    EXPECT_EQ(gateway->getAvailableSNS(), c.all) << "a later install is not noticed";
    // Three list requests were made by now, yet the channel was asked a single time.
    EXPECT_EQ(FakeSns<2>::defaultSns().availabilityAsked, 1);
  }
}

TEST_F(SnsProxyTest, ALoginReportsTheTokenAndEndsOnlyOnTheServersWord) {
  struct Case {
    const char* name;
    std::int32_t type;
    json report;  // null: the report fails with HTTP 500
    bool succeeds;
  };
  const Case cases[] = {
      {"QQ, 200", 1, {{"status", 200}, {"cookie", "c"}}, true},
      {"Weibo, 200", 2, {{"status", 200}}, true},
      {"WeChat, 200", 6, {{"status", 200}}, true},
      {"QQ, 403", 1, {{"status", 403}}, false},
      {"QQ, HTTP failure", 1, nullptr, false},
  };
  for (const auto& c : cases) {
    // The count of one report below is per case, so requests of earlier rounds are removed.
    server.clearRequests();
    scriptServer(c.report);
    // Takes the place of the answer that was scripted one line earlier.
    if (c.report.is_null()) server.on("GET", kReport).status(500);
    auto* fake1 = &FakeSns<1>::defaultSns();
    auto* fake2 = &FakeSns<2>::defaultSns();
    auto* fake6 = &FakeSns<6>::defaultSns();
    // All three channels are prepared alike, and the type passed to login decides which one is
    // used.
    fake1->outcome = fake2->outcome = fake6->outcome = Outcome::Success;
    fake1->token = token(1);
    fake2->token = token(2);
    fake6->token = token(6, {{"code", "wx-code"}});
    const Heard heard = login(c.type);

    const auto reports = requestsTo(kReport);
    ASSERT_EQ(reports.size(), 1u) << c.name;
    const auto query = paramsOf(reports[0]);
    EXPECT_EQ(query.at("account_type"), std::to_string(c.type)) << c.name;
    // After a refused report the caller hears nothing at all, not even a failure, so callers
    // cannot rely on getting an answer.
    EXPECT_EQ(heard.blocks, c.succeeds ? std::vector<std::string>{"success"} : std::vector<std::string>{}) << c.name;
    if (c.succeeds) {
      EXPECT_EQ(heard.result, c.report) << c.name;
    }
    // The channel stored its token before the report, so an absent token here means that the
    // gateway removed it again.
    EXPECT_EQ(ZelvoDB::defaultDatabase().getTokenInfoForType(c.type).has_value(), c.succeeds) << c.name;
    // User data is requested only after the server has accepted the report.
    EXPECT_EQ(requestsTo(kInfo).size(), c.succeeds ? 1u : 0u) << c.name;
    ASSERT_TRUE(proxy().loginProcessAlert()) << c.name;
    EXPECT_EQ(proxy().loginProcessAlert()->title(), "登录中...");
    // The progress alert is still held by the gateway but has been closed, in the failing cases
    // too.
    EXPECT_FALSE(proxy().loginProcessAlert()->isVisible()) << c.name;
    EXPECT_FALSE(OverlayProbe::shownAlert()) << c.name;
    EXPECT_EQ(delegate->told.back(), c.type);
  }
}

TEST_F(SnsProxyTest, TheReportQuerySaysWhatEachPlatformGave) {
  scriptServer({{"status", 200}});
  struct Case {
    std::int32_t type;
    std::optional<TokenInfoEntity> token;
    std::map<std::string, std::string> query;
  };
  // WeChat sends only its code, and an empty one if the token has none. The others send access
  // token, expiry, refresh token and user id, where a missing expiry becomes 0 and 7776000.75
  // becomes 7776000.
  const Case cases[] = {
      {6, token(6, {{"code", "wx-code"}}), {{"account_type", "6"}, {"code", "wx-code"}}},
      {6, token(6), {{"account_type", "6"}, {"code", ""}}},
      {2, token(2),
       {{"account_type", "2"}, {"access_token", "access-2"}, {"expires_in", "0"}, {"refresh_token", ""}, {"uid", "open-2"}}},
      {1, token(1),
       {{"account_type", "1"}, {"access_token", "access-1"}, {"expires_in", "7776000"}, {"refresh_token", "refresh-1"},
        {"uid", "open-1"}}},
  };
  for (const auto& c : cases) {
    server.clearRequests();
    FakeSns<1>::defaultSns().outcome = FakeSns<2>::defaultSns().outcome = FakeSns<6>::defaultSns().outcome =
        Outcome::Success;
    // The same token goes to each fake, since only the channel of the tested type will store it.
    FakeSns<1>::defaultSns().token = FakeSns<2>::defaultSns().token = FakeSns<6>::defaultSns().token = c.token;
    login(c.type);
    const auto reports = requestsTo(kReport);
    ASSERT_EQ(reports.size(), 1u);
    auto query = paramsOf(reports[0]);
    for (const auto& [name, value] : c.query) EXPECT_EQ(query[name], value) << c.type << " " << name;
    // Comparing the sizes catches a parameter that is sent but not listed in the case.
    EXPECT_EQ(query.size(), c.query.size()) << c.type;
  }
}

TEST_F(SnsProxyTest, APlatformFailureTellsTheCallerAndACancelShowsNothing) {
  // A failure arrives as code 1 with an alert, a cancel as code 2 without one.
  for (auto [outcome, code, alert] : {std::tuple{Outcome::Failure, 1, true}, std::tuple{Outcome::Cancel, 2, false}}) {
    // A token from an earlier login is put in place, so the check below shows that both outcomes
    // remove it.
    ZelvoDB::defaultDatabase().insertTokenInfo(token(1));
    FakeSns<1>::defaultSns().outcome = outcome;
    const Heard heard = login(1);
    EXPECT_EQ(heard.blocks, std::vector<std::string>{"failure"});
    EXPECT_EQ(heard.code, code);
    EXPECT_FALSE(ZelvoDB::defaultDatabase().getTokenInfoForType(1));
    auto shown = OverlayProbe::shownAlert();
    EXPECT_EQ(shown != nullptr, alert) << code;
    if (shown) {
      EXPECT_EQ(shown->title(), "登录失败");
      EXPECT_EQ(shown->buttonTitleAtIndex(0), "确定");
      // Closed without animation, so that the cancel round does not find the alert of the failure
      // round.
      shown->dismissWithClickedButtonIndex(0, false);
    }
  }
  // The server is not contacted when the platform itself does not succeed.
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SnsProxyTest, ThePhoneFetchesTheUserDataWithoutAReport) {
  scriptServer({{"status", 200}});
  // No token is scripted for the phone, as its login goes straight to the user data.
  FakeSns<9>::defaultSns().outcome = Outcome::Success;
  Heard heard = login(9);
  EXPECT_EQ(heard.blocks, std::vector<std::string>{"success"});
  EXPECT_TRUE(heard.result.is_null());
  EXPECT_TRUE(requestsTo(kReport).empty());
  EXPECT_EQ(requestsTo(kInfo).size(), 1u);
  EXPECT_FALSE(OverlayProbe::shownAlert());

  server.on("GET", kInfo).status(500);
  heard = login(9);
  // When the user data cannot be fetched, the alert is the only sign of it, because neither block
  // is called.
  EXPECT_TRUE(heard.blocks.empty());
  auto failed = OverlayProbe::shownAlert();
  ASSERT_TRUE(failed);
  EXPECT_EQ(failed->title(), "登录失败");
  failed->dismissWithClickedButtonIndex(0, false);
}

TEST_F(SnsProxyTest, ALoginAsAnotherAccountLeavesOnlyItsOwnToken) {
  scriptServer({{"status", 200}});
  FakeSns<6>::defaultSns().outcome = Outcome::Success;
  FakeSns<6>::defaultSns().token = token(6, {{"code", "wx-code"}});
  struct Case {
    const char* storedId;
    bool qqTokenStays;
  };
  // The server answers with u-1. A stored u-1 is therefore the same account and the older QQ token
  // stays, while u-other is a different account and that token must go.
  for (const Case& c : {Case{"u-1", true}, Case{"u-other", false}}) {
    auto& db = ZelvoDB::defaultDatabase();
    UserInfoEntity user;
    user.setUniqueId(std::string(c.storedId));
    db.insertUserInfo(user);
    // This token belongs to the account stored before the login, and its fate is what the two
    // cases compare.
    db.insertTokenInfo(token(1));
    server.clearRequests();

    const Heard heard = login(6);
    EXPECT_EQ(heard.blocks, std::vector<std::string>{"success"}) << c.storedId;
    EXPECT_EQ(db.getTokenInfoForType(1).has_value(), c.qqTokenStays) << c.storedId;
    ASSERT_TRUE(db.getTokenInfoForType(6)) << c.storedId;
    // Clearing the old account must not cost the new login its token, including the extra data
    // that came with it.
    EXPECT_EQ(db.getTokenInfoForType(6)->extraData(), json({{"code", "wx-code"}}));
    ASSERT_TRUE(db.getUserInfo());
    EXPECT_EQ(db.getUserInfo()->uniqueId(), "u-1");
  }
}

TEST_F(SnsProxyTest, TypesWithoutALoginNeverAnswer) {
  // Types 3 and 4 have no channel, while 7, 10 and 11 have one whose login is not scripted here
  // and returns false.
  for (std::int32_t type : {3, 4, 7, 10, 11}) {
    const Heard heard = login(type);
    EXPECT_TRUE(heard.blocks.empty()) << type;
    EXPECT_FALSE(OverlayProbe::shownAlert()) << type;
    // Without an accepted login not even the progress alert is created.
    EXPECT_FALSE(proxy().loginProcessAlert()) << type;
  }
  EXPECT_TRUE(server.requests().empty());
}

TEST_F(SnsProxyTest, ASecondLoginClosesTheFirstOnesAlert) {
  // The delay holds the report back, so the second login starts while the first is still open.
  server.on("GET", kReport).json({{"status", 200}}).delay(std::chrono::milliseconds(300));
  FakeSns<1>::defaultSns().outcome = FakeSns<6>::defaultSns().outcome = Outcome::Success;
  // A login without a handler is allowed, and its alert is shown all the same.
  proxy().SSOLoginWithType(1, nullptr);
  auto first = proxy().loginProcessAlert();
  proxy().SSOLoginWithType(6, nullptr);
  // This covers the closing animation of the first alert but leaves the second login still waiting
  // for its answer.
  loop().advance(platform::kAlertAnimationDuration);
  ASSERT_TRUE(first);
  EXPECT_NE(proxy().loginProcessAlert(), first);
  EXPECT_FALSE(first->isVisible());
  EXPECT_TRUE(proxy().loginProcessAlert()->isVisible());
  // With no buttons the user cannot close the alert, so the gateway has to do it when the login
  // ends.
  EXPECT_EQ(proxy().loginProcessAlert()->numberOfButtons(), 0);
  settle();
  loop().advance(platform::kAlertAnimationDuration);
  // Both logins have been answered by now, and neither may leave an alert behind.
  EXPECT_FALSE(OverlayProbe::shownAlert());
}

TEST_F(SnsProxyTest, AnAddressGoesToEveryChannelOfItsScheme) {
  // Only these two fakes accept addresses at first, so the result depends on the scheme leading to
  // one of them.
  FakeSns<10>::defaultSns().takesURLs = FakeSns<11>::defaultSns().takesURLs = true;
  EXPECT_TRUE(proxy().handleOpenURL("sms://done", std::nullopt, nullptr));
  EXPECT_TRUE(proxy().handleOpenURL("mail://done", "com.other", nullptr));
  // No channel has this scheme, so the answer is false.
  EXPECT_FALSE(proxy().handleOpenURL("other://x", std::nullopt, nullptr));

  FakeSns<7>::defaultSns().takesURLs = true;
  EXPECT_TRUE(proxy().handleOpenURL("wxid://pay/weixin_timeline", std::nullopt, nullptr));
  EXPECT_EQ(FakeSns<6>::defaultSns().offered, (std::vector<std::string>{"wxid://pay/weixin_timeline"}));
  EXPECT_EQ(FakeSns<7>::defaultSns().offered, (std::vector<std::string>{"wxid://pay/weixin_timeline"}));
  EXPECT_TRUE(FakeSns<1>::defaultSns().offered.empty());
  // The empty scheme of the phone must not match each address that comes in.
  EXPECT_TRUE(FakeSns<9>::defaultSns().offered.empty());
}

TEST_F(SnsProxyTest, RequestsAndResponsesAreAnnouncedAndHandedToTheirChannel) {
  std::vector<json> heard;
  // Both subscriptions stay in local variables until the end of the test, past the calls they
  // observe.
  auto requests = platform::observeNotification(ZelvoDidReceiveRequest, [&](const platform::NSNotification& note) {
    heard.push_back(note.object);
  });
  auto responses = platform::observeNotification(ZelvoDidReceiveResponse, [&](const platform::NSNotification& note) {
    heard.push_back(note.object);
  });
  proxy().handleRequest({{"ask", 1}}, 2);
  proxy().handleResponse({{"result", 1}}, 11);
  // A request is announced inside a wrapper whose sns_type is 0 here, although it was sent to
  // channel 2. A response is announced just as it came.
  EXPECT_EQ(heard, (std::vector<json>{{{"sns_type", 0}, {"sns_object", {{"ask", 1}}}}, {{"result", 1}}}));
  // The channel receives the bare request without the wrapper.
  EXPECT_EQ(FakeSns<2>::defaultSns().requests, (std::vector<json>{{{"ask", 1}}}));
  EXPECT_EQ(FakeSns<11>::defaultSns().responses, (std::vector<json>{{{"result", 1}}}));
}

TEST_F(SnsProxyTest, AShareGoesToTheTypesChannel) {
  FakeSns<11>::defaultSns().shares = true;
  EXPECT_TRUE(proxy().shareEntity(nullptr, 11, nullptr));
  // Type 3 has no channel, so the share is refused without an error.
  EXPECT_FALSE(proxy().shareEntity(nullptr, 3, nullptr));
  // The delegate is told about the type even when no channel exists for it.
  EXPECT_EQ(delegate->told, (std::vector<std::int32_t>{11, 3}));
}

}  // namespace
}  // namespace zelvo
