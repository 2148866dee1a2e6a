#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/foundation/http_client.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/account/bind_phone_controller.h"
#include "src/account/social_bind_controller.h"
#include "src/account/social_bind_controller_common_cell.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "src/outside/sns_proxy.h"
#include "tests/support/screens/app_screen_test.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/support/ui/window_test.h"
#include "tools/sample_server/sample_server.h"

namespace zelvo {
namespace {

using platform::NSIndexPath;
using testing::tap;
using testing::type;

constexpr std::int64_t kPhoneRow = 0;

// The binding list on the app's window, in a stack as the app shows its screens, on a fresh data
// root with the sample server as every host: the phone row goes through the gateway's phone
// channel to the bind page.
class PhoneBindingRoadTest : public testing::ScreenFixtureOn<testing::WindowTest> {
 protected:
  PhoneBindingRoadTest() {
    setenv("ZELVO_GLOBAL_HOST", server.baseURL().c_str(), 1);
    setenv("ZELVO_CDN_API_BASE", server.apiBase().c_str(), 1);
    setenv("ZELVO_PICTURE_HOST", server.pictureHost().c_str(), 1);
    setenv("ZELVO_UPLOAD_HOST", server.uploadHost().c_str(), 1);
    ZelvoDB::registerDB({"CourseProxy", nullptr});

    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
    list = std::make_shared<SocialBindController>();
    navigation = std::make_shared<platform::UINavigationController>(list);
    appWindow->setRootViewController(navigation);
    settle();
  }
  ~PhoneBindingRoadTest() override {
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
    for (const char* name : {"ZELVO_GLOBAL_HOST", "ZELVO_CDN_API_BASE", "ZELVO_PICTURE_HOST", "ZELVO_UPLOAD_HOST"}) {
      unsetenv(name);
    }
  }

  void settle() {
    loop().advance(1);
    testing::updateUI();
  }
  // Serves the requests and lets the clock run (overlays, transitions) until the condition holds.
  bool reach(const std::function<bool()>& condition) {
    for (int round = 0; round < 40; ++round) {
      if (!loop().runUntil([] { return platform::HttpClient::shared().pendingCount() == 0; })) return false;
      if (condition()) return true;
      loop().advance(0.25);
    }
    return condition();
  }
  std::string phoneTitle() {
    auto row = std::dynamic_pointer_cast<SocialBindControllerCommonCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(kPhoneRow + 1, 0)));
    return row ? row->bindButton()->currentTitle().value_or("") : "";
  }
  std::shared_ptr<BindPhoneController> bindPage() const {
    return std::dynamic_pointer_cast<BindPhoneController>(navigation->topViewController());
  }

  sample::SampleServer server;
  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
  std::shared_ptr<SocialBindController> list;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(PhoneBindingRoadTest, ThePhoneRowBindsTheNumberThroughTheBindPage) {
  const auto& student = server.content().accounts["students"][0];
  const std::string phone = student["phone"];
  const std::string code = server.content().accounts["sms_code"];
  ASSERT_EQ(phoneTitle(), "  绑定  ");

  list->bindButtonClick(kPhoneRow);
  settle();
  auto page = bindPage();
  ASSERT_TRUE(page) << "the phone channel pushes the bind page onto the list's stack";
  type(*page->phoneInput(), phone);
  tap(*page->sendSmsButton());
  ASSERT_TRUE(reach([&] { return !page->verifyLayout()->isHidden(); }));
  type(*page->verifyCodeInput(), code);
  tap(*page->verifyButton());

  ASSERT_TRUE(reach([&] { return navigation->topViewController() == list && phoneTitle() == "  已绑定  "; }));
  for (std::int32_t other : {TokenInfoEntity::kQQ, TokenInfoEntity::kSinaWeibo, TokenInfoEntity::kWeixin}) {
    EXPECT_FALSE(ZelvoDB::defaultDatabase().getTokenInfoForType(other));
  }
  const auto token = ZelvoDB::defaultDatabase().getTokenInfoForType(TokenInfoEntity::kPhone);
  ASSERT_TRUE(token);
  EXPECT_EQ(token->userId(), phone);
  EXPECT_EQ(token->extraData(), nlohmann::json({{"phone_number", phone}}));
  auto user = ZelvoDB::defaultDatabase().getUserInfo();
  ASSERT_TRUE(user) << "the gateway fetched the user record";
  EXPECT_EQ(user->uniqueId(), student["code"].get<std::string>());
  EXPECT_EQ(user->nickName(), student["nick"].get<std::string>());
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  loop().advance(platform::kAlertAnimationDuration);
  auto alert = SnsProxy::defaultSnsProxy().loginProcessAlert();
  EXPECT_TRUE(alert && !alert->isVisible()) << "the gateway's login alert came and went";
}

}  // namespace
}  // namespace zelvo
