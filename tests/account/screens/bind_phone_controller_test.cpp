/*
 * Walks the phone binding page through its two steps, asking for a code and verifying it, with a
 * fake server giving the replies. The fixture puts an opener on the app's window and pushes the
 * page from it; helpers fill the fields, tap the buttons and settle the requests. Results are read
 * from the overlay, the toasts, the stored token, the dictionary the opener receives and the
 * screens left showing. Time moves only as the tests advance the loop, so they choose when
 * overlays, toasts and the resend countdown run on.
 */
#include "src/account/screens/bind_phone_controller.h"

#include <gtest/gtest.h>

#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/frame/screen_classes.h"
#include "src/outside/sns_proxy.h"
#include "tests/account/account_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testkit::ToastSeen;

constexpr const char* kSms = "/api/v1/users/sms";
constexpr const char* kVerify = "/api/v1/users/verify_phone";
constexpr const char* kBindPhonePhone = "13800138000";

// The older-family screen the page is pushed from, keeping what the page hands back.
class BindOpener : public BaseThemeController {
 public:
  // Both lists grow together, so the same index gives a reply and the class that sent it.
  void receiveData(const json& data, const std::string& fromClass) override {
    received.push_back(data);
    fromClasses.push_back(fromClass);
  }
  std::vector<json> received;
  std::vector<std::string> fromClasses;
};

// The bind page pushed from an older-family screen of a stack, the fake server as the hosts.
class BindPhoneTest : public testkit::AccountTest {
 protected:
  testkit::ScreenStandIns standIns;

  BindPhoneTest() {
    // Code requests succeed unless a test sets another reply, so the tests of the second step need
    // not set one.
    server.on("GET", kSms).json({{"status", 200}});
    // The tabs' own screens stay out of these tests, whatever the program happens to link.
    for (const char* tab : {"StudyController", "PersonalCenterController"}) standIns.replace(tab, {});
  }

  // On the app's window, where the phone channel shows the page.
  void showOpener() {
    opener = std::make_shared<BindOpener>();
    navigation = std::make_shared<platform::UINavigationController>(opener);
    appWindow->setRootViewController(navigation);
    settle();
  }
  // Opener, stack and page are all made anew, so each pass of a loop over cases starts with
  // nothing received.
  void open() {
    showOpener();
    page = std::make_shared<BindPhoneController>();
    opener->pushViewController(page);
    settle();
  }
  // Lets the request be answered and the overlay, which takes every touch, end.
  void answered() {
    FakeHost::settle();
    loop().advance(2);
  }
  // On return the overlay has had its time, so the next tap can reach the page. Tests that read
  // the overlay or the toasts of a request tap the button themselves instead.
  void requestCode(const std::string& phone = kBindPhonePhone) {
    page->phoneInput()->setText(phone);
    testkit::tap(*page->sendSmsButton());
    answered();
  }
  // The page at its second step.
  void atVerifyStep() {
    open();
    requestCode();
    // A failed ASSERT leaves only this helper, not the test that called it, so the test runs on
    // and reports further failures.
    ASSERT_FALSE(page->verifyLayout()->isHidden());
    dropToasts();
  }
  // Time is not advanced here, so the toasts raised by the reply can still be read after the call.
  void verify(const std::string& code) {
    page->verifyCodeInput()->setText(code);
    testkit::tap(*page->verifyButton());
    FakeHost::settle();
  }
  // The toast on screen comes first and the waiting ones after it, which gives the order in which
  // the user sees them.
  static std::vector<ToastSeen> toasts() {
    std::vector<ToastSeen> all;
    if (auto shown = toastOnScreen()) all.push_back(*shown);
    for (auto& waiting : waitingToasts()) all.push_back(waiting);
    return all;
  }
  static std::vector<std::string> toastTexts() {
    std::vector<std::string> texts;
    for (auto& toast : toasts()) texts.push_back(toast.text);
    return texts;
  }
  // Moves time on far enough for the toasts of one case not to be counted in the next.
  void dropToasts() { loop().advance(10); }
  // The countdown is written as the title of the disabled state, since the button stays disabled
  // while it runs.
  std::optional<std::string> resendTitle() const {
    return page->resendButton()->titleForState(platform::UIControlStateDisabled);
  }

  std::shared_ptr<BindOpener> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<BindPhoneController> page;
};

TEST_F(BindPhoneTest, OnlyAnElevenDigitNumberBeginningWithOneAsksForACode) {
  open();
  EXPECT_EQ(page->getTitleForNavigationBar(), "加入泽沃");
  EXPECT_TRUE(page->verifyLayout()->isHidden());
  EXPECT_FALSE(page->sendSmsLayout()->isHidden());
  // Each number breaks one rule: the first begins with 1 but has ten digits, the second has eleven
  // but begins with 2.
  for (const char* refused : {"1380013800", "23800138000"}) {
    requestCode(refused);
    EXPECT_EQ(toastTexts(), std::vector<std::string>{"亲,没有发现您的手机号码哟,赶快检查一下吧~"}) << refused;
    dropToasts();
  }
  EXPECT_TRUE(requestsTo(kSms).empty());

  requestCode();
  auto sent = requestsTo(kSms);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(paramsOf(sent[0])["phone_number"], kBindPhonePhone);
}

TEST_F(BindPhoneTest, ASentCodeMovesOnToTheCodeAndCountsDownTheResend) {
  open();
  page->phoneInput()->setText(kBindPhonePhone);
  testkit::tap(*page->sendSmsButton());
  // Read before the loop settles, while the request is still under way; the title changes as soon
  // as the answer is in.
  EXPECT_EQ(progressOverlay().title, "获取中");
  FakeHost::settle();
  EXPECT_EQ(progressOverlay().title, "获取成功");
  EXPECT_EQ(progressOverlay().imageName, "finished");
  EXPECT_TRUE(page->sendSmsLayout()->isHidden());
  EXPECT_FALSE(page->verifyLayout()->isHidden());
  EXPECT_TRUE(page->verifyCodeInput()->isFirstResponder());
  EXPECT_FALSE(page->resendButton()->isEnabled());
  EXPECT_EQ(page->second(), 60);

  // The count starts at 60. One second gives "(59)", and 59 more give "(0)" with the button still
  // disabled. It takes one further second, the 61st, to enable the button, clear the title and
  // drop the timer.
  loop().advance(1);
  EXPECT_EQ(resendTitle(), "(59)后重新获取");
  loop().advance(59);
  EXPECT_EQ(resendTitle(), "(0)后重新获取");
  EXPECT_FALSE(page->resendButton()->isEnabled());
  loop().advance(1);
  EXPECT_TRUE(page->resendButton()->isEnabled());
  EXPECT_EQ(resendTitle(), "");
  EXPECT_FALSE(page->timer());

  // The resend asks again, and its answer starts the count anew.
  testkit::tap(*page->resendButton());
  answered();
  EXPECT_EQ(requestsTo(kSms).size(), 2u);
  EXPECT_FALSE(page->resendButton()->isEnabled());
  EXPECT_TRUE(page->timer());
}

TEST_F(BindPhoneTest, ARefusedOrFailedCodeRequestStaysOnTheNumber) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> toasts;
  };
  // A refusal without a reason shows no toast, only the failed overlay. The server error has a
  // body that says 200, which must not count, as the HTTP status is 500.
  const Case cases[] = {
      {"refused with a reason", 200, R"({"status":400,"reason":"发送太频繁"})", {"发送太频繁"}},
      {"refused without one", 200, R"({"status":400})", {}},
      {"server error", 500, R"({"status":200})", {"发送失败，稍后再试试吧"}},
      {"not JSON", 200, "<html>", {"发送失败，稍后再试试吧"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    server.on("GET", kSms).status(c.status).body(c.body);
    open();
    // The steps are spelled out rather than left to requestCode, which would advance two seconds
    // before the overlay is read.
    page->phoneInput()->setText(kBindPhonePhone);
    testkit::tap(*page->sendSmsButton());
    FakeHost::settle();
    EXPECT_EQ(progressOverlay().title, "获取失败");
    EXPECT_EQ(progressOverlay().imageName, "failure");
    EXPECT_EQ(toastTexts(), c.toasts);
    EXPECT_FALSE(page->sendSmsLayout()->isHidden());
    EXPECT_TRUE(page->verifyLayout()->isHidden());
    // A failed request must not start the countdown, or the user would wait for a code that was
    // not sent.
    EXPECT_FALSE(page->timer());
    dropToasts();
  }
}

TEST_F(BindPhoneTest, TheVerifyReplyDecidesTheBindingAndWhatTheOpenerHears) {
  struct Case {
    const char* name;
    int status;
    std::string body;
    std::vector<std::string> toasts;  // after "验证中"
    std::optional<json> heard;        // the opener's dictionary; none: nothing
    bool bound;
  };
  const json refusedEmpty = {{"success", false}, {"reason", ""}};
  const json refusedBare = {{"success", false}};
  const json refusedText = {{"success", false}, {"reason", "验证码错误"}};
  const json restFailure = {{"status", 500}};
  // An empty and a missing reason both give the default text, while a given one is shown as it is.
  // The opener gets the reply itself under "bindPhoneResponse" when there is one to read; the HTTP
  // failure and the unreadable body leave only the status. An array is no dictionary to judge, so
  // nothing follows the first toast and the opener hears nothing.
  const Case cases[] = {
      {"reason empty", 200, refusedEmpty.dump(), {"短信验证码验证失败了,是不是输入错了呢?"},
       json{{"bindPhoneStatus", "bindPhoneFail"}, {"bindPhoneResponse", refusedEmpty}}, false},
      {"reason missing", 200, refusedBare.dump(), {"短信验证码验证失败了,是不是输入错了呢?"},
       json{{"bindPhoneStatus", "bindPhoneFail"}, {"bindPhoneResponse", refusedBare}}, false},
      {"reason given", 200, refusedText.dump(), {"验证码错误"},
       json{{"bindPhoneStatus", "bindPhoneFail"}, {"bindPhoneResponse", refusedText}}, false},
      {"rest failure", 201, restFailure.dump(), {"好遗憾啊,出了一点错误,重试一下吧"},
       json{{"bindPhoneStatus", "bindPhoneFail"}, {"bindPhoneResponse", restFailure}}, false},
      {"http failure", 500, "{}", {"好遗憾啊,出了一点错误,重试一下吧"}, json{{"bindPhoneStatus", "bindPhoneFail"}}, false},
      {"unreadable", 200, "<html>", {"好遗憾啊,出了一点错误,重试一下吧"}, json{{"bindPhoneStatus", "bindPhoneFail"}}, false},
      {"not an object", 200, "[1]", {}, std::nullopt, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The reply is set before the page reaches its second step, so it is in place when the verify
    // button is tapped.
    server.on("GET", kVerify).status(c.status).body(c.body);
    atVerifyStep();
    verify("123456");
    std::vector<std::string> expected = {"验证中"};
    expected.insert(expected.end(), c.toasts.begin(), c.toasts.end());
    EXPECT_EQ(toastTexts(), expected);
    EXPECT_EQ(opener->received, c.heard ? std::vector<json>{*c.heard} : std::vector<json>{});
    EXPECT_EQ(navigation->topViewController(), page) << "the page stays for another try";
    // No refused or failed reply may leave a phone token in the database.
    EXPECT_FALSE(ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kPhone));
    dropToasts();
  }
  auto sent = requestsTo(kVerify);
  // Guards the back() calls below, which need at least one request.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(paramsOf(sent.back())["phone_number"], kBindPhonePhone);
  EXPECT_EQ(paramsOf(sent.back())["code"], "123456");
}

TEST_F(BindPhoneTest, AnAcceptedCodeKeepsTheNumberWithoutTheCodeAndCloses) {
  const json accepted = {{"status", 200}, {"success", true}};
  server.on("GET", kVerify).json(accepted);
  // The second number is bound while the first is still stored, so the row count of 1 in that pass
  // shows a replacement rather than an addition.
  for (const char* phone : {kBindPhonePhone, "13900139000"}) {
    SCOPED_TRACE(phone);
    open();
    requestCode(phone);
    verify("654321");
    loop().advance(1);
    EXPECT_EQ(opener->received,
              std::vector<json>({{{"bindPhoneStatus", "bindPhoneSuccess"}, {"bindPhoneResponse", accepted}}}));
    EXPECT_EQ(opener->fromClasses, std::vector<std::string>{"BindPhoneController"});
    EXPECT_EQ(navigation->topViewController(), opener) << "pushed, it goes back without animation";
    const auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kPhone);
    ASSERT_TRUE(token);
    EXPECT_EQ(token->userId(), phone);
    // The stored data is compared whole: anything besides the number, such as the code just typed,
    // would fail here.
    EXPECT_EQ(token->extraData(), json({{"phone_number", phone}}));
    EXPECT_EQ(token->accessToken().value_or(""), "");
    EXPECT_EQ(testkit::rowCount("social_network_token_info_table"), 1) << "a second binding replaces the first";
  }
}

TEST_F(BindPhoneTest, APresentedPageIsDismissedAndTheTabRootShowsItsFirstTab) {
  server.on("GET", kVerify).json({{"status", 200}, {"success", true}});
  showTabRoot();
  // The second tab is selected and the bar hidden first, so that the first tab and a visible bar
  // at the end are the page's doing and not the starting state.
  delegate->rootController()->setSelectedIndex(1);
  delegate->rootController()->tabBar()->setHidden(true);
  auto top = delegate->rootController();
  page = std::make_shared<BindPhoneController>();
  // The page is the root of its own stack, so there is no screen below to go back to and closing
  // means dismissing the stack.
  top->presentViewController(std::make_shared<platform::UINavigationController>(page), false);
  settle();
  requestCode();
  verify("123456");
  loop().advance(1);
  EXPECT_FALSE(top->presentedViewController());
  EXPECT_EQ(delegate->rootController()->selectedIndex(), 0u);
  EXPECT_FALSE(delegate->rootController()->tabBar()->isHidden());
  EXPECT_FALSE(delegate->rootController()->tabBar()->isTranslucent());
}

TEST_F(BindPhoneTest, ABindingAlsoClosesTheRememberedLoginPage) {
  server.on("GET", kVerify).json({{"status", 200}, {"success", true}});
  showTabRoot();
  auto top = delegate->rootController();
  // Stands for the social-login page, which remembers itself before a phone sign-in.
  auto login = std::make_shared<BindOpener>();
  top->presentViewController(std::make_shared<platform::UINavigationController>(login), false);
  // The page is pushed on the login screen's own stack. Going back one screen would leave the
  // login page showing, so the remembered controller is what tells the binding to dismiss the
  // whole stack.
  delegate->setLoginController(login);
  settle();
  page = std::make_shared<BindPhoneController>();
  login->pushViewController(page);
  settle();
  requestCode();
  verify("123456");
  loop().advance(1);
  EXPECT_FALSE(top->presentedViewController());
  EXPECT_EQ(delegate->rootController()->selectedIndex(), 0u);
}

TEST_F(BindPhoneTest, BackClosesThePageAndTellsTheOpenerTheUserLeft) {
  open();
  page->backButtonClick();
  settle();
  EXPECT_EQ(navigation->topViewController(), opener);
  // Leaving by choice has its own status and carries no "bindPhoneResponse", so the opener can
  // tell it from a failed attempt.
  EXPECT_EQ(opener->received, (std::vector<json>{{{"bindPhoneStatus", "bindPhoneExitByUser"}}}));
}

TEST_F(BindPhoneTest, APageClosedMidCountStopsCounting) {
  atVerifyStep();
  // Weak pointers watch the page and its button without keeping them alive.
  std::weak_ptr<BindPhoneController> gone = page;
  std::weak_ptr<platform::UIButton> button = page->resendButton();
  loop().advance(3);
  navigation->popViewControllerAnimated(false);
  // The fixture holds the page as well, so popping alone would not release it.
  page.reset();
  settle();
  EXPECT_TRUE(gone.expired()) << "the timer does not hold the page";
  // Runs past the end of the sixty-second count, so a timer still alive would have ticked on the
  // page that is gone.
  loop().advance(60);
  EXPECT_TRUE(button.expired());
}

TEST_F(BindPhoneTest, ThroughTheGatewayTheUsersBackIsTheCallersCancel) {
  std::vector<std::string> heard;
  showOpener();
  // The opener has to be on the window before this call, as the page is pushed from it. Both
  // blocks record what they hear, so a success or a second reply would show up in the list.
  SnsProxy::defaultSnsProxy().SSOLoginWithType(
      TokenInfoEntity::kPhone, SnsHandler::initWithSuccess([&](const json&) { heard.push_back("success"); },
                                                           [&](std::int64_t code, const auto&) {
                                                             heard.push_back("failure " + std::to_string(code));
                                                           }));
  settle();
  // The gateway makes the page itself, so it is taken from the top of the stack and the fixture's
  // own page pointer stays empty.
  auto shown = std::dynamic_pointer_cast<BindPhoneController>(navigation->topViewController());
  ASSERT_TRUE(shown) << "made by its class name and pushed from the older screen";
  shown->backButtonClick();
  settle();
  // Going back reaches the caller as a failure with code 2, exactly once, and not as the
  // "bindPhoneExitByUser" dictionary that an opener gets.
  EXPECT_EQ(heard, std::vector<std::string>{"failure 2"});
  EXPECT_TRUE(opener->received.empty()) << "the phone channel hears the reply, not the pusher";
}

}  // namespace
}  // namespace zelvo
