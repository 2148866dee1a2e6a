/*
 * Tests the course tab and the screens it pushes, with scripted page hosts in place of a browser.
 * The factory in the fixture collects the hosts, open() puts the tab inside navigation and tab bar
 * controllers, and click() plays a tapped link and tells whether it was let through. The tests
 * then compare the loads a host recorded with the address LectureController builds from the
 * server, the stage and the exam year. They also follow links that load in place, open or close a
 * pushed screen, or start a payment.
 */
#include "src/web/lecture_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/file_locations.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/web/scripted_page_host.h"
#include "src/core/db/zelvo_db.h"
#include "src/curriculum/stage.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using platform::ScriptedPageHost;
using platform::WebNavigationType;

// The course tab on the scripted host, in a navigation controller inside the tabs; the fake
// server is the global host.
class LectureTest : public testkit::AppScreenTest {
 protected:
  LectureTest() {
    platform::setPageHostFactory([this] {
      // Kept in the order they are made, so hosts.back() is the newest: the tab's after open(),
      // the pushed screen's after a course link.
      hosts.push_back(ScriptedPageHost::make());
      return hosts.back();
    });
    Stage::defaultStage().setCurrentZelvoStage(1);
  }
  ~LectureTest() override {
    // The screens are released before the factory is removed. The factory captures this fixture
    // and must not stay set once it is gone.
    tabs.reset();
    navigation.reset();
    tab.reset();
    platform::setPageHostFactory(nullptr);
  }

  static void storeExamYear(std::int64_t year) {
    // Starts from the stored user, if there is one, so that only the year changes.
    auto user = ZelvoDB::defaultDatabase().getUserInfo().value_or(UserInfoEntity{});
    user.setTargetYear(year);
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  void open() {
    tab = LectureController::newInstance();
    tab->setUrl(LectureController::coursePageAddress());
    navigation = std::make_shared<platform::UINavigationController>(tab);
    tabs = std::make_shared<platform::UITabBarController>();
    tabs->setViewControllers({navigation});
    showRoot(tabs);
    settle();
    // Taken now, because a pushed screen adds its own host and hosts.back() then means that one.
    tabHost = hosts.back();
  }
  // Covers the tab with another screen and comes back to it.
  void comeBack() {
    navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
    settle();
    navigation->popViewControllerAnimated(false);
    settle();
  }
  std::vector<std::string> loaded(const ScriptedPageHost& host) const {
    std::vector<std::string> urls;
    for (const auto& load : host.loads()) urls.push_back(load.request.url);
    return urls;
  }
  bool click(ScriptedPageHost& host, const std::string& url) {
    // False means that the app stopped the navigation and dealt with the link itself.
    bool allowed = host.navigate({url, "GET", {}, WebNavigationType::LinkClicked});
    settle();
    return allowed;
  }
  std::shared_ptr<LectureController> top() const {
    return std::dynamic_pointer_cast<LectureController>(navigation->topViewController());
  }

  std::vector<std::shared_ptr<ScriptedPageHost>> hosts;
  std::shared_ptr<ScriptedPageHost> tabHost;
  std::shared_ptr<LectureController> tab;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<platform::UITabBarController> tabs;
};

TEST_F(LectureTest, TheCoursePageNamesTheStageAndTheExamYearOfAStoredUser) {
  const auto base = server.url("/course/web?stage=gaozhong&utm_source=zelvoapp&utm_medium=link");
  EXPECT_EQ(LectureController::coursePageAddress(), base);
  storeExamYear(2027);
  // The year is added only once a user is stored; before that the address ends at utm_medium.
  EXPECT_EQ(LectureController::coursePageAddress(), base + "&year=2027");
  Stage::defaultStage().setCurrentZelvoStage(0);
  EXPECT_EQ(LectureController::coursePageAddress(),
            server.url("/course/web?stage=chuzhong&utm_source=zelvoapp&utm_medium=link&year=2027"));
}

TEST_F(LectureTest, TheTabPageReloadsWhenItsStageYearOrServerChanged) {
  storeExamYear(2027);
  open();
  const auto first = LectureController::coursePageAddress();
  EXPECT_EQ(loaded(*tabHost), std::vector<std::string>{first});
  EXPECT_EQ(tab->currentYear(), 2027);

  // The same stage and year on the global host, its port included: nothing loads again.
  comeBack();
  EXPECT_EQ(loaded(*tabHost).size(), 1u);

  storeExamYear(2028);
  comeBack();
  // The expected address is built anew after each change, so here it carries year=2028 and further
  // down the other stage.
  EXPECT_EQ(loaded(*tabHost).back(), LectureController::coursePageAddress());
  EXPECT_EQ(tab->currentYear(), 2028);

  Stage::defaultStage().setCurrentZelvoStage(0);
  comeBack();
  EXPECT_EQ(loaded(*tabHost).back(), LectureController::coursePageAddress());
  EXPECT_EQ(tab->currentStage(), "chuzhong");
  EXPECT_EQ(tab->url(), LectureController::coursePageAddress());

  // A store link loads in the tab; one leading away from the global host is replaced.
  const auto count = loaded(*tabHost).size();
  tabHost->navigate({"https://elsewhere.example/page", "GET", {}, WebNavigationType::Other});
  settle();
  comeBack();
  // The one extra load is the reload on coming back. The page's own navigation to the other site
  // is not recorded in loads().
  EXPECT_EQ(loaded(*tabHost).size(), count + 1);
  EXPECT_EQ(tabHost->url(), LectureController::coursePageAddress());
}

TEST_F(LectureTest, ACourseLinkOfTheTabOpensAPushedScreenAndTheTabDoesNotReloadForIt) {
  open();
  const auto course = server.url("/course/detail/3");
  EXPECT_FALSE(click(*tabHost, course));
  auto pushed = top();
  ASSERT_TRUE(pushed);
  ASSERT_NE(pushed, tab);
  EXPECT_EQ(pushed->url(), course);
  EXPECT_EQ(pushed->CCTPDelegate(), tab);
  EXPECT_TRUE(pushed->hidesBottomBarWhenPushed());
  ASSERT_TRUE(pushed->leftBarButtonItem());
  EXPECT_EQ(pushed->navigationItem().leftBarButtonItem(), pushed->leftBarButtonItem());
  EXPECT_FALSE(hosts.back()->bounces());

  // Inside it links load in place and become the page the pull reloads.
  EXPECT_TRUE(click(*hosts.back(), server.url("/course/detail/4")));
  EXPECT_EQ(pushed->cachedLatestUrl(), server.url("/course/detail/4"));

  // The store index closes it and hands the address to the tab, which loads it once shown.
  const auto store = server.url("/order/store/products/index?from=3");
  // The tab lets the same kind of store link through, but a pushed screen stops it, since the page
  // belongs in the tab.
  EXPECT_FALSE(click(*hosts.back(), store));
  settle();
  EXPECT_EQ(top(), tab);
  // The address handed over is cleared once it has been loaded, so it is not loaded again the next
  // time the tab appears.
  EXPECT_FALSE(tab->cachedRefreshUrl());
  EXPECT_EQ(loaded(*tabHost), (std::vector<std::string>{LectureController::coursePageAddress(), store}));
}

TEST_F(LectureTest, AStoreLinkOfTheTabLoadsInPlace) {
  open();
  const auto store = server.url("/order/store/products/index");
  EXPECT_TRUE(click(*tabHost, store));
  EXPECT_EQ(top(), tab);
  EXPECT_EQ(tab->cachedLatestUrl(), store);
  // Data is accepted only when it carries refresh_url; other keys are turned down.
  EXPECT_FALSE(tab->handleData({{"other", 1}}, "LectureController"));
  EXPECT_TRUE(tab->handleData({{"refresh_url", store}}, "LectureController"));
}

TEST_F(LectureTest, ThePullAtTheTopReloadsTheLastPageLetThrough) {
  open();
  const auto store = server.url("/order/store/products/index");
  click(*tabHost, store);
  // Holds the load open, so that the refreshing state can be seen before finishLoad() ends it.
  tabHost->setCompletesLoads(false);
  tabHost->pullPastTop(40);  // not far enough
  EXPECT_FALSE(tab->refreshControl()->isRefreshing());
  tabHost->pullPastTop(120);
  EXPECT_TRUE(tab->refreshControl()->isRefreshing());
  loop().runPending();
  // The pull loads the store page, the last one let through, and not the address the tab was
  // opened with.
  EXPECT_EQ(loaded(*tabHost).back(), store);
  tabHost->finishLoad();
  EXPECT_FALSE(tab->refreshControl()->isRefreshing());

  // A failed load ends the pull as well.
  tabHost->pullPastTop(120);
  loop().runPending();
  tabHost->failLoad("net::ERR_CONNECTION_RESET");
  EXPECT_FALSE(tab->refreshControl()->isRefreshing());
}

TEST_F(LectureTest, DisappearingKeepsThePageAndItsDelegates) {
  open();
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  EXPECT_TRUE(tabHost->evaluatedScripts().empty());
  // The delegate has to stay set, because the same page goes on handling links when the tab is
  // shown again.
  EXPECT_EQ(tab->webView()->navigationDelegate(), tab);
}

class LectureAlipayTest : public LectureTest {
 protected:
  LectureAlipayTest() {
    // Listing the scheme makes the Alipay app count as installed. It is written in the constructor
    // so that it is in place before open().
    EXPECT_TRUE(platform::writeFileAtomically(home() / "settings.json", R"({"url_schemes": ["alipay"]})"));
  }
};

TEST_F(LectureTest, ThePaymentAlertNeedsTheAlipayApp) {
  server.on("GET", "/payment/pingpp/pay").json({{"charge", {{"id", "ch_1"}}}});
  open();
  tabHost->navigate({"iospay://orderid=A1&value=alipay", "GET", {}, WebNavigationType::LinkClicked});
  testkit::FakeHost::settle();
  loop().runPending();
  // The charge is requested even without the app; only the alert depends on it.
  EXPECT_EQ(requestsTo("/payment/pingpp/pay").size(), 1u);
  EXPECT_FALSE(tab->alertView());
  EXPECT_EQ(top(), tab);
}

TEST_F(LectureAlipayTest, WithTheAlipayAppThePaymentAlertShows) {
  server.on("GET", "/payment/pingpp/pay").json({{"charge", {{"id", "ch_1"}}}});
  open();
  tabHost->navigate({"iospay://orderid=A1&value=alipay", "GET", {}, WebNavigationType::LinkClicked});
  // The loop is moved on in small steps here, so that the checks fall after the alert appears and
  // before the payment ends.
  testkit::FakeHost::settle();
  loop().runPending();
  ASSERT_TRUE(tab->alertView());
  EXPECT_TRUE(tab->alertView()->isVisible());
  // The stand-in's payment ends cancelled, which closes the alert.
  loop().runPending();
  loop().advance(0.3);
  EXPECT_FALSE(tab->alertView()->isVisible());
  auto waiting = waitingToasts();
  // back() on an empty list is undefined, so this has to stop the test first.
  ASSERT_FALSE(waiting.empty());
  EXPECT_EQ(waiting.back().text, "已取消支付宝支付");
}

}  // namespace
}  // namespace zelvo
