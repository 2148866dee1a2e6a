/*
 * Puts the phone login page on screen with a phone number typed in, then checks which texts and
 * images a screenshot holds and where they are drawn. The fixture builds the page. Each test sets
 * its mode, text or theme first and takes the screenshot afterwards, because the shot records only
 * that moment. Expected areas come from the frames of the live views, so the checks follow the
 * layout instead of fixed screen positions.
 */
#include <gtest/gtest.h>

#include "src/account/screens/phone_form_views.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/theme/theme.h"
#include "tests/account/screens/login_page_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

class LoginLookTest : public testkit::PhonePageTest {
 protected:
  LoginLookTest() {
    page = std::make_shared<ZVLoginController>();
    showPage(page);
    page->phoneInputField()->setText("13800138000");
  }
  std::shared_ptr<ZVLoginController> page;
};

TEST_F(LoginLookTest, CodeMode) {
  page->passwordInputField()->setText("123456");
  auto shot = screenshot();

  // The segment control's midpoint divides the two titles: the code title must be centred left of
  // it and the password title right of it.
  const CGRect segments = testkit::frameOnScreen(*page->segmentControl());
  auto code = shot.text("动态密码"), password = shot.text("密码");
  ASSERT_TRUE(code && password);
  EXPECT_TRUE(shot.textInside("动态密码", segments));
  EXPECT_TRUE(shot.textInside("密码", segments));
  EXPECT_LT(code->frame.midX(), segments.midX());
  EXPECT_GT(password->frame.midX(), segments.midX());
  // The selected title is cut out of the white segment in the page's colour.
  EXPECT_EQ(ColorTool::colorToInt(code->color), kPhoneFormBackground);

  // The input box is read as two rows of 50 points. A box starting at y 200 would have the phone
  // number in 200 to 250, and the code and its send button side by side in 250 to 300.
  const CGRect box = testkit::frameOnScreen(*page->inputContentBackground());
  EXPECT_TRUE(shot.textInside("13800138000", CGRect::make(box.minX(), box.minY(), box.width(), 50)));
  EXPECT_TRUE(shot.textInside("123456", CGRect::make(box.minX(), box.minY() + 50, box.width() / 2, 50)));
  EXPECT_TRUE(shot.textInside("发送短信验证码", CGRect::make(box.midX(), box.minY() + 50, box.width() / 2, 50)));
  EXPECT_TRUE(shot.textInside("登录", testkit::frameOnScreen(*page->loginButton())));
  EXPECT_TRUE(shot.textInside("发送语音动态码", testkit::frameOnScreen(*page->forgetPwdButton())));
  EXPECT_FALSE(shot.text("注册"));
  // The eye belongs to password mode, so neither it nor the register title may be drawn here.
  EXPECT_FALSE(shot.image("icon_login_pwd_invisible"));
  auto logo = shot.image("zelvo_icon.png");
  ASSERT_TRUE(logo);
  EXPECT_LT(logo->frame.maxY(), segments.minY());
}

TEST_F(LoginLookTest, PasswordMode) {
  // The index is set before the handler is called, so the control passed to it already carries the
  // new selection.
  page->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
  page->segmentControlClick(*page->segmentControl());
  page->passwordInputField()->setText("zelvo2026");
  auto shot = screenshot();

  const CGRect box = testkit::frameOnScreen(*page->inputContentBackground());
  const CGRect secondRow = CGRect::make(box.minX(), box.minY() + 50, box.width(), 50);
  // The typed password must not be drawn in clear text.
  EXPECT_FALSE(shot.text("zelvo2026"));
  EXPECT_FALSE(shot.text("发送短信验证码"));
  auto eye = shot.image("icon_login_pwd_invisible");
  ASSERT_TRUE(eye);
  EXPECT_TRUE(secondRow.contains({eye->frame.midX(), eye->frame.midY()}));
  EXPECT_GT(eye->frame.minX(), box.midX());
  EXPECT_TRUE(shot.textInside("忘记密码", testkit::frameOnScreen(*page->forgetPwdButton())));
  EXPECT_TRUE(shot.textInside("注册", testkit::frameOnScreen(*page->registerButton())));
  EXPECT_GT(shot.text("注册")->frame.minX(), shot.text("忘记密码")->frame.maxX());
  EXPECT_TRUE(shot.textInside("登录", testkit::frameOnScreen(*page->loginButton())));
}

TEST_F(LoginLookTest, AtNight) {
  // White on the brand colour: the chosen segment and the voice-code button.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  // The theme changes while the page is already showing, so the loop has to settle before the
  // screenshot.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  settle();
  auto shot = screenshot();
  EXPECT_TRUE(shot.text("动态密码"));
  EXPECT_TRUE(shot.text("13800138000"));
  EXPECT_TRUE(shot.textInside("登录", testkit::frameOnScreen(*page->loginButton())));
}

}  // namespace
}  // namespace zelvo
