// The student's road through the app with every reply of the sample server bent out of shape:
// the login, then each tab as the app opens it. The app stays up, every request is answered,
// and a login that does not reach the tabs says so with a problem's toast.
#include <gtest/gtest.h>

#include <string>

#include "platform/foundation/http_client.h"
#include "platform/ui/tab_bar_controller.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"
#include "tests/support/bent_replies.h"
#include "tests/support/screens/overlay_probe.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/tools/sample_server/sample_app_window.h"

namespace zelvo {
namespace {

using testkit::tap;
using testkit::type;

class BentRoadFirstConfig : public platform::UIViewController {};

class BentRoadTest : public testkit::SampleAppWindowTest, public ::testing::WithParamInterface<std::uint64_t> {
 protected:
  testkit::ScreenStandIns standIns;

  BentRoadTest() {
    standIns.replace("ZVFirstConfigController", [] { return std::make_shared<BentRoadFirstConfig>(); });
    delegate->setWelcomeController(ScreenClasses::make("ZVLoginController"));
    appWindow->setRootViewController(delegate->welcomeController());
    settle();
    page = std::dynamic_pointer_cast<ZVLoginController>(delegate->welcomeController());
  }
  ~BentRoadTest() override { server.httpServer().filterReplies(nullptr); }

  bool tabsShown() const {
    return delegate->rootController() && appWindow->rootViewController() == delegate->rootController();
  }
  // The code login of the README, as the student types it.
  void logIn() {
    testkit::clear(*page->phoneInputField());
    testkit::clear(*page->passwordInputField());
    type(*page->phoneInputField(), accounts()["students"][0]["phone"].get<std::string>());
    tap(*page->sendDynamicCodeButton());
    reach([&] {
      failureSeen = failureSeen || failureToastShown();
      return page->recordedPhoneNumber().has_value();
    });
    type(*page->passwordInputField(), smsCode());
    tap(*page->loginButton());
  }
  bool asked(const std::string& path) {
    for (const auto& request : server.httpServer().requests()) {
      if (request.path == path) return true;
    }
    return false;
  }
  static bool answered() { return platform::HttpClient::shared().pendingCount() == 0; }
  // Whether a problem's toast (context 1) is on screen or waiting.
  static bool failureToastShown() {
    auto shown = testkit::OverlayProbe::toastOnScreen();
    if (shown && shown->context == 1) return true;
    for (const auto& waiting : testkit::OverlayProbe::waitingToasts()) {
      if (waiting.context == 1) return true;
    }
    return false;
  }

  std::shared_ptr<ZVLoginController> page;
  bool failureSeen = false;
};

TEST_P(BentRoadTest, TheAppStaysUpAndEveryRequestIsAnswered) {
  ASSERT_TRUE(page);
  testkit::bendReplies(server.httpServer(), GetParam());
  logIn();
  reach([&] {
    failureSeen = failureSeen || failureToastShown();
    return tabsShown();
  });
  EXPECT_TRUE(reach(answered));
  if (!tabsShown()) {
    EXPECT_TRUE(failureSeen) << "a login that does not reach the tabs says so";
    // The same road unbent reaches the tabs.
    server.httpServer().filterReplies(nullptr);
    logIn();
    ASSERT_TRUE(reach([&] { return tabsShown(); }));
  }

  // The tab pages built afresh, as a launch of the logged-in student builds them, every reply bent.
  testkit::bendReplies(server.httpServer(), GetParam());
  ASSERT_TRUE(reach(answered));
  server.httpServer().clearRequests();
  delegate->changeTabByType(0);
  auto tabs = delegate->rootController();
  for (std::size_t index = 0; index < tabs->viewControllers().size(); ++index) {
    SCOPED_TRACE(index);
    tabs->setSelectedIndex(index);
    loop().advance(1);
    EXPECT_TRUE(reach(answered));
    EXPECT_TRUE(tabs->viewControllers()[index]->isViewLoaded());
  }
  // Timers and toasts run out.
  loop().advance(10);
  EXPECT_TRUE(reach(answered));
  // The study tab asked for its content: the daily question and the banners.
  for (const char* path : {"/api/v1/exer/daily", "/api/v1/stream/top"}) {
    EXPECT_TRUE(asked(path)) << path;
  }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BentRoadTest, ::testing::ValuesIn(testkit::kBentSeeds), testkit::bentSeedName);

}  // namespace
}  // namespace zelvo
