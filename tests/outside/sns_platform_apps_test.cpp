/*
 * Whether a social platform can be used depends on its key in the settings and on its app being
 * installed. The first test writes settings, restarts the simulated process and asks the three
 * channels what they offer. The second starts logins with no app present, checks that they fail
 * without sending a request, and then installs one app to see the login wait.
 */
#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/services/qq_authorization.h"
#include "src/outside/sns_qq.h"
#include "src/outside/sns_sina_weibo.h"
#include "src/outside/sns_weixin.h"
#include "tests/support/app_test.h"
#include "tests/support/fake_social_app.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::FakeSocialApp;

// The three social platforms, each reached through its own app on the phone and the key the
// deployment gives it.
class SnsPlatformAppsTest : public testkit::AppTest {
 protected:
  std::shared_ptr<SnsHandler> recorder() {
    return SnsHandler::initWithSuccess([this](const json&) { heard.push_back("success"); },
                                       [this](std::int64_t code, const auto&) {
                                         heard.push_back("failure " + std::to_string(code));
                                       });
  }
  // What the platforms' clients handed on to their apps, of every kind.
  static std::size_t requestsSent() {
    // Outbox lines of other kinds are skipped, and a line without a type counts as no request.
    std::size_t count = 0;
    for (const char* platform : {"qq", "wechat", "weibo"}) {
      for (const auto& line : testkit::outboxOf(platform)) count += line.value("type", "") == "request";
    }
    return count;
  }

  std::vector<std::string> heard;
};

TEST_F(SnsPlatformAppsTest, APlatformIsOfferedOnlyWithItsKeyAndItsApp) {
  struct Case {
    // Keys and apps vary independently, which separates what each platform needs.
    bool keys, apps;
    std::vector<bool> available;  // QQ, Weibo, WeChat
    std::vector<std::string> schemes;
  };
  const Case cases[] = {
      {true, true, {true, true, true}, {"tencentqq7://", "wbk3://", "wx8://"}},
      {true, false, {false, true, false}, {"tencentqq7://", "wbk3://", "wx8://"}},
      // Without keys no platform can answer the app, whatever is installed.
      {false, true, {false, false, false}, {"", "", ""}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.keys ? "keys" : "no keys") + (c.apps ? ", apps" : ", no apps"));
    // The address schemes are declared in all cases, so the last one differs only in its missing
    // keys.
    json settings = {{"url_schemes", {"wbk3", "wb"}}};
    if (c.keys) settings["service_keys"] = {{"tencent_app_id", "qq7"}, {"sina_weibo_app_key", "k3"}, {"weixin_app_id", "wx8"}};
    // The file has to be in place before the restart for the new process to start with it.
    ASSERT_TRUE(platform::writeFileAtomically(home() / "settings.json", settings.dump()));
    restartProcess();
    // Apps are installed after the restart, on the clients of the new process.
    if (c.apps) {
      for (auto* client : {&platform::SocialClient::qq(), &platform::SocialClient::weChat(), &platform::SocialClient::weibo()}) {
        FakeSocialApp::installOn(*client);
      }
    }
    // The channels are fetched anew in each round, so no pointer from before the restart is used.
    std::vector<SNS*> channels{&SnsQQ::defaultSns(), &SnsSinaWeibo::defaultSns(), &SnsWeixin::defaultSns()};
    std::vector<bool> available;
    std::vector<std::string> schemes;
    for (auto* channel : channels) {
      available.push_back(channel->appAvailable());
      schemes.push_back(channel->urlScheme());
    }
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(schemes, c.schemes);
  }
}

TEST_F(SnsPlatformAppsTest, ASignInWithThePlatformsAppAbsentFailsAtOnce) {
  // QQ takes an authorization object where the other two get a plain number, and its delegate may
  // be empty because no answer is expected.
  auto qqAuthorization = std::make_shared<platform::QQAuthorization>("qq7", std::weak_ptr<platform::QQLoginDelegate>());
  struct Case {
    const char* name;
    SNS& channel;
    SNS::OAuth oauth;
  };
  const Case cases[] = {
      {"QQ", SnsQQ::defaultSns(), qqAuthorization},
      {"Weibo", SnsSinaWeibo::defaultSns(), std::int64_t{0}},
      {"WeChat", SnsWeixin::defaultSns(), std::int64_t{0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    heard.clear();
    EXPECT_FALSE(c.channel.SSOLogin(json::object(), c.oauth, recorder()));
    // The loop has not run since the call, so the handler was told before the login returned
    // false.
    EXPECT_EQ(heard, std::vector<std::string>{"failure 1"});
  }
  EXPECT_EQ(requestsSent(), 0u);

  // Installed afterwards, WeChat is asked, and the login waits for its answer.
  auto weChat = FakeSocialApp::installOn(platform::SocialClient::weChat());
  heard.clear();
  // True together with a silent handler means that the login is pending. The one request received
  // shows that it reached the app.
  EXPECT_TRUE(SnsWeixin::defaultSns().SSOLogin(json::object(), std::int64_t{0}, recorder()));
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(weChat->received.size(), 1u);
}

}  // namespace
}  // namespace zelvo
