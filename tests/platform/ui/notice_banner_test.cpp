/*
 * Checks the banner that holds notices shown while the app is not in use, and the way a tap on it
 * leads back into the app. The fixture launches the app, shows its window and installs the shared
 * banner. A test then leaves the app, schedules notices and advances the clock. Tapping the
 * banner, or opening the notice by another route, hands it to the delegate and frees the banner
 * for the next one.
 */
#include "platform/ui/notice_banner.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/local_notification_center.h"
#include "tests/support/app_test.h"
#include "tests/support/ui/app_events.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo::platform {
namespace {

using testkit::AppEvents;

struct OpenedWith : UIApplicationDelegate {
  std::vector<std::pair<std::string, UIApplicationState>> received;
  void applicationDidReceiveLocalNotification(UIApplication& app,
                                              const std::shared_ptr<UILocalNotification>& notification) override {
    // The state is stored with the text because it is Inactive just during the delivery and Active
    // again by the time a test looks.
    received.emplace_back(notification->alertBody().value_or(""), app.applicationState());
  }
};

class NoticeBannerTest : public testkit::AppTest {
 protected:
  // The delegate and window are ready here, since members are initialised before the constructor
  // body whatever their place in the class. The app's window is made key before the banner is
  // installed, and the tests expect it to stay key.
  NoticeBannerTest() {
    AppEvents::launch(delegate);
    appWindow->makeKeyAndVisible();
    NoticeBanner::shared().install();
  }
  ~NoticeBannerTest() override { appWindow->setHidden(true); }

  void scheduleIn(int minutes, const char* title, const char* body) {
    UILocalNotification notice;
    notice.setFireDate(clock().wallNow() + std::chrono::minutes(minutes));
    // A null title leaves the title unset, and the banner then shows the body alone, with no empty
    // first line.
    if (title) notice.setAlertTitle(title);
    notice.setAlertBody(body);
    UIApplication::sharedApplication().scheduleLocalNotification(std::make_shared<UILocalNotification>(notice));
  }
  NoticeBanner& banner() { return NoticeBanner::shared(); }
  // Relies on the first subview of the banner's window being the button; tapBanner() taps the same
  // view.
  std::string bannerText() {
    auto button = std::dynamic_pointer_cast<UIButton>(banner().window()->subviews().at(0));
    return button->titleForState(UIControlStateNormal).value_or("");
  }
  void tapBanner() { testkit::tap(*banner().window()->subviews().at(0)); }

  std::shared_ptr<OpenedWith> delegate = std::make_shared<OpenedWith>();
  std::shared_ptr<UIWindow> appWindow = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 667));
};

TEST_F(NoticeBannerTest, ANoticeShownInTheBackgroundWaitsOnTheBannerAndATapOpensTheApp) {
  EXPECT_TRUE(banner().window()->isHidden());
  AppEvents::pressHome();
  scheduleIn(1, "泽沃鸡血模式开启", "继续来刷题吧");
  scheduleIn(2, nullptr, "第二条");
  // Three minutes pass both fire dates, so two notices are waiting and the earlier one is on the
  // banner.
  loop().advance(std::chrono::minutes(3));
  ASSERT_FALSE(banner().window()->isHidden());
  EXPECT_EQ(bannerText(), "泽沃鸡血模式开启\n继续来刷题吧");
  // Over the app's windows, without taking the typing from the key window.
  EXPECT_EQ(UIApplication::sharedApplication().windows().back(), banner().window());
  EXPECT_EQ(UIApplication::sharedApplication().keyWindow(), appWindow);

  tapBanner();
  ASSERT_EQ(delegate->received.size(), 1u);
  EXPECT_EQ(delegate->received[0], std::make_pair(std::string("继续来刷题吧"), UIApplicationState::Inactive));
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  // The next one waiting takes the banner.
  ASSERT_FALSE(banner().window()->isHidden());
  EXPECT_EQ(bannerText(), "第二条");

  // Tapped while the app is in front, it still reaches the app as opened, not as arrived in use.
  tapBanner();
  ASSERT_EQ(delegate->received.size(), 2u);
  EXPECT_EQ(delegate->received[1], std::make_pair(std::string("第二条"), UIApplicationState::Inactive));
  EXPECT_EQ(UIApplication::sharedApplication().applicationState(), UIApplicationState::Active);
  EXPECT_TRUE(banner().window()->isHidden());
  EXPECT_TRUE(LocalNotificationCenter::shared().shown().empty());
}

TEST_F(NoticeBannerTest, ANoticeOpenedElsewhereLeavesTheBanner) {
  AppEvents::interrupt();
  scheduleIn(1, nullptr, "一条");
  loop().advance(std::chrono::minutes(2));
  ASSERT_FALSE(banner().window()->isHidden());
  ASSERT_TRUE(AppEvents::openNotification(AppEvents::shownNotifications().at(0)));
  EXPECT_TRUE(banner().window()->isHidden());
  // Arriving and being opened make one delivery between them.
  EXPECT_EQ(delegate->received.size(), 1u);
}

}  // namespace
}  // namespace zelvo::platform
