/*
 * Tests the notification page, which holds a Q&A list and a system list side by side under a strip
 * of two titles. The lists report to the page through receiveData(); the page turns reports into
 * the strip's dots and passes state changes on to its opener. The fixture's host stands in for
 * that opener and records what it receives. Messages are stored before the page opens, so that the
 * lists find them while loading.
 */
#include "src/community/screens/notification_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "tests/community/screens/notification_page_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using Reports = std::vector<json>;
using testkit::tap;

class NotificationControllerTest : public testkit::NotificationPageTest {};

TEST_F(NotificationControllerTest, ThePageOpensOnTheTabItsOpenerChose) {
  for (std::int64_t tab : {0, 1}) {
    SCOPED_TRACE(tab);
    openPage(tab);
    EXPECT_EQ(page->scrollView()->contentOffset().x, pageWidth() * static_cast<double>(tab));
    EXPECT_EQ(page->titlePageControl()->recordedPosition(), tab);
    EXPECT_EQ(page->currentPage(), tab);
  }
}

TEST_F(NotificationControllerTest, TheTwoListsStandSideBySideUnderTheStrip) {
  openPage();
  const double width = page->view()->frame().width();
  EXPECT_EQ(page->titlePageControl()->frame(), platform::CGRect::make(0, 0, width, 50));
  EXPECT_EQ(page->titlePageControl()->titles(), (std::vector<std::string>{"问答通知", "系统通知"}));
  const auto scroll = page->scrollView()->frame();
  EXPECT_EQ(scroll, platform::CGRect::make(0, 50, width, page->view()->frame().height() - 50));
  EXPECT_TRUE(page->scrollView()->isPagingEnabled());
  // Two pages of one width each, and no taller than the view, so the area scrolls sideways only.
  EXPECT_EQ(page->scrollView()->contentSize(), (platform::CGSize{2 * width, scroll.height()}));
  const double listHeight = page->getFrameWithNavigation(true, false).height() - 50;
  EXPECT_EQ(page->qaList()->view()->frame(), platform::CGRect::make(0, 0, width, listHeight));
  // The system list starts one page width to the right, so it is off screen until the page is
  // turned.
  EXPECT_EQ(page->systemList()->view()->frame(), platform::CGRect::make(width, 0, width, listHeight));
  EXPECT_EQ(page->systemList()->tableView()->frame(), platform::CGRect::make(0, 0, width, listHeight));
  // Both lists hand their reports to the page, which the dot and state-change tests depend on.
  EXPECT_EQ(page->qaList()->CCPDelegate(), page);
  EXPECT_EQ(page->systemList()->CCTPDelegate(), page);
}

TEST_F(NotificationControllerTest, TheDotsShowWhatEachListLastReported) {
  store("q1", 1, answered("p1"));
  storeText("s1", 2);
  openPage();
  // The Q&A list's load and the system list's appearance.
  EXPECT_EQ(page->titlePageControl()->indicatorFlags(), 3);

  struct Step {
    const char* fromClass;
    json report;
    std::int64_t flags;
  };
  // The steps build on one another from 3. A Q&A report without "unread" clears its bit, giving 2;
  // unread true sets it again, giving 3; the system list's false leaves 1; a class that is neither
  // list changes nothing; the Q&A list's false ends at 0.
  const Step steps[] = {
      {"QANotificationController", {{"qa_notification_list_count", 1}}, 2},
      {"QANotificationController", {{"unread", true}}, 3},
      {"SystemNotificationController", {{"unread", false}, {"state_change", true}}, 1},
      {"ProblemDetailController", {{"unread", false}}, 1},
      {"QANotificationController", {{"unread", false}}, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.report.dump());
    page->receiveData(step.report, step.fromClass);
    EXPECT_EQ(page->titlePageControl()->indicatorFlags(), step.flags);
  }
}

TEST_F(NotificationControllerTest, ReadingOnEitherTabReachesTheOpenerAsAStateChange) {
  store("q1", 1, answered("p1"));
  storeText("s1", 2);
  openPage();
  // Forgets what opening the page reported, so that only the two reads below are counted.
  host->reports.clear();
  tapRow(0);
  back();
  EXPECT_EQ(page->titlePageControl()->indicatorFlags(), 2) << "the Q&A list has no unread message left";
  // Calls the delegate method directly, because the system list is still off screen and can't be
  // tapped.
  page->systemList()->tableViewDidSelectRowAtIndexPath(*page->systemList()->tableView(), {0, 0});
  settleAll();
  EXPECT_EQ(page->titlePageControl()->indicatorFlags(), 0);
  // Each read reaches the opener as a bare state change, without the unread flag, and under the
  // page's class name rather than the list's.
  EXPECT_EQ(host->reports, (Reports{{{"state_change", true}}, {{"state_change", true}}}));
  EXPECT_EQ(host->fromClasses, (std::vector<std::string>{"NotificationController", "NotificationController"}));

  // A report without "state_change", or a page without an opener, hands nothing on.
  host->reports.clear();
  page->receiveData({{"unread", true}}, "QANotificationController");
  EXPECT_TRUE(host->reports.empty());
  // From here the page has no opener, and a state change must pass without effect.
  page->setCCPDelegate({});
  page->receiveData({{"state_change", true}}, "QANotificationController");
  EXPECT_TRUE(host->reports.empty());
}

TEST_F(NotificationControllerTest, TappingATitleScrollsToItsListAndTheStripFollows) {
  openPage();
  tap(*page->titlePageControl()->titleViews()[1]);
  settle();
  EXPECT_EQ(page->scrollView()->contentOffset().x, pageWidth());
  EXPECT_EQ(page->currentPage(), 1);
  EXPECT_EQ(page->titlePageControl()->recordedPosition(), 1);
  tap(*page->titlePageControl()->titleViews()[0]);
  settle();
  EXPECT_EQ(page->scrollView()->contentOffset().x, 0);
  EXPECT_EQ(page->currentPage(), 0);
}

TEST_F(NotificationControllerTest, PagingByHandMovesTheStripAndCurrentPage) {
  openPage();
  // A drag of 260 points to the left is enough to turn the page.
  testkit::pan(*page->scrollView(), {300, 200}, {40, 200});
  settle();
  EXPECT_EQ(page->scrollView()->contentOffset().x, pageWidth());
  EXPECT_EQ(page->currentPage(), 1);
  EXPECT_EQ(page->titlePageControl()->recordedPosition(), 1);
}

TEST_F(NotificationControllerTest, PullingTheFirstTabFarRightClosesThePageExceptOnTheOldModel) {
  auto& profile = platform::DeviceProfile::current();
  const std::string model = profile.model();
  struct Case {
    const char* model;
    double offset;
    bool closes;
  };
  // An offset of -60 is still within the limit and -61 is past it; the iPhone3,1 model stays open
  // even at -61.
  const Case cases[] = {{"iPhone7,2", -61, true}, {"iPhone7,2", -60, false}, {"iPhone3,1", -61, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.model) + " " + std::to_string(c.offset));
    profile.setModel(c.model);
    openPage();
    page->scrollView()->setContentOffset({c.offset, 0});
    settle();
    EXPECT_EQ(navigation->topViewController() == page, !c.closes);
  }
  // The profile is shared, so the changed model must not reach later tests.
  profile.setModel(model);
}

TEST_F(NotificationControllerTest, AFarPullByHandClosesOnlyThePage) {
  // The stack is built by hand with a root below the host. If the drag closed more than the page,
  // the host would go as well and fewer than 2 controllers would remain.
  auto root = std::make_shared<BaseThemeController>();
  navigation = showInNavigation(root);
  host = std::make_shared<testkit::ListHost>();
  root->pushViewController(host);
  settle();
  page = std::make_shared<NotificationController>();
  host->pushViewController(page);
  settleAll();
  testkit::pan(*page->scrollView(), {20, 200}, {360, 200}, 0.6);
  settle();
  EXPECT_EQ(navigation->topViewController(), host);
  EXPECT_EQ(navigation->viewControllers().size(), 2u);
}

}  // namespace
}  // namespace zelvo
