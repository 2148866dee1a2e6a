#include <gtest/gtest.h>

#include "platform/services/screens/message_compose_view_controller.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/core/model/color_tool.h"
#include "src/frame/base/base_theme_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "src/outside/sns_mail.h"
#include "src/outside/sns_message.h"
#include "src/outside/sns_phone.h"
#include "src/outside/sns_share_entity.h"
#include "tests/support/app_test.h"
#include "tests/support/screens/screen_stand_ins.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;

// Stands for the bind-phone page: it replies to whoever is its opener.
class FakeBindPage : public BaseThemeController {
 public:
  // The opener is looked up at the moment of the reply, and nothing happens if it does not take
  // part in the protocol. The real page's name is passed along because this class has another one.
  void reply(const json& data) {
    if (auto* opener = CrossControllerProtocol::implementedBy(CCPDelegate().get())) opener->receiveData(data, "BindPhoneController");
  }
};

// An older-family screen that would take the page's reply if it were the opener.
class OlderScreen : public BaseThemeController {
 public:
  void receiveData(const json& data, const std::string&) override { received.push_back(data); }
  // Stays empty as long as replies go to the channel and not to the screen below the page.
  std::vector<json> received;
};

class SnsPhoneMessageTest : public testkit::AppTest {
 protected:
  testkit::ScreenStandIns standIns;

  SnsPhoneMessageTest() {
    // The page is made when the app asks for this screen name, and the pointer is kept so that a
    // test can send replies from it.
    standIns.replace("BindPhoneController", [this] {
      page = std::make_shared<FakeBindPage>();
      return page;
    });
    // The app's own window has to be the key one, since a login with another window in front shows
    // no page.
    window->makeKeyAndVisible();
  }
  ~SnsPhoneMessageTest() override {
    // The screens are taken down while the members they use still exist.
    window->setRootViewController(nullptr);
    window->setHidden(true);
  }
  void showRoot(const std::shared_ptr<platform::UIViewController>& root) {
    window->setRootViewController(root);
    testkit::updateUI();
    // A second of loop time lets the new root settle before a test acts on it.
    loop().advance(1);
  }
  std::shared_ptr<SnsHandler> recorder() {
    return SnsHandler::initWithSuccess([this](const json& result) { heard.push_back("success " + result.dump()); },
                                       [this](std::int64_t code, const auto&) {
                                         heard.push_back("failure " + std::to_string(code));
                                       });
  }

  std::shared_ptr<ZVSlidingMenuWindow> window = std::make_shared<ZVSlidingMenuWindow>();
  std::shared_ptr<FakeBindPage> page;
  std::vector<std::string> heard;
};

TEST_F(SnsPhoneMessageTest, APushedBindPageStillRepliesToThePhoneChannel) {
  auto older = std::make_shared<OlderScreen>();
  auto navigation = std::make_shared<platform::UINavigationController>(older);
  showRoot(navigation);
  // True says that the login was accepted, while its outcome arrives later through the handler.
  EXPECT_TRUE(SnsPhone::defaultSns().SSOLogin(json::object(), std::int64_t{0}, recorder()));
  loop().advance(1);
  ASSERT_TRUE(page);
  EXPECT_EQ(navigation->topViewController(), page);

  // An unknown status is ignored, so four replies give three entries. Failure becomes code 1,
  // leaving the page becomes code 2, and success passes on only the inner response.
  page->reply({{"bindPhoneStatus", "other"}});
  page->reply({{"bindPhoneStatus", "bindPhoneFail"}});
  page->reply({{"bindPhoneStatus", "bindPhoneExitByUser"}});
  page->reply({{"bindPhoneStatus", "bindPhoneSuccess"}, {"bindPhoneResponse", {{"success", true}}}});
  EXPECT_EQ(heard, (std::vector<std::string>{"failure 1", "failure 2", "success {\"success\":true}"}));
  EXPECT_TRUE(older->received.empty());
}

TEST_F(SnsPhoneMessageTest, AScreenOfNoStackGetsTheBindPageInABlueBarOfItsOwn) {
  // A bare controller has no navigation stack to push onto, so the page comes up inside a new
  // navigation controller.
  auto plain = std::make_shared<platform::UIViewController>();
  showRoot(plain);
  SnsPhone::defaultSns().SSOLogin(json::object(), std::int64_t{0}, recorder());
  loop().advance(1);
  auto presented = std::dynamic_pointer_cast<platform::UINavigationController>(plain->presentedViewController());
  ASSERT_TRUE(presented);
  EXPECT_EQ(presented->topViewController(), page);
  EXPECT_EQ(presented->navigationBar()->barTintColor(), ColorTool::colorFromHex(0x0099FE));
  EXPECT_TRUE(page->navigationItem().leftBarButtonItem());
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::LightContent);
}

TEST_F(SnsPhoneMessageTest, OutsideTheAppWindowNothingIsShown) {
  auto other = std::make_shared<platform::UIWindow>(window->frame());
  other->makeKeyAndVisible();
  EXPECT_TRUE(SnsPhone::defaultSns().SSOLogin(json::object(), std::int64_t{0}, recorder()));
  // The page may be missing or may exist without a parent, and both count as not shown.
  EXPECT_FALSE(page && page->parentViewController());
  // The extra window is hidden again so that it does not stay in front.
  other->setHidden(true);
}

TEST_F(SnsPhoneMessageTest, AnSMSShareComposesTheRecordsTextAndHearsTheComposersEnd) {
  showRoot(std::make_shared<platform::UINavigationController>(std::make_shared<OlderScreen>()));
  struct Body {
    std::int32_t category;
    std::string body;
  };
  // Category 0 uses the text alone, 1 joins description, source name and address, and 4 puts a
  // space between text and address.
  for (const Body& c : {Body{0, "一起学习"}, Body{1, "高考复习 来自泽沃网https://z.cn/1"}, Body{4, "一起学习 https://z.cn/1"}}) {
    SnsShareEntity entity;
    entity.setCategory(c.category);
    entity.setTextContent(std::string("一起学习"));
    entity.setDesc(std::string("高考复习"));
    entity.setUrlContent(std::string("https://z.cn/1"));
    EXPECT_EQ(SnsMessage::bodyOf(entity), c.body);
  }
  SnsShareEntity bare;
  bare.setCategory(SnsShareEntity::kWebPage);
  // With no field set only a single space is left, not an empty string.
  EXPECT_EQ(SnsMessage::bodyOf(bare), " ");

  auto& sms = SnsMessage::defaultSns();
  struct Result {
    int result;
    std::vector<std::string> heard;
  };
  // The composer's result 1 is a success and is handed on as it came, 0 becomes failure 2, and 2
  // becomes failure 1. The unknown 3 tells the handler nothing, yet the composer still closes.
  for (const Result& c : {Result{1, {"success {\"result\":1}"}}, Result{0, {"failure 2"}}, Result{2, {"failure 1"}},
                          Result{3, {}}}) {
    heard.clear();
    auto record = std::make_shared<SnsShareEntity>();
    record->setTextContent(std::string("一起学习"));
    // The return value is false even though the composer appears, so it says nothing about whether
    // one was shown.
    EXPECT_FALSE(sms.shareWithEntity(record, recorder()));
    loop().advance(1);
    ASSERT_TRUE(sms.messageController());
    EXPECT_EQ(sms.messageController()->body(), "一起学习");
    EXPECT_TRUE(sms.messageController()->presentingViewController());
    sms.handleResponse({{"result", c.result}});
    loop().advance(1);
    EXPECT_EQ(heard, c.heard) << c.result;
    EXPECT_FALSE(sms.messageController()->presentingViewController()) << c.result;
  }

  // A device that cannot text gets no composer.
  heard.clear();
  // The last composer of the loop above is kept for comparison, because an unchanged pointer shows
  // that no new one was made.
  auto kept = sms.messageController();
  platform::MFMessageComposeViewController::setCanSendText(false);
  EXPECT_FALSE(sms.shareWithEntity(std::make_shared<SnsShareEntity>(), recorder()));
  // The setting belongs to the class and not to one composer, so it is put back directly after the
  // call.
  platform::MFMessageComposeViewController::setCanSendText(true);
  EXPECT_EQ(heard, std::vector<std::string>{"failure 1"});
  EXPECT_EQ(sms.messageController(), kept);

  // A record of another category shows nothing.
  heard.clear();
  auto other = std::make_shared<SnsShareEntity>();
  other->setCategory(2);
  other->setTextContent(std::string("一起学习"));
  EXPECT_FALSE(sms.shareWithEntity(other, recorder()));
  loop().advance(1);
  EXPECT_EQ(sms.messageController(), kept);
  EXPECT_FALSE(kept->presentingViewController());
  // An unsupported category is dropped silently, unlike the device that cannot text, where the
  // handler hears failure 1.
  EXPECT_TRUE(heard.empty());

  EXPECT_FALSE(SnsMail::defaultSns().appAvailable());
  // Mail refuses a share without needing a record or a handler.
  EXPECT_FALSE(SnsMail::defaultSns().shareWithEntity(nullptr, nullptr));
  // The progress display's success mark goes on its own.
  loop().advance(5);
}

}  // namespace
}  // namespace zelvo
