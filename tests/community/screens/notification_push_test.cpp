/*
 * Hands tapped pushes to PushProxy while the app is in the background and checks what ends up on
 * the navigation stack, in the message store and on the host. The fixture shows a host screen
 * first; deliverTapped then leaves the app, delivers the push, comes back and takes `page` and
 * `list` from the top screen. Tests must therefore read `page` after a delivery, and it is null
 * when some other screen is on top.
 */
#include <gtest/gtest.h>

#include "src/community/screens/notification_controller.h"
#include "src/frame/base/base_themable_controller.h"
#include "src/outside/push_proxy.h"
#include "src/qa/screens/problem_answer_controller.h"
#include "tests/community/screens/notification_page_fixture.h"
#include "tests/support/ui/app_events.h"

namespace zelvo {
namespace {

using nlohmann::json;
using testing::AppEvents;

// The payload travels as JSON text inside the push, hence the dump, while the user info around it
// stays an object. Pass answered("p1") as `content` where the listed row must open a problem; the
// default has no problem id.
json tappedPush(const char* type, const char* id, json content = {{"title", "解题思路"}}) {
  const json payload = {{"type", "message"},
                        {"data", {{"type", type}, {"id", id}, {"timestamp", 1781000000}, {"content", std::move(content)}}}};
  return {{"_id_", "n-1"}, {"payload", payload.dump()}, {"aps", {{"alert", "你有一条新消息"}}}};
}

// Pushes that reach the app while it is not active, the user having tapped them; an older-family
// screen is on top unless a test shows another.
class NotificationPushTest : public testing::NotificationPageTest {
 protected:
  NotificationPushTest() {
    AppEvents::launch(std::make_shared<platform::UIApplicationDelegate>());
    host = std::make_shared<testing::ListHost>();
    navigation = showInNavigation(host);
  }

  void deliverTapped(const json& userInfo) {
    // The push must arrive between leaving and returning: handled while the app is in front, it
    // shows a toast and opens no page.
    AppEvents::pressHome();
    PushProxy::defaultProxy().handleReceivedMessage(userInfo);
    AppEvents::returnToApp();
    settleAll();
    page = std::dynamic_pointer_cast<NotificationController>(navigation->topViewController());
    if (page) list = page->qaList();
  }
  std::size_t pagesOnStack() const {
    std::size_t pages = 0;
    for (const auto& screen : navigation->viewControllers()) pages += std::dynamic_pointer_cast<NotificationController>(screen) ? 1 : 0;
    return pages;
  }
};

TEST_F(NotificationPushTest, ATappedPushOpensThePageOnTheTabOfItsMessage) {
  struct Case {
    const char* type;
    std::int64_t tab;
  };
  for (const Case& c : {Case{"wenda", 0}, Case{"text", 1}, Case{"link", 1}}) {
    SCOPED_TRACE(c.type);
    deliverTapped(tappedPush(c.type, c.type));
    ASSERT_TRUE(page);
    EXPECT_EQ(page->CCPDelegate(), host);
    EXPECT_EQ(page->currentPage(), c.tab);
    EXPECT_EQ(page->scrollView()->contentOffset().x, pageWidth() * static_cast<double>(c.tab));
    EXPECT_EQ(page->titlePageControl()->recordedPosition(), c.tab);
    EXPECT_FALSE(toastOnScreen());
    // Back to the host, since a page left on top would keep the next case from opening its own.
    navigation->popToRootViewControllerAnimated(false);
    settle();
  }
  // Opening the page on a message's tab does not read it, so the three pushes stay unread.
  EXPECT_EQ(MessageProxy::getUnreadCount(), 3);
}

TEST_F(NotificationPushTest, APushOverThePageStoresItsMessageAndOpensNoSecondPage) {
  deliverTapped(tappedPush("wenda", "m1", answered("p1")));
  ASSERT_TRUE(page);
  const auto first = page;
  deliverTapped(tappedPush("text", "m2"));
  EXPECT_EQ(navigation->topViewController(), first);
  EXPECT_EQ(pagesOnStack(), 1u);
  EXPECT_EQ(MessageProxy::getUnreadCount(), 2);
}

TEST_F(NotificationPushTest, ANewerScreenOnTopOrAnAppInFrontOpensNoPage) {
  auto newer = std::make_shared<BaseThemableController>();
  host->pushViewController(newer);
  settle();
  deliverTapped(tappedPush("wenda", "m1"));
  EXPECT_EQ(navigation->topViewController(), newer);

  navigation->popToRootViewControllerAnimated(false);
  settle();
  // There is no trip to the home screen here, so the app is active and the push's alert text comes
  // up as a toast.
  PushProxy::defaultProxy().handleReceivedMessage(tappedPush("wenda", "m2"));
  settleAll();
  EXPECT_EQ(navigation->topViewController(), host);
  ASSERT_TRUE(toastOnScreen());
  EXPECT_EQ(toastOnScreen()->text, "你有一条新消息");
  // Both m1 and m2 are stored although neither opened a page.
  EXPECT_EQ(MessageProxy::getUnreadCount(), 2);
}

TEST_F(NotificationPushTest, ThePushedMessageIsListedAndOpensItsProblem) {
  deliverTapped(tappedPush("wenda", "m1", answered("p1")));
  ASSERT_TRUE(page);
  ASSERT_EQ(listedIds(), std::vector<std::string>{"m1"});
  EXPECT_EQ(page->titlePageControl()->indicatorFlags(), NotificationController::kQADot);
  tapRow(0);
  auto problem = std::dynamic_pointer_cast<ProblemAnswerController>(navigation->topViewController());
  ASSERT_TRUE(problem);
  EXPECT_EQ(problem->params(), (json{{"problem_id", "p1"}}));
  EXPECT_EQ(host->reports, (std::vector<json>{{{"state_change", true}}}));
}

}  // namespace
}  // namespace zelvo
