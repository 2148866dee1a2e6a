/*
 * Follows what happens to the session each time the app becomes active. A test sets the login flag
 * and the server's reply to the status request, then calls activate(), which launches the app or
 * brings it back and lets the reply arrive. The results are read from the credential store, the
 * push outbox, the request log and the screen.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/foundation/credential_store.h"
#include "platform/foundation/file_locations.h"
#include "platform/foundation/user_defaults.h"
#include "platform/services/outbox.h"
#include "platform/services/push_service.h"
#include "tests/account/account_fixture.h"
#include "tests/support/ui/app_events.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kActivationSessionCheckStatus = "/api/v1/users/status";

// The outbox holds one JSON record per line, oldest first. If the file does not exist yet, the
// loop does not run and the list is empty.
std::vector<json> pushOutbox() {
  std::vector<json> records;
  std::ifstream outbox(platform::Outbox::path("push"));
  for (std::string line; std::getline(outbox, line);) records.push_back(json::parse(line));
  return records;
}

// The app launched on the tab root; each activation after the launch is the user coming back.
class ActivationSessionCheckTest : public testkit::AccountTest {
 protected:
  // This runs before the base fixture's destructor, so the app is terminated while the delegate it
  // was launched with still exists.
  ~ActivationSessionCheckTest() override { testkit::AppEvents::terminate(); }

  // The first call launches; later ones press home and return. Both settle, so the reply has been
  // handled when the call ends.
  void activate() {
    if (!launched_) {
      showTabRoot();
      testkit::AppEvents::launch(delegate);
      launched_ = true;
    } else {
      testkit::AppEvents::pressHome();
      testkit::AppEvents::returnToApp();
    }
    settleAll();
  }

 private:
  bool launched_ = false;
};

TEST_F(ActivationSessionCheckTest, AValidSessionBringsTheUploadTokenAndThePushAlias) {
  ZelvoUserDefaults::setIsLogin(true);
  server.on("GET", kActivationSessionCheckStatus).json({{"status", 200}, {"result", "user"}, {"code", "u-9"}, {"uptoken", "up-9"}});
  activate();
  EXPECT_EQ(requestsTo(kActivationSessionCheckStatus).size(), 1u);
  // The token is a credential: in the credential store, never in the user-default file.
  EXPECT_EQ(platform::CredentialStore::defaultStore().secret("qiniu_up_token"), "up-9");
  // A missing defaults file reads as empty text and passes, since the token is not in it either.
  auto plain = platform::readFile(platform::NSUserDefaults::standardUserDefaults().filePath());
  EXPECT_EQ(plain.value_or("").find("up-9"), std::string::npos);
  EXPECT_EQ(platform::PushService::sharedInstance().alias(), "u-9");
  EXPECT_EQ(pushOutbox(), (std::vector<json>{{{"type", "set_alias"}, {"alias", "u-9"}}}));
}

TEST_F(ActivationSessionCheckTest, OnlyAReplyWithStatus200IsTaken) {
  struct Case {
    json reply;
    std::optional<std::string> token;
    std::optional<std::string> alias;
  };
  // A status of 200 counts as a number or as text, and the numeric code 7 becomes the alias "7".
  // With status 500, no status or an array, the old token stays and no alias is sent.
  const std::vector<Case> cases = {
      {{{"status", 200}, {"result", "user"}, {"code", "u-9"}}, "up-old", "u-9"},
      {{{"status", "200"}, {"result", "user"}, {"code", 7}}, "up-old", "7"},
      {{{"status", 500}, {"code", "u-9"}, {"uptoken", "up-9"}}, "up-old", std::nullopt},
      {{{"code", "u-9"}, {"uptoken", "up-9"}}, "up-old", std::nullopt},
      {json::array({"u-9"}), "up-old", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reply.dump());
    // Both values are set again for each case, so that none inherits the outcome of the one
    // before.
    ZelvoUserDefaults::setIsLogin(true);
    ZelvoUserDefaults::setQiniuUpToken("up-old");
    server.on("GET", kActivationSessionCheckStatus).json(c.reply);
    // The outbox grows across the cases, so its size before the activation marks where this case's
    // records begin. In the second case, the alias sent by the first is skipped this way.
    const std::size_t sent = pushOutbox().size();
    activate();
    EXPECT_EQ(ZelvoUserDefaults::getQiniuUpToken(), c.token);
    const std::vector<json> outbox = pushOutbox();
    const std::vector<json> aliases(outbox.begin() + static_cast<std::ptrdiff_t>(sent), outbox.end());
    std::vector<json> expected;
    if (c.alias) expected.push_back({{"type", "set_alias"}, {"alias", *c.alias}});
    EXPECT_EQ(aliases, expected);
  }
}

TEST_F(ActivationSessionCheckTest, EachActivationChecksOnlyWhileLoggedIn) {
  server.on("GET", kActivationSessionCheckStatus).json({{"status", 200}, {"result", "user"}});
  activate();
  EXPECT_TRUE(requestsTo(kActivationSessionCheckStatus).empty());
  ZelvoUserDefaults::setIsLogin(true);
  activate();
  activate();
  EXPECT_EQ(requestsTo(kActivationSessionCheckStatus).size(), 2u);
  // A session the server dropped ends at the next activation.
  server.on("GET", kActivationSessionCheckStatus).json({{"status", 200}, {"result", "guest"}});
  activate();
  EXPECT_TRUE(showsLoginPage());
  EXPECT_FALSE(ZelvoUserDefaults::isLogin());
  activate();
  // The count goes 0 while logged out, 2 after two activations, and 3 with the one that hears
  // "guest". That one logs out, so the last activation adds nothing.
  EXPECT_EQ(requestsTo(kActivationSessionCheckStatus).size(), 3u);
}

}  // namespace
}  // namespace zelvo
