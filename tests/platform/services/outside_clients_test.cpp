/*
 * Drives the push, payment and social clients with no real service behind them: answers are
 * scripted or come from a fake app, and advancing the run loop delivers them. Delegates and
 * callbacks append to logs, so a test can show that nothing arrives during a call and then check
 * the order of what arrives a turn later. What a client leaves on disk is read back through
 * outbox() and compared whole, which also shows that tokens and ids stay out of it. A scripted
 * answer has to be in place before the call it is meant for.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/date_format.h"
#include "platform/foundation/file_locations.h"
#include "platform/services/outbox.h"
#include "platform/services/payment_client.h"
#include "platform/services/push_service.h"
#include "platform/services/qq_authorization.h"
#include "platform/services/social_client.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

using nlohmann::json;

// A file that cannot be read counts as empty text, so a service that wrote nothing gives an empty
// vector rather than an error.
std::vector<json> outbox(const std::string& service) {
  std::vector<json> lines;
  auto text = readFile(Outbox::path(service)).value_or("");
  // Takes the text up to each newline and leaves out a tail without one. For "{}\n{}\n" the
  // newlines are at 2 and 5, start goes 0, 3, 6, and the search from 6 finds nothing and ends the
  // loop.
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    lines.push_back(json::parse(text.substr(start, end - start)));
  }
  return lines;
}

// Successes and failures share one log, so their order relative to each other can be checked.
struct PushAnswers : PushServiceDelegate {
  std::vector<std::string> log;
  void pushRequestSucceeded(const std::string& request, const json& data) override {
    log.push_back("ok " + request + " " + data.dump());
  }
  void pushRequestFailed(const std::string& request, const json& data) override {
    log.push_back("failed " + request + " " + data.dump());
  }
};

class OutsideClientsTest : public testkit::AppTest {};

TEST_F(OutsideClientsTest, PushRequestsAreRecordedWithoutTheTokenAndAnsweredATurnLater) {
  auto& push = PushService::sharedInstance();
  auto answers = std::make_shared<PushAnswers>();
  int tokenRequests = 0;
  push.setTokenRequest([&] { ++tokenRequests; });
  // Scripted before subscribe is called. The other requests have no script and succeed with an
  // empty object.
  push.scriptAnswer("subscribe", {false, {{"code", 22007}}});
  push.registerWithDelegate(answers);
  push.bindDeviceToken({0xde, 0xad, 0xbe, 0xef});
  push.subscribe("all");
  push.setAlias("u-42");
  push.handleReceiveRemoteNotification("n-1");
  push.handleReceiveRemoteNotification(std::nullopt);
  // The token is asked for during registration itself, while the answers are still waiting for the
  // loop.
  EXPECT_EQ(tokenRequests, 1);
  EXPECT_TRUE(answers->log.empty());
  loop().advance(0);
  EXPECT_EQ(answers->log, (std::vector<std::string>{"ok registerApp {}", "ok bindDeviceToken {}",
                                                    "failed subscribe {\"code\":22007}", "ok setAlias {}"}));
  // Comparing whole lines shows that the bind line holds its type and no token bytes. The two
  // opened notifications are recorded, one with a null id, but get no answer: six lines against
  // four log entries.
  EXPECT_EQ(outbox("push"), (std::vector<json>{{{"type", "register"}},
                                               {{"type", "bind_device_token"}},
                                               {{"type", "subscribe"}, {"topic", "all"}},
                                               {{"type", "set_alias"}, {"alias", "u-42"}},
                                               {{"type", "opened"}, {"id", "n-1"}},
                                               {{"type", "opened"}, {"id", nullptr}}}));
  EXPECT_TRUE(push.hasDeviceToken());
  EXPECT_EQ(push.alias(), "u-42");
}

TEST_F(OutsideClientsTest, PaymentRecordsWhatIsPaidAndEndsCancelledUnlessScripted) {
  auto& payment = PaymentClient::sharedInstance();
  std::vector<std::string> endings;
  // An ending with an error gets its code appended, giving "cancel 5"; one without stays a bare
  // "success".
  auto completion = [&](const std::string& result, const std::optional<PaymentError>& error) {
    endings.push_back(result + (error ? " " + std::to_string(error->code) : ""));
  };
  payment.createPayment(
      R"({"id":"ch_1","channel":"alipay","amount":990,"order_no":"o-7","credential":{"alipay":{"orderInfo":"secret"}}})",
      "zelvo_payment", completion);
  EXPECT_TRUE(endings.empty());
  // The first payment ends here, before an outcome is scripted, so it gets the unscripted ending.
  loop().advance(0);
  payment.scriptOutcome({"success", std::nullopt});
  EXPECT_FALSE(payment.handleOpenURL("wx123://pay", completion));
  // This scheme begins with the expected one, so comparing prefixes would wrongly accept it.
  EXPECT_FALSE(payment.handleOpenURL("zelvo_paymentx://pay", completion));
  EXPECT_TRUE(payment.handleOpenURL("zelvo_payment://pay?result=success", completion));
  loop().advance(0);
  // The two declined addresses add no ending of their own.
  EXPECT_EQ(endings, (std::vector<std::string>{"cancel 5", "success"}));
  // The credential from the charge is absent here, and the returning URL adds no second charge.
  const json charge = {{"type", "charge"}, {"id", "ch_1"}, {"channel", "alipay"}, {"amount", 990}, {"order_no", "o-7"}};
  EXPECT_EQ(payment.charges(), std::vector<json>{charge});
  EXPECT_EQ(outbox("payment"), std::vector<json>{charge});
}

// Keeps requests as they reach the app, mark included, and answers any address with whatever reply
// the test has set.
struct FakeQQApp : SocialApp {
  std::vector<json> received;
  std::optional<SocialMessage> reply;
  void receive(const json& request) override { received.push_back(request); }
  std::optional<SocialMessage> messageFor(const std::string&) override { return reply; }
};

// Serves both delegate interfaces with one log, so login results and client responses can be
// ordered against each other.
struct SocialInbox : SocialClientDelegate, QQLoginDelegate {
  std::vector<std::string> log;
  void onRequest(const SocialMessage& m) override { log.push_back("request " + m.platform + " " + m.body.dump()); }
  void onResponse(const SocialMessage& m) override { log.push_back("response " + m.platform + " " + m.body.dump()); }
  void qqDidLogin() override { log.push_back("login"); }
  void qqDidNotLogin(bool cancelled) override { log.push_back(cancelled ? "cancelled" : "failed"); }
  void qqDidNotReachNetwork() override { log.push_back("no network"); }
};

TEST_F(OutsideClientsTest, WithoutTheirAppsSocialClientsOnlyRegister) {
  auto inbox = std::make_shared<SocialInbox>();
  EXPECT_TRUE(SocialClient::weChat().registerApp("wx-secret-id"));
  EXPECT_FALSE(SocialClient::weibo().registerApp(""));
  EXPECT_FALSE(SocialClient::weChat().isAppInstalled());
  EXPECT_FALSE(SocialClient::weChat().sendRequest({{"type", "share"}}));
  EXPECT_FALSE(SocialClient::weChat().handleOpenURL("wechat://oauth", inbox));
  QQAuthorization qq("1104-secret", inbox);
  EXPECT_FALSE(qq.authorize({"get_user_info"}));
  // The line says that a registration happened without giving the id.
  EXPECT_EQ(outbox("wechat"), (std::vector<json>{{{"type", "register"}}}));
  EXPECT_FALSE(std::filesystem::exists(Outbox::path("qq")));
}

TEST_F(OutsideClientsTest, AnInstalledQQAppTakesEachAnswerOnceForTheRequestItBelongsTo) {
  auto app = std::make_shared<FakeQQApp>();
  SocialClient::qq().installApp(app);
  auto inbox = std::make_shared<SocialInbox>();
  QQAuthorization qq("1104-secret", inbox);
  qq.setRedirectURI("https://example.com/qq");
  ASSERT_TRUE(qq.authorize({"get_user_info"}));
  ASSERT_EQ(app->received.size(), 1u);
  auto login = app->received[0];
  // The mark ties an answer to its request. It is read from what the app received and then erased,
  // so that the remaining fields can be compared exactly.
  const std::string mark = login.value(SocialClient::kMark, "");
  EXPECT_GE(mark.size(), 32u);
  login.erase(SocialClient::kMark);
  EXPECT_EQ(login, json::parse(R"({"type": "authorize", "permissions": ["get_user_info"],
                                   "redirect_uri": "https://example.com/qq", "in_browser": false})"));

  // The login's answer: forged and replayed addresses are declined.
  standAt(2026, 6, 6, 10);
  app->reply = SocialMessage{SocialMessage::Kind::Response, "qq",
                             {{"login", "success"}, {"access_token", "token-abc"}, {"openid", "open-1"},
                              {"expires_in", 90 * 24 * 3600}}};
  // The address is built from the request and not from the reply; the reply is handed over by the
  // fake's messageFor.
  const auto answer = SocialApp::answerURL("tencent1104://", "qzapp", app->received[0]);
  EXPECT_FALSE(qq.handleOpenURL("tencent1104://qzapp?mark=forged"));
  EXPECT_TRUE(qq.handleOpenURL(answer));
  // The mark is used up by the first answer, so the same address is declined here and by the
  // shared client below.
  EXPECT_FALSE(qq.handleOpenURL(answer));
  EXPECT_FALSE(SocialClient::qq().handleOpenURL(answer, inbox));

  // A send's answer reaches the client's delegate, once.
  EXPECT_EQ(SocialClient::qq().send({{"type", "send"}}), 0);
  app->reply = SocialMessage{SocialMessage::Kind::Response, "qq", {{"result", 0}}};
  // Index 1 is the send, since the login request was the first one received.
  const auto sent = SocialApp::answerURL("tencent1104://", "response", app->received[1]);
  EXPECT_TRUE(SocialClient::qq().handleOpenURL(sent, inbox));
  EXPECT_FALSE(SocialClient::qq().handleOpenURL(sent, inbox));

  qq.failLogin(true);
  qq.failLogin(false);
  qq.failWithoutNetwork();
  // Even the failures reported directly wait for the next turn, and they then follow the two
  // earlier answers in call order.
  EXPECT_TRUE(inbox->log.empty());
  loop().advance(0);
  EXPECT_EQ(inbox->log, (std::vector<std::string>{"login", "response qq {\"result\":0}", "cancelled", "failed",
                                                  "no network"}));
  EXPECT_EQ(qq.accessToken(), "token-abc");
  // Ninety days after 6 June 10:00 is 4 September 10:00. The text is in UTC, eight hours behind
  // the test's local time, hence 02:00.
  EXPECT_EQ(dateDescription(*qq.expirationDate()), "2026-09-04 02:00:00 +0000");
  const auto written = readFile(Outbox::path("qq")).value_or("");
  // Searches the raw text, so a secret would be found under whatever key it was written.
  for (const auto& secret : {std::string("1104-secret"), std::string("token-abc"), mark}) {
    EXPECT_EQ(written.find(secret), std::string::npos) << secret;
  }
}

}  // namespace
}  // namespace zelvo::platform
