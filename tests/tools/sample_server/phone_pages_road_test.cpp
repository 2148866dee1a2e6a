/*
 * Types and taps through the login and registration pages, then waits for the screen each road
 * should end on: the tabs after a login, the first-run configuration after a registration. The
 * fixture makes the login page the window's root and puts an empty controller in place of the
 * configuration screen. Once a road has ended, the files of the data root are searched for the
 * password or code typed on the way, which must not turn up in them.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/file_locations.h"
#include "src/account/screens/zv_login_controller.h"
#include "src/account/screens/zv_register_controller.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/frame/screen_classes.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/tools/sample_server/sample_app_window.h"

namespace zelvo {
namespace {

using testkit::tap;
using testkit::type;

// Stands for the first-run configuration, which its own screen replaces.
class FirstConfigStandIn : public platform::UIViewController {};

// The login road driven through the pages: the app's window with the login page as its root, as
// a launch while nobody is logged in makes it, on a fresh data root, with the sample server as
// every host.
class PhonePagesRoadTest : public testkit::SampleAppWindowTest {
 protected:
  testkit::ScreenStandIns standIns;

  PhonePagesRoadTest() {
    standIns.replace("ZVFirstConfigController", [] { return std::make_shared<FirstConfigStandIn>(); });
    delegate->setWelcomeController(ScreenClasses::make("ZVLoginController"));
    appWindow->setRootViewController(delegate->welcomeController());
    settle();
    // The delegate and the window hold the same controller, so page is the one on screen. It is
    // null if the name yielded another class.
    page = std::dynamic_pointer_cast<ZVLoginController>(delegate->welcomeController());
  }

  bool tabsShown() const {
    // The first half keeps two null pointers from counting as equal while there are no tabs yet.
    return delegate->rootController() && appWindow->rootViewController() == delegate->rootController();
  }

  // Every file of the data root that holds the text.
  std::vector<std::string> filesHolding(const std::string& text) const {
    std::vector<std::string> found;
    for (auto& entry : std::filesystem::recursive_directory_iterator(home())) {
      if (!entry.is_regular_file()) continue;
      // A file that yields no content counts as empty. The match is byte for byte at any position,
      // so binary files are searched like text files.
      if (platform::readFile(entry.path()).value_or("").find(text) != std::string::npos) {
        found.push_back(entry.path().string());
      }
    }
    return found;
  }

  std::shared_ptr<ZVLoginController> page;
};

TEST_F(PhonePagesRoadTest, TheReadmesNumberAndCodeReachTheTabs) {
  ASSERT_TRUE(page);
  const auto& student = accounts()["students"][0];
  type(*page->phoneInputField(), student["phone"].get<std::string>());
  tap(*page->sendDynamicCodeButton());
  // Waits until the page has recorded the number, so the code is typed only after the request for
  // it has been taken up.
  ASSERT_TRUE(reach([&] { return page->recordedPhoneNumber().has_value(); }));
  type(*page->passwordInputField(), smsCode());
  tap(*page->loginButton());

  ASSERT_TRUE(reach([&] { return tabsShown(); }));
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  auto user = ZelvoDB::defaultDatabase().getUserInfo();
  ASSERT_TRUE(user);
  EXPECT_EQ(user->uniqueId(), student["code"].get<std::string>());
  EXPECT_EQ(user->nickName(), student["nick"].get<std::string>());
  // Searched after the tabs are up and the user record is stored, so files written during the
  // login are included.
  EXPECT_TRUE(filesHolding(smsCode()).empty());
}

TEST_F(PhonePagesRoadTest, ThePasswordOfTheReadmeReachesTheTabsAndIsStoredNowhere) {
  const auto& student = accounts()["students"][0];
  // In UIKit a selection made from code sends no action, so the page's click handler is called by
  // hand on the next line. Without it the page would not hear of the change.
  page->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
  page->segmentControlClick(*page->segmentControl());
  type(*page->phoneInputField(), student["phone"].get<std::string>());
  // The field that took the SMS code in the test above takes the password in this segment.
  type(*page->passwordInputField(), student["password"].get<std::string>());
  tap(*page->loginButton());

  ASSERT_TRUE(reach([&] { return tabsShown(); }));
  EXPECT_TRUE(filesHolding(student["password"].get<std::string>()).empty());
}

TEST_F(PhonePagesRoadTest, RegisteringTheUnregisteredNumberReachesTheFirstRunConfiguration) {
  const std::string password = "Zv8Fresh2026";
  page->segmentControl()->setSelectedSegmentIndex(ZVLoginController::kPasswordSegment);
  page->segmentControlClick(*page->segmentControl());
  tap(*page->registerButton());
  settle();
  // Registration is presented over the login page, so it is found there; the cast gives null if
  // another screen came up.
  auto registration = std::dynamic_pointer_cast<ZVRegisterController>(page->presentedViewController());
  ASSERT_TRUE(registration);

  // This number comes from the list of numbers without an account, not from a student's record.
  type(*registration->phoneInputField(), accounts()["unregistered"][0].get<std::string>());
  tap(*registration->sendDynamicCodeButton());
  // The button going into its progress state is the sign that the code was asked for.
  ASSERT_TRUE(reach([&] { return registration->dynamicButtonInProgress(); }));
  type(*registration->dynamicCodeInputField(), smsCode());
  type(*registration->passwordInputField(), password);
  tap(*registration->registerButton());

  ASSERT_TRUE(reach([&] {
    return std::dynamic_pointer_cast<FirstConfigStandIn>(registration->presentedViewController()) != nullptr;
  }));
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  // Registering already counts as a login, yet the tabs must not show before the configuration.
  EXPECT_FALSE(tabsShown());
  EXPECT_TRUE(filesHolding(password).empty());
  EXPECT_TRUE(filesHolding(smsCode()).empty());
}

}  // namespace
}  // namespace zelvo
