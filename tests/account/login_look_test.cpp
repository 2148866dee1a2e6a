/*
 * Checks the login page by what a screenshot shows: which texts and images are drawn, and inside
 * which view's area on screen. The fixture shows the page with a phone number filled in, and each
 * test puts the page in one mode, fills the second field and takes one screenshot. Expected areas
 * come from the page's own views, so the tests hold for other screen sizes as long as the rows
 * stay 50 high.
 */
#include <gtest/gtest.h>

#include "src/account/phone_form_views.h"
#include "src/account/zv_login_controller.h"
#include "src/core/model/color_tool.h"
#include "tests/account/login_page_fixture.h"

namespace zelvo {
namespace {

using platform::CGRect;

// Where a view is on screen.
CGRect onScreen(const platform::UIView& view) { return view.convertRectToView(view.bounds(), nullptr); }

class LoginLookTest : public testing::PhonePageTest {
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

  const CGRect segments = onScreen(*page->segmentControl());
  // The first title contains the second, so the position checks below also show that each lookup
  // found its own title.
  auto code = shot.text("动态密码"), password = shot.text("密码");
  ASSERT_TRUE(code && password);
  EXPECT_TRUE(shot.textInside("动态密码", segments));
  EXPECT_TRUE(shot.textInside("密码", segments));
  EXPECT_LT(code->frame.midX(), segments.midX());
  EXPECT_GT(password->frame.midX(), segments.midX());
  // The selected title is cut out of the white segment in the page's colour.
  EXPECT_EQ(ColorTool::colorToInt(code->color), kPhoneFormBackground);

  const CGRect box = onScreen(*page->inputContentBackground());
  // The box is two rows of 50. The number is in the first, from 0 to 50; the second, from 50 to
  // 100, has the code on its left half and the send button on its right.
  EXPECT_TRUE(shot.textInside("13800138000", CGRect::make(box.minX(), box.minY(), box.width(), 50)));
  EXPECT_TRUE(shot.textInside("123456", CGRect::make(box.minX(), box.minY() + 50, box.width() / 2, 50)));
  EXPECT_TRUE(shot.textInside("发送短信验证码", CGRect::make(box.midX(), box.minY() + 50, box.width() / 2, 50)));
  EXPECT_TRUE(shot.textInside("登录", onScreen(*page->loginButton())));
  EXPECT_TRUE(shot.textInside("发送语音动态码", onScreen(*page->forgetPwdButton())));
  EXPECT_FALSE(shot.text("注册"));
  EXPECT_FALSE(shot.image("icon_login_pwd_invisible"));
  auto logo = shot.image("zelvo_icon.png");
  ASSERT_TRUE(logo);
  EXPECT_LT(logo->frame.maxY(), segments.minY());
}

TEST_F(LoginLookTest, PasswordMode) {
  page->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
  // The handler is called directly, after the index is set, so the mode changes without a
  // simulated tap.
  page->segmentControlClick(*page->segmentControl());
  page->passwordInputField()->setText("zelvo2026");
  auto shot = screenshot();

  const CGRect box = onScreen(*page->inputContentBackground());
  const CGRect secondRow = CGRect::make(box.minX(), box.minY() + 50, box.width(), 50);
  // The typed password must not be readable on the page, unlike the code in the other mode.
  EXPECT_FALSE(shot.text("zelvo2026"));
  EXPECT_FALSE(shot.text("发送短信验证码"));
  auto eye = shot.image("icon_login_pwd_invisible");
  ASSERT_TRUE(eye);
  EXPECT_TRUE(secondRow.contains({eye->frame.midX(), eye->frame.midY()}));
  EXPECT_GT(eye->frame.minX(), box.midX());
  EXPECT_TRUE(shot.textInside("忘记密码", onScreen(*page->forgetPwdButton())));
  EXPECT_TRUE(shot.textInside("注册", onScreen(*page->registerButton())));
  // Comparing the left edge with the other's right edge also rules out an overlap.
  EXPECT_GT(shot.text("注册")->frame.minX(), shot.text("忘记密码")->frame.maxX());
  EXPECT_TRUE(shot.textInside("登录", onScreen(*page->loginButton())));
}

}  // namespace
}  // namespace zelvo
