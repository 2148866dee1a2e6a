/*
 * Drives the login page in its two modes, SMS code and password, against a scripted server. The
 * phone field and the second field serve both modes; the chosen segment decides what the second
 * field accepts, which controls show and which request the login button sends. A code sent by SMS
 * or by voice leaves its number in recordedPhoneNumber, and later code logins verify that number,
 * whatever the field then holds. Tests that loop over replies drop the toasts after each case, so
 * that the next one starts with none.
 */
#include "src/account/screens/zv_login_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/character_set.h"
#include "platform/ui/keyboard.h"
#include "src/account/screens/zv_register_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/screen_classes.h"
#include "tests/account/screens/login_page_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;
using platform::NSRange;
using platform::UIKeyboardType;
using testing::tap;

constexpr const char* kPhone = "13800138000";
constexpr const char* kOtherPhone = "13900139000";

class LoginPageTest : public testing::PhonePageTest {
 protected:
  LoginPageTest() {
    // Made through the class registry, so the tests also depend on this name being registered for
    // this type; otherwise page would be null.
    page = std::dynamic_pointer_cast<ZVLoginController>(ScreenClasses::make("ZVLoginController"));
    showPage(page);
  }

  // Taps the middle of the segment, so the control reacts as it would to a finger. Tests that only
  // need the filter or the checks of a mode set the selected index instead.
  void chooseSegment(std::int64_t segment) {
    auto& control = *page->segmentControl();
    const CGRect rect = control.rectForSegment(segment);
    tap(control, platform::CGPoint{rect.midX(), rect.midY()});
  }
  // Sets the texts directly. Unlike testing::type this does not pass through the input filter, so
  // the limits on length and characters are not applied here.
  void fill(const std::string& phone, const std::string& second) {
    page->phoneInputField()->setText(phone);
    page->passwordInputField()->setText(second);
  }
  // Waits for the reply as well, so the toasts and the recorded number can be read right after it.
  void sendCode() {
    tap(*page->sendDynamicCodeButton());
    answered();
  }
  std::string sendLabel() const { return page->sendDynamicCodeLabel()->text().value_or(""); }
  std::uint32_t sendLabelColor() const { return ColorTool::colorToInt(page->sendDynamicCodeLabel()->textColor()); }

  std::shared_ptr<ZVLoginController> page;
};

TEST_F(LoginPageTest, TheInputFilterKeepsEachFieldToItsLengthAndCharacters) {
  struct Case {
    const char* field;
    // 0 is the code mode and 1 the password mode. The phone field follows the same rule in both.
    std::int64_t segment;
    const char* text;
    // The part of the old text to be replaced, as position and length. {10, 1} with an empty
    // replacement deletes the eleventh character.
    NSRange range;
    const char* replacement;
    bool accepted;
  };
  // What counts is the length after the change: 11 digits for the phone, 6 digits for a code, 16
  // letters or digits for a password. Replacing {15, 1} in a text of 16 gives 16 - 1 + 1 = 16 and
  // is accepted, while inserting at {16, 0} would give 17. A range past the end is refused
  // whatever the length: {2, 3} in "pass" would reach 5, and the text has 4.
  const Case cases[] = {
      {"phone", 0, "1380013800", {10, 0}, "0", true},
      {"phone", 0, "13800138000", {11, 0}, "1", false},
      {"phone", 0, "13800138000", {0, 11}, "13900139000", true},
      {"phone", 1, "138", {3, 0}, "a", false},
      {"phone", 0, "138", {4, 0}, "0", false},  // the range lies past the end
      {"phone", 0, "13800138000", {10, 1}, "", true},
      {"phone", 0, "138", {3, 0}, "00 13", false},
      {"second", 0, "12345", {5, 0}, "6", true},
      {"second", 0, "123456", {6, 0}, "7", false},
      {"second", 0, "123", {3, 0}, "a", false},
      {"second", 1, "abcdefghij12345", {15, 0}, "Z", true},
      {"second", 1, "abcdefghij123456", {16, 0}, "Z", false},
      {"second", 1, "abcdefghij123456", {15, 1}, "Z", true},
      {"second", 1, "pass", {4, 0}, "!", false},
      {"second", 1, "pass", {2, 3}, "x", false},  // the range lies past the end
      {"second", 1, "pass", {0, 4}, "", true},
  };
  for (const Case& c : cases) {
    page->segmentControl()->setSelectedSegmentIndex(c.segment);
    auto field = std::string(c.field) == "phone" ? page->phoneInputField() : page->passwordInputField();
    field->setText(c.text);
    EXPECT_EQ(page->textFieldShouldChangeCharactersInRange(*field, c.range, c.replacement), c.accepted)
        << c.field << " in segment " << c.segment << ": " << c.text << " + " << c.replacement;
  }
}

TEST_F(LoginPageTest, TypingGoesThroughTheFilter) {
  // A refused character is dropped and typing goes on. Here the a is dropped, the next 0 completes
  // the eleven digits, and the 9 is one too many.
  testing::type(*page->phoneInputField(), "1380013800a09");
  EXPECT_EQ(page->phoneInputField()->text(), kPhone);
  testing::type(*page->passwordInputField(), "12x34567");
  EXPECT_EQ(page->passwordInputField()->text(), "123456");
  chooseSegment(ZVLoginController::kPasswordSegment);
  testing::type(*page->passwordInputField(), "ab!cdefghijklmnopq");
  // The six digits from the code mode stay and count towards the sixteen. Ten more characters fit,
  // a to j without the exclamation mark, and everything from k on is refused.
  EXPECT_EQ(page->passwordInputField()->text(), "123456abcdefghij");
}

TEST_F(LoginPageTest, EachCheckRefusesWithItsToastAndSendsNothing) {
  struct Case {
    std::int64_t segment;
    const char* phone;
    const char* second;
    const char* toast;
  };
  // Each case breaks one rule and keeps the other field valid, so the toast has to name the right
  // field.
  const Case cases[] = {
      {0, "1380013800", "123456", "请输入11位手机号码"},
      {0, kPhone, "12345", "请填写6位短信验证码"},
      {1, "", "secret1", "请输入11位手机号码"},
      {1, kPhone, "abc12", "请确保输入6-16位密码"},
  };
  for (const Case& c : cases) {
    page->segmentControl()->setSelectedSegmentIndex(c.segment);
    fill(c.phone, c.second);
    tap(*page->loginButton());
    EXPECT_EQ(toasts(), std::vector{negative(c.toast)}) << c.phone << " / " << c.second;
    dropToasts();
  }
  // Gives a request sent by mistake the time to reach the server before the count is read.
  answered();
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginPageTest, TheSegmentsSwitchTheControlsAndKeepTheText) {
  auto second = page->passwordInputField();
  // Typing also gives the field the focus, which the keyboard checks below depend on. Four digits
  // are acceptable in both modes, so the text can stay the same throughout.
  testing::type(*second, "1234");
  ASSERT_EQ(platform::Keyboard::shared().keyboardType(), UIKeyboardType::NumberPad);

  struct Mode {
    std::int64_t segment;
    // Also stands for the opposite of the eye and the registration link, which are hidden whenever
    // the send button shows.
    bool sendShown;
    // One control serves both modes: it leads to recovery in password mode and sends a voice code
    // in code mode.
    const char* link;
    const char* placeholder;
    bool secure;
    UIKeyboardType keyboard;
  };
  // The page starts in code mode, so password comes first and the second step covers the way back.
  const Mode modes[] = {
      {ZVLoginController::kPasswordSegment, false, "忘记密码", "密码", true, UIKeyboardType::Default},
      {ZVLoginController::kCodeSegment, true, "发送语音动态码", "动态密码", false, UIKeyboardType::NumberPad},
  };
  for (const Mode& mode : modes) {
    chooseSegment(mode.segment);
    settle();
    EXPECT_EQ(page->sendDynamicCodeButton()->isHidden(), !mode.sendShown) << mode.segment;
    EXPECT_EQ(page->pwdVisibilityButton()->isHidden(), mode.sendShown);
    EXPECT_EQ(page->registerButton()->isHidden(), mode.sendShown);
    EXPECT_EQ(page->forgetPwdLabel()->text(), mode.link);
    EXPECT_EQ(second->placeholder(), mode.placeholder);
    EXPECT_EQ(second->isSecureTextEntry(), mode.secure);
    EXPECT_EQ(second->keyboardType(), mode.keyboard);
    EXPECT_EQ(page->phoneInputField()->keyboardType(), UIKeyboardType::NumberPad);
    // The field being edited began again, with the keyboard of the mode.
    EXPECT_TRUE(second->isFirstResponder());
    EXPECT_EQ(platform::Keyboard::shared().keyboardType(), mode.keyboard);
    EXPECT_EQ(second->text(), "1234");
  }
}

TEST_F(LoginPageTest, TheEyeShowsAndHidesThePassword) {
  chooseSegment(ZVLoginController::kPasswordSegment);
  auto second = page->passwordInputField();
  ASSERT_TRUE(second->isSecureTextEntry());
  tap(*page->pwdVisibilityButton());
  // pwdHidden is the choice made with the eye; isSecureTextEntry is what follows from that choice
  // together with the mode.
  EXPECT_FALSE(page->pwdHidden());
  EXPECT_FALSE(second->isSecureTextEntry());
  EXPECT_EQ(page->pwdVisibilityImage()->image()->name(), "icon_login_pwd_visible");
  // Code mode never hides the code; back in password mode the choice holds.
  chooseSegment(ZVLoginController::kCodeSegment);
  EXPECT_FALSE(second->isSecureTextEntry());
  chooseSegment(ZVLoginController::kPasswordSegment);
  EXPECT_FALSE(second->isSecureTextEntry());
  tap(*page->pwdVisibilityButton());
  EXPECT_TRUE(second->isSecureTextEntry());
  EXPECT_EQ(page->pwdVisibilityImage()->image()->name(), "icon_login_pwd_invisible");
}

TEST_F(LoginPageTest, ReturnMovesOnFromThePhoneAndLogsInFromTheSecondField) {
  // A refusal from the server is enough here, since only the sending of the request is checked.
  server.on("GET", "/api/v1/users/verify_phone").json({{"status", 400}});
  testing::type(*page->phoneInputField(), kPhone);
  testing::pressReturn(*page->phoneInputField());
  EXPECT_TRUE(page->passwordInputField()->isFirstResponder());
  EXPECT_EQ(page->phoneInputField()->returnKeyType(), platform::UIReturnKeyType::Next);
  EXPECT_EQ(page->passwordInputField()->returnKeyType(), platform::UIReturnKeyType::Go);

  testing::type(*page->passwordInputField(), "654321");
  testing::pressReturn(*page->passwordInputField());
  EXPECT_FALSE(page->passwordInputField()->isFirstResponder());
  answered();
  ASSERT_EQ(apiRequests("/users/verify_phone").size(), 1u);
}

TEST_F(LoginPageTest, ATapOnTheBackgroundEndsEditing) {
  testing::focus(*page->phoneInputField());
  ASSERT_TRUE(page->phoneInputField()->isFirstResponder());
  tap(*page->bgImageView(), platform::CGPoint{30, 600});
  EXPECT_FALSE(page->phoneInputField()->isFirstResponder());
}

TEST_F(LoginPageTest, ASentCodeCountsDownASecondATimeAndTapsWaitMeanwhile) {
  server.on("GET", "/api/v1/users/sms").json({{"status", 200}});
  page->phoneInputField()->setText(kPhone);
  sendCode();
  ASSERT_EQ(apiRequests("/users/sms").size(), 1u);
  EXPECT_EQ(paramsOf(apiRequests("/users/sms")[0]).at("phone_number"), kPhone);
  EXPECT_EQ(toasts(), std::vector{positive("短信动态码已经发送至你的手机")});
  EXPECT_EQ(page->recordedPhoneNumber(), kPhone);

  // After t seconds the label shows 61 - t: 60 at one second, 3 at 58 and 2 at 59. At 60 seconds
  // the plain label is back and the button is free again.
  loop().advance(1);
  EXPECT_EQ(sendLabel(), "60秒后重新发送");
  EXPECT_EQ(sendLabelColor(), 0xFFA0A0A0u);
  // Tapped in the middle of the count; the request count below has to stay at one.
  sendCode();
  loop().advance(57);
  EXPECT_EQ(sendLabel(), "3秒后重新发送");
  loop().advance(1);
  EXPECT_EQ(sendLabel(), "2秒后重新发送");
  EXPECT_TRUE(page->dynamicButtonInProgress());
  EXPECT_EQ(apiRequests("/users/sms").size(), 1u);

  loop().advance(1);
  EXPECT_EQ(sendLabel(), "发送短信验证码");
  EXPECT_EQ(sendLabelColor(), 0xFF00BFFFu);
  EXPECT_FALSE(page->dynamicButtonInProgress());
  // Five more seconds show that the timer has stopped and no longer writes to the label.
  loop().advance(5);
  EXPECT_EQ(sendLabel(), "发送短信验证码");
  sendCode();
  EXPECT_EQ(apiRequests("/users/sms").size(), 2u);
}

TEST_F(LoginPageTest, TheSmsRepliesThatSendNoCode) {
  struct Case {
    int http;
    json reply;
    std::vector<testing::ToastSeen> toasts;
  };
  // An HTTP error stays silent even when its body claims status 200. A refusal shows its reason if
  // that is a string; a number or a missing reason gives the general text.
  const Case cases[] = {
      {500, {{"status", 200}}, {}},
      {200, {{"status", 400}, {"reason", "发送太频繁"}}, {negative("发送太频繁")}},
      {200, {{"status", 400}, {"reason", 7}}, {negative("失败")}},
      {200, json::object(), {negative("失败")}},
  };
  page->phoneInputField()->setText(kPhone);
  for (const Case& c : cases) {
    server.on("GET", "/api/v1/users/sms").status(c.http).json(c.reply);
    // Requests are not cleared in this loop, so each case is measured against the count before it.
    const auto before = apiRequests("/users/sms").size();
    sendCode();
    EXPECT_EQ(apiRequests("/users/sms").size(), before + 1) << c.reply.dump();
    EXPECT_EQ(toasts(), c.toasts) << c.reply.dump();
    EXPECT_FALSE(page->dynamicButtonInProgress());
    // A number is recorded only once a code has really gone out, so a failed attempt must leave
    // none behind.
    EXPECT_FALSE(page->recordedPhoneNumber());
    dropToasts();
    EXPECT_EQ(sendLabel(), "发送短信验证码");
  }
}

TEST_F(LoginPageTest, TheSendButtonRefusesNumbersThatAreNotElevenDigitsFromOne) {
  // Too short twice, then eleven digits that start with 2, then ten digits that start with 1. Each
  // has to be stopped on the page, before a request.
  for (const char* phone : {"1", "13800", "23800138000", "1380013800"}) {
    page->phoneInputField()->setText(phone);
    sendCode();
    EXPECT_EQ(toasts(), std::vector{negative("手机号码不正确")}) << phone;
    EXPECT_FALSE(page->dynamicButtonInProgress());
    dropToasts();
  }
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginPageTest, TheCodeLoginVerifiesTheNumberTheCodeWentTo) {
  server.on("GET", "/api/v1/users/sms").json({{"status", 200}});
  server.on("GET", "/api/v1/users/verify_phone").json({{"status", 400}});
  page->phoneInputField()->setText(kPhone);
  sendCode();
  // The field changes after the code has gone out. The code belongs to the first number, so that
  // is the number to verify.
  fill(kOtherPhone, "123456");
  tap(*page->loginButton());
  answered();
  // A second login, after the count-down ended, still verifies the first number.
  loop().advance(61);
  tap(*page->loginButton());
  answered();
  auto verifications = apiRequests("/users/verify_phone");
  ASSERT_EQ(verifications.size(), 2u);
  for (auto& request : verifications) {
    auto params = paramsOf(request);
    EXPECT_EQ(params.at("phone_number"), kPhone);
    EXPECT_EQ(params.at("code"), "123456");
  }
}

TEST_F(LoginPageTest, WithoutACodeSentTheCodeLoginRecordsTheTypedNumber) {
  server.on("GET", "/api/v1/users/verify_phone").json({{"status", 400}});
  fill(kPhone, "123456");
  tap(*page->loginButton());
  answered();
  // The first login recorded kPhone although no code had been sent, so the second one keeps to it
  // and not to the number now in the field.
  page->phoneInputField()->setText(kOtherPhone);
  tap(*page->loginButton());
  answered();
  auto verifications = apiRequests("/users/verify_phone");
  ASSERT_EQ(verifications.size(), 2u);
  EXPECT_EQ(paramsOf(verifications[1]).at("phone_number"), kPhone);
}

TEST_F(LoginPageTest, TheCodeLoginReplies) {
  struct Case {
    int http;
    std::string body;
    // Whether the page accepts the reply and goes on to fetch the user from the own server.
    bool handsOn;
    // Null where the reply brings no toast of its own.
    const char* toast;
  };
  // Both levels have to agree: success in the body is not enough under HTTP 500, and HTTP 200 is
  // not enough without success. A refusal with a reason shows that reason, the others the general
  // text.
  const Case cases[] = {
      {200, R"({"status": 200, "success": true, "code": "zv1"})", true, nullptr},
      {200, R"({"status": 200, "success": false, "reason": "验证码错误"})", false, "验证码错误"},
      {200, R"({"status": 400})", false, "登录失败"},
      {500, R"({"status": 200, "success": true})", false, "登录失败"},
      {500, "", false, "登录失败"},
  };
  fill(kPhone, "123456");
  for (const Case& c : cases) {
    server.on("GET", "/api/v1/users/verify_phone").status(c.http).body(c.body);
    tap(*page->loginButton());
    answered();
    // The hand-off starts with the own-server fetch, whose failure here shows its own toast.
    EXPECT_EQ(apiRequests("/users/info").size(), c.handsOn ? 1u : 0u) << c.body;
    EXPECT_EQ(toasts(), std::vector{negative(c.toast ? c.toast : "登录失败")}) << c.body;
    dropToasts();
    // Without this the fetch of the first case would count again in the later ones.
    server.clearRequests();
  }
}

TEST_F(LoginPageTest, ThePasswordLoginSendsItsParametersInTheBodyAndTheQuery) {
  server.on("POST", "/api/v1/auth").json({{"status", 400}});
  chooseSegment(ZVLoginController::kPasswordSegment);
  fill(kPhone, "zelvo2026");
  tap(*page->loginButton());
  answered();
  auto logins = apiRequests("/auth");
  ASSERT_EQ(logins.size(), 1u);
  // In key order. The query is compared as it stands, while the form body is sorted first, so the
  // order of its fields is left open.
  const testing::Pairs expected = {{"_method", "PUT"}, {"password", "zelvo2026"}, {"username", kPhone}};
  EXPECT_EQ(logins[0].queryPairs(), expected);
  auto body = logins[0].formPairs();
  std::sort(body.begin(), body.end());
  EXPECT_EQ(body, expected);
}

TEST_F(LoginPageTest, ThePasswordLoginReplies) {
  struct Case {
    int http;
    std::string body;
    bool handsOn;
    // Null means that no toast appears at all, unlike in the table for the code login.
    const char* toast;
  };
  // Error 2000 is recognised as a number and as a string, under HTTP 400 as well as 200. Another
  // code, or a status of 500 in the body, gets the general text, while an empty body or a reply
  // without a status shows nothing. The toast of the last case comes from the user fetch that
  // follows the accepted login.
  const Case cases[] = {
      {400, R"({"status": 400, "error_code": 2000})", false, "用户名或者密码错误"},
      {200, R"({"status": 400, "error_code": "2000"})", false, "用户名或者密码错误"},
      {200, R"({"status": 400, "error_code": 2001})", false, "出现错误，请稍后重试"},
      {200, R"({"status": 500})", false, "出现错误，请稍后重试"},
      {500, "", false, nullptr},
      {200, R"({"success": true})", false, nullptr},
      {200, R"({"status": 200, "code": "zv1"})", true, "登录失败"},
  };
  chooseSegment(ZVLoginController::kPasswordSegment);
  fill(kPhone, "zelvo2026");
  for (const Case& c : cases) {
    server.on("POST", "/api/v1/auth").status(c.http).body(c.body);
    tap(*page->loginButton());
    answered();
    EXPECT_EQ(apiRequests("/users/info").size(), c.handsOn ? 1u : 0u) << c.body;
    EXPECT_EQ(toasts(), c.toast ? std::vector{negative(c.toast)} : std::vector<testing::ToastSeen>{}) << c.body;
    dropToasts();
    server.clearRequests();
  }
}

TEST_F(LoginPageTest, TheVoiceCodeReplies) {
  struct Case {
    int http;
    json reply;
    std::vector<testing::ToastSeen> toasts;
    bool records;
  };
  // The case that records comes last: the number stays recorded on the page, so a case after it
  // would find one whatever its own reply. A reply without a status, or with 302, passes in
  // silence; a refusal without a reason has a text of its own.
  const Case cases[] = {
      {200, {{"status", 400}, {"reason", "请稍后再试"}}, {negative("请稍后再试")}, false},
      {200, {{"status", 400}}, {negative("请不要连续发送语音验证")}, false},
      {200, {{"success", true}}, {}, false},
      {200, {{"status", 302}}, {}, false},
      {500, {{"status", 200}}, {}, false},
      {200, {{"status", 200}}, {positive("语音动态码已发送，请注意收听")}, true},
  };
  page->phoneInputField()->setText(kPhone);
  for (const Case& c : cases) {
    server.on("GET", "/api/v1/users/call").status(c.http).json(c.reply);
    // The page is still in code mode, where this button asks for a voice code.
    tap(*page->forgetPwdButton());
    answered();
    EXPECT_EQ(toasts(), c.toasts) << c.reply.dump();
    EXPECT_EQ(page->recordedPhoneNumber().has_value(), c.records) << c.reply.dump();
    dropToasts();
  }
  // A voice code starts no count-down.
  EXPECT_FALSE(page->dynamicButtonInProgress());
  EXPECT_EQ(sendLabel(), "发送短信验证码");
  EXPECT_EQ(paramsOf(apiRequests("/users/call").back()).at("phone_number"), kPhone);
}

TEST_F(LoginPageTest, AVoiceCodeNeedsANumber) {
  // The phone field is empty on a fresh page, and the refusal has to come before a request is
  // sent.
  tap(*page->forgetPwdButton());
  answered();
  EXPECT_EQ(toasts(), std::vector{negative("请输入手机号")});
  EXPECT_EQ(server.requestCount(), 0u);
}

TEST_F(LoginPageTest, TheLinksOpenRegistrationAndRecovery) {
  // Both links open a page only in this mode; in code mode the first is hidden and the second
  // sends a voice code.
  chooseSegment(ZVLoginController::kPasswordSegment);
  const std::pair<std::shared_ptr<ControlContainer>, std::int32_t> links[] = {
      {page->registerButton(), ZVRegisterController::kRegisterType},
      {page->forgetPwdButton(), ZVRegisterController::kRecoverType},
  };
  for (auto& [button, type] : links) {
    tap(*button);
    settle();
    auto opened = std::dynamic_pointer_cast<ZVRegisterController>(page->presentedViewController());
    ASSERT_TRUE(opened) << type;
    EXPECT_EQ(opened->controllerType(), type);
    // The page presents one controller at a time, so the first has to be gone before the next link
    // is tapped.
    opened->dismiss(false);
    settle();
  }
}

TEST_F(LoginPageTest, TheBackButtonIsHidden) { EXPECT_TRUE(page->navigationLeftButton()->isHidden()); }

TEST_F(LoginPageTest, AReleasedPageStopsCounting) {
  server.on("GET", "/api/v1/users/sms").json({{"status", 200}});
  page->phoneInputField()->setText(kPhone);
  sendCode();
  loop().advance(3);
  // Weak pointers let the test watch the page and its label without keeping them alive.
  std::weak_ptr<ZVLoginController> released = page;
  std::weak_ptr<platform::UILabel> label = page->sendDynamicCodeLabel();
  // The window and the fixture each hold the page, so both references have to go. A running
  // count-down that held the page strongly would still keep it alive at the check.
  showRoot(std::make_shared<platform::UIViewController>());
  page.reset();
  settle();
  EXPECT_TRUE(released.expired());
  // Three seconds had passed before the release, so this runs beyond the end of the 60-second
  // count. The label has to be gone by then.
  loop().advance(60);
  EXPECT_TRUE(label.expired());
}

}  // namespace
}  // namespace zelvo
