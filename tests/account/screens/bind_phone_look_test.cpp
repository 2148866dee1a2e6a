/*
 * Checks what the phone-binding page draws in its two steps, by looking for texts and a colour
 * inside given boxes of a screenshot. The fixture's constructor opens the page through the phone
 * channel's login and keeps it in page, which both tests then drive. The first test only types a
 * number; the second also sends for a code, so that the code step takes over.
 */
#include <gtest/gtest.h>

#include <array>

#include "platform/ui/navigation_controller.h"
#include "src/account/screens/bind_phone_controller.h"
#include "src/outside/sns_phone.h"
#include "tests/account/account_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

// The bind page as the phone channel shows it over a screen of no stack: in a blue bar of its own.
class BindPhoneLookTest : public testing::AccountTest {
 protected:
  // The channel presents a navigation controller, and the page is the top of its stack. If either
  // cast fails, page stays null, which is why the tests assert it before use.
  BindPhoneLookTest() {
    server.on("GET", "/api/v1/users/sms").json({{"status", 200}});
    appWindow->setRootViewController(std::make_shared<platform::UIViewController>());
    settle();
    SnsPhone::defaultSns().SSOLogin(nlohmann::json::object(), std::int64_t{0}, nullptr);
    settle();
    auto bar = std::dynamic_pointer_cast<platform::UINavigationController>(
        appWindow->rootViewController()->presentedViewController());
    if (bar) page = std::dynamic_pointer_cast<BindPhoneController>(bar->topViewController());
  }
  // The bar's box on screen, under the status bar.
  static CGRect barBox() { return CGRect::make(0, 20, 375, 44); }

  std::shared_ptr<BindPhoneController> page;
};

TEST_F(BindPhoneLookTest, TheNumberStep) {
  ASSERT_TRUE(page);
  page->phoneInput()->setText("13800138000");
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("加入泽沃", barBox()));
  const auto blue = shot.pixelAt({30, 40});
  EXPECT_EQ((std::array<int, 3>{blue.r, blue.g, blue.b}), (std::array<int, 3>{0x00, 0x99, 0xFE}));
  EXPECT_TRUE(shot.textInside("13800138000", testing::frameOnScreen(*page->phoneInput())));
  EXPECT_TRUE(shot.textInside("获取验证码", testing::frameOnScreen(*page->sendSmsButton())));
  EXPECT_GT(testing::frameOnScreen(*page->phoneInput()).minY(), barBox().maxY());
  // The send button's longer title contains these two characters, so the check relies on text()
  // not matching inside a longer string.
  EXPECT_FALSE(shot.text("验证"));
}

TEST_F(BindPhoneLookTest, TheCodeStepCountsDown) {
  ASSERT_TRUE(page);
  page->phoneInput()->setText("13800138000");
  testing::tap(*page->sendSmsButton());
  FakeHost::settle();
  // The resend countdown follows the loop's clock, and this one second is what brings its title to
  // 59.
  loop().advance(1);
  page->verifyCodeInput()->setText("123456");
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("加入泽沃", barBox()));
  EXPECT_FALSE(shot.text("获取验证码"));
  EXPECT_TRUE(shot.textInside("123456", testing::frameOnScreen(*page->verifyCodeInput())));
  EXPECT_TRUE(shot.textInside("(59)后重新获取", testing::frameOnScreen(*page->resendButton())));
  EXPECT_TRUE(shot.textInside("验证", testing::frameOnScreen(*page->verifyButton())));
  EXPECT_LT(testing::frameOnScreen(*page->verifyCodeInput()).maxX(), testing::frameOnScreen(*page->resendButton()).minX());
}

}  // namespace
}  // namespace zelvo
