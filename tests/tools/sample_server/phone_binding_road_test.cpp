/*
 * Walks from the list of account bindings to a bound phone number through the app's own screens.
 * The list sits in a navigation stack on the window; tapping its phone row pushes the bind page,
 * which takes the number and then the code. Once the list is back on top with its button changed,
 * the test reads the database, the user defaults and the login alert to see what the binding left
 * behind.
 */
#include <gtest/gtest.h>

#include "platform/ui/alert_view.h"
#include "platform/ui/navigation_controller.h"
#include "src/account/screens/bind_phone_controller.h"
#include "src/account/screens/social_bind_controller.h"
#include "src/account/screens/social_bind_controller_common_cell.h"
#include "src/core/db/zelvo_db.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/outside/sns_proxy.h"
#include "tests/support/ui/ui_driver.h"
#include "tests/tools/sample_server/sample_app_window.h"

namespace zelvo {
namespace {

using platform::NSIndexPath;
using testing::tap;
using testing::type;

// Counted among the account rows; the row in the table is one higher.
constexpr std::int64_t kPhoneRow = 0;

// The binding list on the app's window, in a stack as the app shows its screens: the phone row
// goes through the gateway's phone channel to the bind page.
class PhoneBindingRoadTest : public testing::SampleAppWindowTest {
 protected:
  PhoneBindingRoadTest() {
    list = std::make_shared<SocialBindController>();
    navigation = std::make_shared<platform::UINavigationController>(list);
    appWindow->setRootViewController(navigation);
    // Lets the window take in its new root before a test asks the table for cells.
    settle();
  }

  // The rows of the accounts follow an opening spacer.
  std::shared_ptr<SocialBindControllerCommonCell> phoneRow() {
    // Looked up anew on each call, since a table may show another cell after a reload. The cast
    // gives null for a missing cell or one of another kind.
    return std::dynamic_pointer_cast<SocialBindControllerCommonCell>(
        list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(kPhoneRow + 1, 0)));
  }
  std::string phoneTitle() {
    auto row = phoneRow();
    // A missing row reads as an empty title, so a wait can poll this without touching a null
    // pointer.
    return row ? row->bindButton()->currentTitle().value_or("") : "";
  }
  std::shared_ptr<BindPhoneController> bindPage() const {
    return std::dynamic_pointer_cast<BindPhoneController>(navigation->topViewController());
  }

  std::shared_ptr<SocialBindController> list;
  std::shared_ptr<platform::UINavigationController> navigation;
};

TEST_F(PhoneBindingRoadTest, ThePhoneRowBindsTheNumberThroughTheBindPage) {
  const auto& student = accounts()["students"][0];
  const std::string phone = student["phone"];
  const std::string code = smsCode();
  // The spaces around the word are part of the title and have to match, here and in the wait
  // below.
  ASSERT_EQ(phoneTitle(), "  绑定  ");

  tap(*phoneRow()->bindButton());
  settle();
  auto page = bindPage();
  ASSERT_TRUE(page) << "the phone channel pushes the bind page onto the list's stack";
  type(*page->phoneInput(), phone);
  tap(*page->sendSmsButton());
  // The code may be typed only once the page has brought out its verify part, which is hidden
  // until then.
  ASSERT_TRUE(reach([&] { return !page->verifyLayout()->isHidden(); }));
  type(*page->verifyCodeInput(), code);
  tap(*page->verifyButton());

  // Both halves are needed: the list may be on top again before its row shows the new state.
  ASSERT_TRUE(reach([&] { return navigation->topViewController() == list && phoneTitle() == "  已绑定  "; }));
  // Binding the phone must leave no token behind for the other channels.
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
  // Moves the loop on by the length of the alert's animation, so that a dismissal under way has
  // ended before its visibility is read.
  loop().advance(platform::kAlertAnimationDuration);
  auto alert = SnsProxy::defaultSnsProxy().loginProcessAlert();
  // A null alert fails too, since it would mean that none had been made.
  EXPECT_TRUE(alert && !alert->isVisible()) << "the gateway's login alert came and went";
}

}  // namespace
}  // namespace zelvo
