/*
 * Follows a social login from the channel's answer to what the app shows and announces. A test
 * starts a login on the page or straight through BindHelper, ends it with phoneReplies() or
 * qqSucceeds(), and calls finishLogin() to let the server's part and the alerts run out. Results
 * are read from the callback's status, the toast, the presented page, and the two records posted
 * and heard, which the fixture fills for as long as it lives.
 */
#include "src/account/screens/login_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "src/account/bind_helper.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/core/model/user_data_proxy.h"
#include "src/outside/push_proxy.h"
#include "src/outside/sns_phone.h"
#include "tests/account/account_fixture.h"
#include "tests/account/screens/scripted_channel.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;

constexpr const char* kLoginReport = "/api/v1/oauth/report";

// Hears the announcements of one user-data key.
struct ChangeListener : UserDataDelegate {
  std::vector<json> heard;
  void userDataDidChange(const json& change) override { heard.push_back(change); }
};

// What the binder's callback receives. In the cases below status 1 is a login, 5 a login that
// created an account, 2 a failure and 3 a cancellation; failed is true for the last two. The
// defaulted comparison lets whole lists of results be compared.
struct Result {
  std::int32_t status = 0;
  bool failed = false;
  std::int32_t type = 0;
  bool operator==(const Result&) const = default;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Result; without it a mismatch would print as raw bytes.
void PrintTo(const Result& r, std::ostream* os) { *os << "(" << r.status << ", " << r.failed << ", " << r.type << ")"; }

// The social-login page presented over the tab root, as a logged-out student would meet it, with
// the QQ channel scripted and the own server answering the fetch.
class LoginControllerTest : public testing::AccountTest {
 protected:
  // Sets replies under which a login succeeds, then starts both recordings. For the notification
  // only the sender's address is kept, which is enough to compare with page.get().
  LoginControllerTest() {
    server.on("GET", "/api/v1/users/info").json({{"status", 200}, {"nick", "小明"}});
    server.on("GET", "/api/v1/users/status").json({{"status", 200}, {"code", "u-1"}});
    server.on("GET", kLoginReport).json({{"status", 200}});
    loginChanges_ = platform::observeNotification(
        kLoginInfoChangedNotification, [this](const platform::NSNotification& n) { posted.push_back(n.sender); });
    UserDataProxy::defaultProxy().registerDelegate(listener, {UserDataKeyLogin});
  }
  // The proxy is shared by the whole process, so the listener is taken out with the same key it
  // was registered for, or later tests would still reach it.
  ~LoginControllerTest() override {
    UserDataProxy::defaultProxy().unregisterDelegate(listener, {UserDataKeyLogin});
  }

  void presentPage() {
    ZelvoUserDefaults::setIsFirstTimeVisit(false);  // no guide over the tabs
    showTabRoot();
    page = std::make_shared<LoginController>();
    delegate->rootController()->presentViewController(page, false);
    settle();
  }

  // Ends the pending login as a phone binding or the QQ platform would, then the own server's part.
  static void phoneReplies(const std::string& status, const json& response = nullptr) {
    json reply = {{"bindPhoneStatus", status}};
    // Without a response the key is left out altogether and not sent as null.
    if (!response.is_null()) reply["bindPhoneResponse"] = response;
    SnsPhone::defaultSns().receiveData(reply, "BindPhoneController");
  }
  // A login must already be waiting, since pending is the handler it left with the channel. The
  // report's reply is set first, because success is what makes the app ask the server for it.
  void qqSucceeds(const json& report) {
    server.on("GET", kLoginReport).json(report);
    qq->pending->onSuccess(nullptr);
  }
  // The own server's part, then the gateway's alerts closed ("登录失败" waits for its button).
  void finishLogin() {
    settleAll();
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      // Walks a copy of the list, because dismissing an alert can remove it from the window's
      // subviews during the loop.
      for (auto& view : std::vector(window->subviews())) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) alert->dismissWithClickedButtonIndex(0, false);
      }
    }
    // A dismissed alert is gone only after its closing animation, so the clock must pass that
    // time.
    loop().advance(platform::kAlertAnimationDuration);
    settle();
  }

  testing::ScriptedQQ qq;
  std::shared_ptr<ChangeListener> listener = std::make_shared<ChangeListener>();
  std::shared_ptr<LoginController> page;
  std::vector<const void*> posted;

 private:
  // Declared last and so destroyed first, before the posted list that its callback writes to
  // through this.
  platform::Subscription loginChanges_;
};

TEST_F(LoginControllerTest, TheHelperTurnsEachOutcomeIntoOneStatus) {
  struct Case {
    const char* name;
    std::int32_t type;
    std::function<void()> end;
    Result expected;
  };
  // For QQ the created value in the server's report decides between 5 and 1: {"created", 1} gives
  // 5, while 0 and a missing value both give 1.
  const Case cases[] = {
      {"created 1", 1, [this] { qqSucceeds({{"status", 200}, {"created", 1}}); }, {5, false, 1}},
      {"created 0", 1, [this] { qqSucceeds({{"status", 200}, {"created", 0}}); }, {1, false, 1}},
      {"no created", 1, [this] { qqSucceeds({{"status", 200}}); }, {1, false, 1}},
      {"failed", 1, [this] { qq->pending->onFailure(SnsHandler::kFailed, std::nullopt); }, {2, true, 1}},
      {"cancelled", 1, [this] { qq->pending->onFailure(SnsHandler::kCancelled, std::nullopt); }, {3, true, 1}},
      // The phone's success carries nothing of the server's, so never a new account.
      {"phone bound", 9, [] { phoneReplies("bindPhoneSuccess", {{"success", true}, {"created", 1}}); },
       {1, false, 9}},
      {"phone failed", 9, [] { phoneReplies("bindPhoneFail"); }, {2, true, 9}},
      {"phone left", 9, [] { phoneReplies("bindPhoneExitByUser"); }, {3, true, 9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The callback holds a reference to this list, so the login has to finish within the same turn
    // of the loop. Comparing with a list of one also catches a callback that comes twice.
    std::vector<Result> heard;
    BindHelper::defaultBinder().bindWithType(
        c.type, [&heard](std::int32_t status, bool failed, std::int32_t type) { heard.push_back({status, failed, type}); });
    c.end();
    finishLogin();
    EXPECT_EQ(heard, std::vector<Result>{c.expected});
  }
  BindHelper::defaultBinder().bindWithType(1, nullptr);
  qqSucceeds({{"status", 200}});
  finishLogin();  // a missing result is skipped
}

TEST_F(LoginControllerTest, APhoneSignInRemembersThePageAnnouncesTheLoginAndLeavesTheClosingToTheBindPage) {
  presentPage();
  // A cover lies over the window here so the test can see that a successful login takes it away.
  auto cover = std::make_shared<platform::UIView>();
  appWindow->addSubview(cover);
  delegate->setCover(cover);

  testing::tap(*page->phoneLoginButton());
  EXPECT_EQ(delegate->loginController(), page);
  phoneReplies("bindPhoneSuccess", {{"success", true}});
  finishLogin();

  EXPECT_EQ(posted, std::vector<const void*>{page.get()});
  ASSERT_EQ(listener->heard.size(), 1u);
  EXPECT_EQ(listener->heard[0]["user_data_changed_key"], UserDataKeyLogin);
  // Old and new value show a real change from logged out to logged in, not just a repeated write.
  EXPECT_EQ(listener->heard[0]["user_data_changed_old_value"], false);
  EXPECT_EQ(listener->heard[0]["user_data_changed_new_value"], true);
  EXPECT_EQ(PushProxy::defaultProxy().toolsType(), PushProxy::kPushService);
  EXPECT_FALSE(cover->superview());
  EXPECT_EQ(delegate->rootController()->presentedViewController(), page) << "still open";
}

TEST_F(LoginControllerTest, AnotherChannelClosesThePageFirstAndANewAccountIsNotAnnounced) {
  presentPage();
  // Type 1 is the QQ channel. Its login closes the page by itself, where the phone's leaves that
  // to the bind page.
  page->loginButtonClick({{"type", 1}, {"avail", true}});
  EXPECT_FALSE(delegate->loginController()) << "only the phone remembers the page";
  qqSucceeds({{"status", 200}, {"created", 1}});
  // This lets the server's answers in but does not finish closing the page. The notification must
  // still be missing here and come only after the settle() below.
  FakeHost::settle();
  EXPECT_TRUE(posted.empty()) << "not before the page has gone";

  settle();
  EXPECT_FALSE(delegate->rootController()->presentedViewController());
  EXPECT_EQ(posted, std::vector<const void*>{page.get()});
  // A new account ends with status 5: the notification is posted, but the login key's listeners
  // hear nothing.
  EXPECT_TRUE(listener->heard.empty());
  EXPECT_FALSE(delegate->rootController()->tabBar()->isHidden());
  EXPECT_FALSE(delegate->rootController()->tabBar()->isTranslucent());
}

TEST_F(LoginControllerTest, ARememberedPageThatHasClosedAlreadyStillLetsTheLoginBeAnnounced) {
  presentPage();
  testing::tap(*page->phoneLoginButton());
  phoneReplies("bindPhoneExitByUser");
  finishLogin();
  // Leaving the phone binding does not make the delegate forget the page, so the QQ login that
  // follows starts with a remembered page and must close it all the same.
  ASSERT_EQ(delegate->loginController(), page);

  page->loginButtonClick({{"type", 1}, {"avail", true}});
  qqSucceeds({{"status", 200}});
  finishLogin();
  EXPECT_FALSE(delegate->rootController()->presentedViewController());
  EXPECT_EQ(posted, std::vector<const void*>{page.get()});
  EXPECT_EQ(listener->heard.size(), 1u);
}

TEST_F(LoginControllerTest, FailuresShowTheirToastAndKeepThePage) {
  struct Case {
    const char* reply;
    const char* toast;
  };
  presentPage();
  for (const Case& c : {Case{"bindPhoneFail", "登录失败了T_T"}, Case{"bindPhoneExitByUser", "已取消登录"}}) {
    SCOPED_TRACE(c.reply);
    page->loginButtonClick({{"type", 9}, {"avail", true}});
    phoneReplies(c.reply);
    finishLogin();
    auto toast = toastOnScreen();
    ASSERT_TRUE(toast);
    EXPECT_EQ(toast->text, c.toast);
    EXPECT_EQ(delegate->rootController()->presentedViewController(), page);
    EXPECT_TRUE(posted.empty());
    // Moves on second by second until the toast has gone, so the next case can't read the old
    // text. The limit of 20 keeps a toast that stays from hanging the test.
    for (int i = 0; i < 20 && toastOnScreen(); ++i) loop().advance(1);
  }
}

TEST_F(LoginControllerTest, OnlyThePhoneButtonIsLaidOutCentredInItsContainerOnce) {
  page = std::make_shared<LoginController>();
  page->view();
  // The container gets a fixed width and layout is called by hand, so no window is needed. A
  // button 60 wide in 320 starts at (320 - 60) / 2 = 130.
  page->buttonContainer()->setFrame(platform::CGRect::make(0, 0, 320, 60));
  page->viewDidLayoutSubviews();

  ASSERT_TRUE(page->phoneLoginButton());
  EXPECT_EQ(page->phoneLoginButton()->frame(), platform::CGRect::make(130, 0, 60, 60));
  EXPECT_EQ(page->phoneLoginButton()->superview(), page->buttonContainer());
  ASSERT_TRUE(page->phoneLoginButton()->image());
  EXPECT_EQ(page->phoneLoginButton()->image()->name(), "phone_login");
  // The other three buttons are created but belong to no view, so they never appear.
  for (auto& other : {page->qqLoginButton(), page->weixinLoginButton(), page->sinaLoginButton()}) {
    ASSERT_TRUE(other);
    EXPECT_FALSE(other->superview());
  }
  // UIKit may lay a view out many times, so a second pass must neither replace the button nor add
  // another.
  auto first = page->phoneLoginButton();
  page->viewDidLayoutSubviews();
  EXPECT_EQ(page->phoneLoginButton(), first);
  EXPECT_EQ(page->buttonContainer()->subviews().size(), 1u);
}

TEST_F(LoginControllerTest, TheStatusBarIsDarkWhileThePageShows) {
  auto& application = platform::UIApplication::sharedApplication();
  presentPage();
  // Default is the style with dark text; closing the page must bring back the light one used by
  // the screen below.
  EXPECT_EQ(application.statusBarStyle(), platform::UIStatusBarStyle::Default);
  delegate->rootController()->dismissViewControllerAnimated(false);
  settle();
  EXPECT_EQ(application.statusBarStyle(), platform::UIStatusBarStyle::LightContent);
}

class LoginControllerLook : public LoginControllerTest {};

TEST_F(LoginControllerLook, OneCentredButtonOverTheGrid) {
  presentPage();
  auto shot = screenshot();
  auto button = shot.image("phone_login");
  ASSERT_TRUE(button);
  // The screen is 375 points wide, so the middle is 187.5, with one point allowed for rounding.
  EXPECT_NEAR(button->frame.midX(), 375 / 2.0, 1);
  auto icon = shot.image("zelvo_icon.png");
  ASSERT_TRUE(icon);
  EXPECT_NEAR(icon->frame.midX(), 375 / 2.0, 1);
  EXPECT_LT(icon->frame.maxY(), button->frame.minY());
  // Blue lines across a white ground.
  bool line = false, ground = false;
  // Samples one row every half point across 40 points. A pixel with full red and blue counts as
  // ground and any other as line; the conditional picks which flag the assignment sets. Both must
  // turn up, so a plain white or plain blue stretch fails.
  for (double x = 1; x < 41; x += 0.5) {
    const auto pixel = shot.pixelAt({x, 410});
    (pixel.r == 255 && pixel.b == 255 ? ground : line) = true;
  }
  EXPECT_TRUE(line && ground);
}

}  // namespace
}  // namespace zelvo
