/*
 * Shows the phone form once for each controller type and checks where its texts and images land in
 * a screenshot. Each run starts the page from an opener, fills the three fields, and then compares
 * the drawn frames with the frames of the live views. The page title and the button title come
 * from the test parameter; the other expectations are the same for both types.
 */
#include <gtest/gtest.h>

#include "src/account/screens/zv_register_controller.h"
#include "tests/account/screens/login_page_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

struct Look {
  std::int32_t type;
  const char* title;
  const char* button;
};

class RegisterLookTest : public testing::PhonePageTest, public ::testing::WithParamInterface<Look> {};

TEST_P(RegisterLookTest, TheFormOfTheType) {
  auto opener = std::make_shared<BaseThemableController>();
  showPage(opener);
  auto page = ZVRegisterController::newInstance();
  page->setControllerType(GetParam().type);
  opener->startViewController(page, false);
  settle();
  page->phoneInputField()->setText("13900139000");
  page->dynamicCodeInputField()->setText("123456");
  page->passwordInputField()->setText("secret1");
  auto shot = screenshot(std::to_string(GetParam().type));

  auto title = shot.text(GetParam().title);
  ASSERT_TRUE(title);
  EXPECT_TRUE(shot.textInside(GetParam().title, CGRect::make(0, 20, 375, 44)));
  EXPECT_NEAR(title->frame.midX(), 375 / 2.0, 1);
  auto back = shot.image("navigation_back_button_day");
  ASSERT_TRUE(back);
  EXPECT_LT(back->frame.maxX(), title->frame.minX());

  const CGRect box = testing::frameOnScreen(*page->inputContentBackground());
  // Gives the left or right half of one 50-point input row in screen coordinates. row(1, true)
  // starts at box.midX() and box.minY() + 50, which is the right half of the second row.
  auto row = [&](int index, bool end) {
    return CGRect::make(end ? box.midX() : box.minX(), box.minY() + 50 * index, box.width() / 2, 50);
  };
  EXPECT_TRUE(shot.textInside("13900139000", row(0, false)));
  EXPECT_TRUE(shot.textInside("123456", row(1, false)));
  EXPECT_TRUE(shot.textInside("发送短信验证码", row(1, true)));
  // The field does hold this text, so its absence from the drawn texts shows that the password is
  // masked.
  EXPECT_FALSE(shot.text("secret1"));
  auto eye = shot.image("icon_login_pwd_invisible");
  ASSERT_TRUE(eye);
  EXPECT_TRUE(row(2, true).contains({eye->frame.midX(), eye->frame.midY()}));
  EXPECT_TRUE(shot.textInside(GetParam().button, testing::frameOnScreen(*page->registerButton())));
  EXPECT_TRUE(shot.textInside("发送语音动态码", testing::frameOnScreen(*page->sendVoiceCodeButton())));
  EXPECT_LT(box.maxY(), testing::frameOnScreen(*page->registerButton()).minY());
}

// The names become test suffixes and have to be unique. A third type would also be named Recover
// here and clash.
INSTANTIATE_TEST_SUITE_P(Types, RegisterLookTest,
                         ::testing::Values(Look{0, "注册", "注册并登录"}, Look{1, "密码找回", "找回并登录"}),
                         [](const auto& info) { return info.param.type == 0 ? "Register" : "Recover"; });

}  // namespace
}  // namespace zelvo
