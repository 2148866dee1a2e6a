/*
 * Drives the registration page, which also serves password recovery, by typing into its fields and
 * tapping its buttons against a scripted server. A submit first passes local checks of phone, code
 * and password, then asks kAuth whether the number is available, and depending on that answer and
 * the page type posts the new password to kBind, shows an alert, shows a toast or does nothing.
 * Tests script the replies before the tap, because the page sends its requests during it. Toasts
 * are compared as whole lists, so loops drop them between cases.
 */
#include "src/account/screens/zv_register_controller.h"

#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "src/core/model/color_tool.h"
#include "tests/account/screens/login_page_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSRange;
using testing::tap;

// Eleven digits, the length the page demands, so a test using it gets past the phone check to the
// later steps.
constexpr const char* kRegisterPhone = "13900139000";
constexpr const char* kAuth = "/api/v1/auth";
constexpr const char* kBind = "/api/v1/users/bind/phone";

// The registration page opened from a plain screen, as the login page opens it.
class RegisterPageTest : public testing::PhonePageTest {
 protected:
  // The type is set before the page is presented, and settle lets the presentation finish before a
  // test reads the page. Each call makes a new opener and page, so a test can loop over types
  // without text left from the round before.
  void open(std::int32_t type) {
    opener = std::make_shared<BaseThemableController>();
    showPage(opener);
    page = ZVRegisterController::newInstance();
    page->setControllerType(type);
    opener->startViewController(page, false);
    settle();
  }
  void fill(const std::string& phone, const std::string& code, const std::string& password) {
    page->phoneInputField()->setText(phone);
    page->dynamicCodeInputField()->setText(code);
    page->passwordInputField()->setText(password);
  }
  // Taps and then waits for the replies. A test that must act while a request is still running has
  // to tap the button itself instead of calling this.
  void submit() {
    tap(*page->registerButton());
    answered();
  }
  // The alert on screen, if any.
  static std::shared_ptr<platform::UIAlertView> shownAlert() {
    // The alert is searched for among the direct subviews of the application's windows, not inside
    // the page. The first match wins, and null means no alert is up.
    for (auto& window : platform::UIApplication::sharedApplication().windows()) {
      for (auto& view : window->subviews()) {
        if (auto alert = std::dynamic_pointer_cast<platform::UIAlertView>(view)) return alert;
      }
    }
    return nullptr;
  }

  // Kept so that tests can tell from presentedViewController whether the page is still open or has
  // been closed.
  std::shared_ptr<BaseThemableController> opener;
  std::shared_ptr<ZVRegisterController> page;
};

TEST_F(RegisterPageTest, TheTitleAndButtonFollowTheType) {
  struct Case {
    std::int32_t type;
    const char* title;
    const char* button;
  };
  // Another type keeps what the interface shows.
  for (const Case& c : {Case{0, "注册", "注册并登录"}, Case{1, "密码找回", "找回并登录"}, Case{5, "注册", "注册并登录"}}) {
    open(c.type);
    EXPECT_EQ(page->titleLabel()->text(), c.title) << c.type;
    EXPECT_EQ(page->registerButtonLabel()->text(), c.button) << c.type;
  }
  // These read the page opened last, the one with type 5, so the defaults hold even for a type
  // that has no texts of its own.
  EXPECT_TRUE(page->pwdHidden());
  EXPECT_TRUE(page->passwordInputField()->isSecureTextEntry());
  EXPECT_EQ(page->passwordInputField()->keyboardType(), platform::UIKeyboardType::NamePhonePad);
  EXPECT_EQ(page->dynamicCodeInputField()->keyboardType(), platform::UIKeyboardType::NumberPad);
}

TEST_F(RegisterPageTest, TheInputFilterKeepsEachFieldToItsLengthAndCharacters) {
  open(ZVRegisterController::kRegisterType);
  struct Case {
    std::shared_ptr<platform::UITextField> field;
    const char* text;
    NSRange range;
    const char* replacement;
    bool accepted;
  };
  // A range is a start and a length in the current text. {10, 0} inserts after ten digits and
  // makes eleven, which is accepted, while the same digit after eleven is refused. {1, 2} with an
  // empty replacement deletes "bc" from "abc". The "x" and "-" rows stay well within the length
  // limit, so the character itself is what gets refused.
  const Case cases[] = {
      {page->phoneInputField(), "1390013900", {10, 0}, "0", true},
      {page->phoneInputField(), "13900139000", {11, 0}, "0", false},
      {page->phoneInputField(), "139", {3, 0}, "x", false},
      {page->dynamicCodeInputField(), "12345", {5, 0}, "6", true},
      {page->dynamicCodeInputField(), "123456", {6, 0}, "7", false},
      {page->dynamicCodeInputField(), "123", {4, 0}, "", false},  // the range lies past the end
      {page->passwordInputField(), "abcdefghij12345", {15, 0}, "X", true},
      {page->passwordInputField(), "abcdefghij123456", {16, 0}, "X", false},
      {page->passwordInputField(), "abc", {3, 0}, "-", false},
      {page->passwordInputField(), "abc", {1, 2}, "", true},
  };
  for (const Case& c : cases) {
    // The text must be in place before the filter is asked, since the range is measured against
    // it.
    c.field->setText(c.text);
    EXPECT_EQ(page->textFieldShouldChangeCharactersInRange(*c.field, c.range, c.replacement), c.accepted)
        << c.text << " + " << c.replacement;
  }
}

TEST_F(RegisterPageTest, EachCheckRefusesWithItsToastAndSendsNothing) {
  open(ZVRegisterController::kRegisterType);
  struct Case {
    const char* phone;
    const char* code;
    const char* password;
    const char* toast;
  };
  // Each row breaks one field and leaves the other two valid, so the toast identifies the check
  // that refused. The bad values sit one short of the limit: ten digits of eleven, five of six,
  // and five password characters where six are the minimum.
  const Case cases[] = {
      {"1390013900", "123456", "secret1", "请输入11位手机号码"},
      {kRegisterPhone, "12345", "secret1", "请填写6位短信验证码"},
      {kRegisterPhone, "123456", "12345", "请确保输入6-16位密码"},
  };
  for (const Case& c : cases) {
    fill(c.phone, c.code, c.password);
    submit();
    EXPECT_EQ(toasts(), std::vector{negative(c.toast)}) << c.toast;
    dropToasts();
  }
  // The send buttons check the number too.
  page->phoneInputField()->setText("139");
  for (auto& button : {page->sendDynamicCodeButton(), page->sendVoiceCodeButton()}) {
    tap(*button);
    answered();
    EXPECT_EQ(toasts(), std::vector{negative("请输入11位手机号码")});
    dropToasts();
  }
  // A refused number must not start the countdown, or the user would be locked out of a send that
  // never happened.
  EXPECT_FALSE(page->dynamicButtonInProgress());
  // The log is not cleared in this test, so the zero covers the three submits and both send
  // buttons.
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(RegisterPageTest, TheAvailabilityTestDecidesByType) {
  // kSetPassword means the page went on to post to kBind. kNothing means no toast, no alert and no
  // post.
  enum Outcome { kSetPassword, kUnknownError, kAlert, kNothing };
  struct Case {
    int http;
    json reply;
    Outcome registering;
    Outcome recovering;
  };
  // The HTTP status is judged first: 500 gives the unknown error although the body says 200. A
  // body status that is missing or not 200 ends silently. With status 200, "available" decides,
  // and the two types read it in opposite ways: false lets a registration go on and stops a
  // recovery, true does the reverse. If "available" is missing, both show the unknown error.
  const Case cases[] = {
      {500, {{"status", 200}, {"available", false}}, kUnknownError, kUnknownError},
      {200, {{"status", 500}, {"available", false}}, kNothing, kNothing},
      {200, {{"available", true}}, kNothing, kNothing},
      {200, {{"status", 200}, {"available", false}}, kSetPassword, kUnknownError},
      {200, {{"status", 200}, {"available", true}}, kAlert, kSetPassword},
      {200, {{"status", 200}}, kUnknownError, kUnknownError},
  };
  // The post is refused with a reason, so its toast proves that the page got that far, and the
  // same page can be used for the next row.
  server.on("POST", kBind).json({{"status", 400}, {"reason", "验证码错误"}});
  for (std::int32_t type : {ZVRegisterController::kRegisterType, ZVRegisterController::kRecoverType}) {
    open(type);
    fill(kRegisterPhone, "123456", "secret1");
    for (const Case& c : cases) {
      server.clearRequests();
      server.on("GET", kAuth).status(c.http).json(c.reply);
      submit();
      const Outcome expected = type == ZVRegisterController::kRegisterType ? c.registering : c.recovering;
      const std::string label = "type " + std::to_string(type) + ": " + c.reply.dump();
      auto checks = requestsTo(kAuth);
      // An assertion rather than an expectation, because the lines below index the first request.
      ASSERT_EQ(checks.size(), 1u) << label;
      EXPECT_EQ(checks[0].method, "GET");
      EXPECT_EQ(paramsOf(checks[0]), (std::map<std::string, std::string>{{"username", kRegisterPhone}}));
      EXPECT_EQ(requestsTo(kBind).size(), expected == kSetPassword ? 1u : 0u) << label;
      std::vector<testing::ToastSeen> shown;
      if (expected == kSetPassword) shown = {negative("验证码错误")};
      if (expected == kUnknownError) shown = {negative("未知错误")};
      EXPECT_EQ(toasts(), shown) << label;
      auto alert = shownAlert();
      EXPECT_EQ(alert != nullptr, expected == kAlert) << label;
      // The alert hangs on a window, so it would still be found in the next row if it were not
      // dismissed here. Index 0 is the cancel button, which leaves the page open.
      if (alert) alert->dismissWithClickedButtonIndex(0, false);
      dropToasts();
    }
  }
}

TEST_F(RegisterPageTest, TheAlertOffersTheWayBackToTheLoginPage) {
  server.on("GET", kAuth).json({{"status", 200}, {"available", true}});
  open(ZVRegisterController::kRegisterType);
  fill(kRegisterPhone, "123456", "secret1");
  submit();
  auto alert = shownAlert();
  ASSERT_TRUE(alert);
  EXPECT_FALSE(alert->title());
  EXPECT_EQ(alert->message(), "你的手机号码一已被注册，请到登录页面登录，或找回密码");
  EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
  EXPECT_EQ(alert->buttonTitleAtIndex(1), "去登录");
  // Lets the alert's animation run its time before a button is tapped.
  loop().advance(platform::kAlertAnimationDuration);

  // Cancel closes the alert alone: the page stays presented and the three fields keep their text,
  // so the next submit needs no new fill.
  tap(*alert->buttonViewAtIndex(0));
  settle();
  EXPECT_EQ(opener->presentedViewController(), page);
  EXPECT_EQ(page->phoneInputField()->text(), kRegisterPhone);
  EXPECT_EQ(page->dynamicCodeInputField()->text(), "123456");
  EXPECT_EQ(page->passwordInputField()->text(), "secret1");

  submit();
  alert = shownAlert();
  ASSERT_TRUE(alert);
  loop().advance(platform::kAlertAnimationDuration);
  tap(*alert->buttonViewAtIndex(1));
  settle();
  EXPECT_EQ(opener->presentedViewController(), nullptr);
  // Covers both submits, since the log was not cleared between them: neither answer to the alert
  // posts a password.
  EXPECT_TRUE(requestsTo(kBind).empty());
}

TEST_F(RegisterPageTest, TheNewPasswordGoesAsJsonAndInTheQueryWithTheFieldsAsSubmitted) {
  server.on("GET", kAuth).json({{"status", 200}, {"available", false}});
  server.on("POST", kBind).json({{"status", 400}});
  open(ZVRegisterController::kRegisterType);
  fill(kRegisterPhone, "123456", "secret1");
  // Taps directly, because submit would wait for the replies and leave no moment to change the
  // fields while the first request runs.
  tap(*page->registerButton());
  // Changes after the tap, while the availability test runs, do not count.
  fill("13800138000", "654321", "other22");
  answered();
  auto binds = requestsTo(kBind);
  ASSERT_EQ(binds.size(), 1u);
  EXPECT_EQ(binds[0].jsonBody(), (json{{"phone_number", kRegisterPhone}, {"code", "123456"}, {"password", "secret1"}}));
  const testing::Pairs query = {{"code", "123456"}, {"password", "secret1"}, {"phone_number", kRegisterPhone}};
  EXPECT_EQ(binds[0].queryPairs(), query);
}

TEST_F(RegisterPageTest, TheSetPasswordReplies) {
  // handsOn tells whether the page goes on to fetch the user's info after the reply. A null toast
  // means that none may appear.
  struct Case {
    int http;
    json reply;
    bool handsOn;
    const char* toast;
  };
  // A refusal shows the server's reason when it is text. The number 12 is not, so the general
  // message appears instead. An HTTP 500 shows nothing, even with success in the body.
  const Case cases[] = {
      {200, {{"status", 200}, {"success", true}, {"code", "zv2"}, {"created", true}}, true, "登录失败"},
      {200, {{"status", 200}, {"success", false}, {"reason", "验证码错误"}}, false, "验证码错误"},
      {200, {{"status", 400}, {"reason", 12}}, false, "登录失败"},
      {500, {{"status", 200}, {"success", true}}, false, nullptr},
  };
  server.on("GET", kAuth).json({{"status", 200}, {"available", false}});
  open(ZVRegisterController::kRegisterType);
  fill(kRegisterPhone, "123456", "secret1");
  for (const Case& c : cases) {
    server.clearRequests();
    server.on("POST", kBind).status(c.http).json(c.reply);
    submit();
    ASSERT_EQ(requestsTo(kBind).size(), 1u);
    // The hand-off starts with the own-server fetch, whose failure here shows its own toast.
    EXPECT_EQ(requestsTo("/api/v1/users/info").size(), c.handsOn ? 1u : 0u) << c.reply.dump();
    EXPECT_EQ(toasts(), c.toast ? std::vector{negative(c.toast)} : std::vector<testing::ToastSeen>{})
        << c.reply.dump();
    dropToasts();
  }
}

TEST_F(RegisterPageTest, ASentCodeCountsDownAndFailuresGoBackToIdle) {
  open(ZVRegisterController::kRecoverType);
  page->phoneInputField()->setText(kRegisterPhone);
  auto label = page->sendDynamicCodeLabel();

  // An HTTP failure is silent even though the body says 200, and the button is idle again for the
  // next try.
  server.on("GET", "/api/v1/users/sms").status(500).json({{"status", 200}});
  tap(*page->sendDynamicCodeButton());
  answered();
  EXPECT_TRUE(toasts().empty());
  EXPECT_FALSE(page->dynamicButtonInProgress());

  // A reply without a status counts as a refusal, and here the server's reason is shown.
  server.on("GET", "/api/v1/users/sms").json({{"reason", "今日次数已用完"}});
  tap(*page->sendDynamicCodeButton());
  answered();
  EXPECT_EQ(toasts(), std::vector{negative("今日次数已用完")});
  EXPECT_FALSE(page->dynamicButtonInProgress());
  dropToasts();

  server.on("GET", "/api/v1/users/sms").json({{"status", 200}});
  tap(*page->sendDynamicCodeButton());
  answered();
  EXPECT_EQ(toasts(), std::vector{positive("短信动态码已经发送至你的手机")});
  // The label reads 61 minus the seconds passed: 60 after one second and 2 after 59. The next
  // second restores the idle text, so a 1 is never shown.
  loop().advance(1);
  EXPECT_EQ(label->text(), "60秒后重新发送");
  EXPECT_EQ(ColorTool::colorToInt(label->textColor()), 0xFFA0A0A0u);
  // A tap during the countdown sends nothing. The three requests counted below are the failed, the
  // refused and the successful one.
  tap(*page->sendDynamicCodeButton());
  answered();
  loop().advance(58);
  EXPECT_EQ(label->text(), "2秒后重新发送");
  EXPECT_EQ(requestsTo("/api/v1/users/sms").size(), 3u);
  loop().advance(1);
  EXPECT_EQ(label->text(), "发送短信验证码");
  EXPECT_EQ(ColorTool::colorToInt(label->textColor()), 0xFF00BFFFu);
  EXPECT_FALSE(page->dynamicButtonInProgress());
}

TEST_F(RegisterPageTest, TheVoiceCodeReplies) {
  struct Case {
    int http;
    json reply;
    std::vector<testing::ToastSeen> toasts;
  };
  // Just two body statuses speak: 400 with a fixed warning and 200 with a confirmation. Another
  // status, a missing one or an HTTP 500 leaves the page silent.
  const Case cases[] = {
      // This page shows no reason of the server.
      {200, {{"status", 400}, {"reason", "请稍后再试"}}, {negative("请不要连续发送语音验证")}},
      {200, {{"status", 200}}, {positive("语音动态码已发送，请注意收听")}},
      {200, {{"status", 404}}, {}},
      {200, {{"success", true}}, {}},
      {500, {{"status", 400}}, {}},
  };
  open(ZVRegisterController::kRegisterType);
  page->phoneInputField()->setText(kRegisterPhone);
  for (const Case& c : cases) {
    server.on("GET", "/api/v1/users/call").status(c.http).json(c.reply);
    tap(*page->sendVoiceCodeButton());
    answered();
    EXPECT_EQ(toasts(), c.toasts) << c.reply.dump();
    dropToasts();
  }
  // The voice code has no part in the countdown of the text message button, which is still idle
  // after all these replies.
  EXPECT_FALSE(page->dynamicButtonInProgress());
}

TEST_F(RegisterPageTest, TheEyeBackAndBackground) {
  open(ZVRegisterController::kRegisterType);
  tap(*page->pwdVisibilityButton());
  EXPECT_FALSE(page->passwordInputField()->isSecureTextEntry());
  EXPECT_EQ(page->pwdVisibilityImage()->image()->name(), "icon_login_pwd_visible");
  tap(*page->pwdVisibilityButton());
  EXPECT_TRUE(page->passwordInputField()->isSecureTextEntry());
  EXPECT_EQ(page->pwdVisibilityImage()->image()->name(), "icon_login_pwd_invisible");

  // The field needs the focus first, otherwise losing it through the tap on the background would
  // prove nothing.
  testing::focus(*page->dynamicCodeInputField());
  tap(*page->bgImageView(), platform::CGPoint{30, 600});
  EXPECT_FALSE(page->dynamicCodeInputField()->isFirstResponder());

  tap(*page->navigationLeftButton());
  settle();
  EXPECT_EQ(opener->presentedViewController(), nullptr);
}

}  // namespace
}  // namespace zelvo
