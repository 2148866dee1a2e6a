/*
 * Puts the app's stored state in place (visit and login flags, last tab, user record, service
 * keys), launches it, and checks what the launch made of it: the root screen, the exam countdown,
 * the registered services, the database tables and the look. What a test stores has to be there
 * before launch(), since the launch is what reads it. Two parameterised suites cover the choices
 * that hang on several flags at once, and single tests cover the rest. The last test works on a
 * screenshot instead of the objects.
 */
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <variant>

#include "platform/services/feedback_service.h"
#include "platform/services/push_service.h"
#include "platform/services/social_client.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/screen.h"
#include "platform/ui/tab_bar_controller.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/date_tool.h"
#include "src/outside/analytics_proxy.h"
#include "src/outside/push_proxy.h"
#include "tests/app/launch_fixture.h"

namespace zelvo {
namespace {

using testkit::LaunchTest;

// Optional fields separate "never stored" from a stored value, since the launch must cope with
// both.
struct RootCase {
  const char* name;
  std::optional<bool> firstVisit;  // nothing: never stored
  bool loggedIn;
  std::optional<std::int64_t> storedTab;
  std::optional<std::size_t> tab;  // nothing: the login page is the root
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's raw bytes.
void PrintTo(const RootCase& c, std::ostream* os) { *os << c.name; }

// The fixture already brings GoogleTest's Test as a base, so only the parameter interface is
// added; TestWithParam would bring in a second one.
class FirstRoot : public LaunchTest, public ::testing::WithParamInterface<RootCase> {};

TEST_P(FirstRoot, ByTheVisitAndLoginFlagsOnTheStoredTab) {
  const auto& c = GetParam();
  // Left alone when empty, so the launch meets a flag that was never written.
  if (c.firstVisit) ZelvoUserDefaults::setIsFirstTimeVisit(*c.firstVisit);
  ZelvoUserDefaults::setIsLogin(c.loggedIn);
  if (c.storedTab) ZelvoUserDefaults::insertValue(*c.storedTab, ZelvoAppDelegate::kLastSelectedTab);
  launch();
  auto& window = *delegate()->window();
  // The two roots exclude each other: whichever one is shown, the delegate's pointer to the other
  // must be null.
  if (!c.tab) {
    ASSERT_TRUE(delegate()->welcomeController());
    EXPECT_EQ(window.rootViewController(), delegate()->welcomeController());
    EXPECT_EQ(delegate()->rootController(), nullptr);
    return;
  }
  ASSERT_TRUE(delegate()->rootController());
  EXPECT_EQ(window.rootViewController(), delegate()->rootController());
  EXPECT_EQ(delegate()->welcomeController(), nullptr);
  EXPECT_EQ(delegate()->rootController()->selectedIndex(), *c.tab);
  EXPECT_EQ(delegate()->rootController()->viewControllers().size(), 2u);
}

// A first visit outweighs the login: the first two cases are logged in with tab 1 stored, yet get
// the login page, and a flag never stored counts as a first visit. With two tabs, a stored 1 is
// kept, while 5, -1 and nothing stored all fall back to 0. The names become part of the test
// names, so they may hold no spaces.
INSTANTIATE_TEST_SUITE_P(Launch, FirstRoot,
                         ::testing::Values(RootCase{"FirstVisitLoggedIn", std::nullopt, true, 1, std::nullopt},
                                           RootCase{"FirstVisitStoredYes", true, true, 1, std::nullopt},
                                           RootCase{"LoggedOut", false, false, 1, std::nullopt},
                                           RootCase{"StoredSecondTab", false, true, 1, 1},
                                           RootCase{"StoredTabOutOfRange", false, true, 5, 0},
                                           RootCase{"NoStoredTab", false, true, std::nullopt, 0},
                                           RootCase{"StoredMinusOne", false, true, -1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// The target year is an offset from the current exam year, so the cases stay true whatever year
// the tests run in.
struct CountDownCase {
  const char* name;
  std::int32_t stage;
  bool loggedIn;
  std::optional<std::int64_t> targetYearFromExamYear;  // nothing: no user record
  bool shown;
};

void PrintTo(const CountDownCase& c, std::ostream* os) { *os << c.name; }

class ExamCountDown : public LaunchTest, public ::testing::WithParamInterface<CountDownCase> {};

TEST_P(ExamCountDown, OnlyForALoggedInSeniorOfThisExamYear) {
  const auto& c = GetParam();
  beenHereBefore(c.loggedIn);
  ZelvoUserDefaults::setStage(c.stage);
  // An offset of 0 stores the current exam year, 1 the next one. An empty offset stores no user at
  // all, which is not the same as a user with another year.
  if (c.targetYearFromExamYear) storeUser("u-1", DateTool::getCurrentYearForCEE() + *c.targetYearFromExamYear);
  launch();
  const auto card = delegate()->countDownScreen();
  EXPECT_EQ(card != nullptr, c.shown);
  if (!c.shown) return;
  EXPECT_EQ(card->superview().get(), delegate()->window().get());
  // The last subview is drawn on top, so this puts the card above the root screen.
  EXPECT_EQ(delegate()->window()->subviews().back(), card);
  // A label without text counts as empty here, so both a missing and a blank countdown fail.
  EXPECT_FALSE(card->countDownLabel()->text().value_or("").empty());
  // launch() has already advanced 0.1 s, so 4.2 s have passed since the start when the card must
  // be gone.
  loop().advance(4.1);
  EXPECT_EQ(card->superview(), nullptr);
}

// The first case meets every condition: stage 1, logged in, target year equal to the exam year.
// Each later case changes exactly one of these, so a card that appears there points at the
// condition that was not checked.
INSTANTIATE_TEST_SUITE_P(Launch, ExamCountDown,
                         ::testing::Values(CountDownCase{"SeniorOfThisYear", 1, true, 0, true},
                                           CountDownCase{"StageNeverChosen", 2, true, 0, false},
                                           CountDownCase{"JuniorOfThisYear", 0, true, 0, false},
                                           CountDownCase{"SeniorOfNextYear", 1, true, 1, false},
                                           CountDownCase{"SeniorWithoutRecord", 1, true, std::nullopt, false},
                                           CountDownCase{"SeniorLoggedOut", 1, false, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LaunchTest, RegistersTheThreeTableOwnersAndLoadsTheTextbookList) {
  launch();
  std::map<std::string, std::int64_t> versions;
  std::int64_t courses = 0;
  ZelvoDB::accessDB([&](DatabaseHandle& db) {
    // A failed query gives no rows object; the null test then leaves the map empty, and the
    // comparison below fails instead of the test crashing.
    auto rows = db.executeQuery("SELECT db_relative_class_name, db_current_version FROM zelvo_table");
    while (rows && rows->next()) versions[*rows->stringForColumnIndex(0)] = rows->longLongIntForColumnIndex(1);
    auto count = db.executeQuery("SELECT COUNT(*) FROM course_table");
    if (count && count->next()) courses = count->longLongIntForColumnIndex(0);
  });
  // The whole map is compared, so an additional table owner fails as much as a missing one or a
  // changed version.
  EXPECT_EQ(versions, (std::map<std::string, std::int64_t>{
                          {"CourseProxy", 1}, {"DownloadDBManager", 1}, {"OfflineProxy", 2}}));
  // Starts from 0, so a failed count fails too. The length of the list is left open.
  EXPECT_GT(courses, 0);
}

TEST_F(LaunchTest, StartsTheServicesWithTheKeysTheDeploymentGives) {
  // Written before launch(), which reads the keys. There is no WeChat key among them, so WeChat
  // must stay unregistered below while the others start.
  giveKeys({{"sina_weibo_app_key", "wb-key"}, {"tencent_app_id", "qq-id"}, {"usage_analytics_app_key", "ua-key"}});
  beenHereBefore(true);
  storeUser("u-42", 0);
  launch();
  EXPECT_EQ(AnalyticsProxy::defaultProxy().flags(), 7);
  EXPECT_EQ(platform::PushService::sharedInstance().alias(), "u-42");
  EXPECT_EQ(PushProxy::defaultProxy().toolsType(), PushProxy::kPushService);
  EXPECT_TRUE(platform::PushService::sharedInstance().isRegistered());
  // The feedback service has no key of its own here: it gets the one given for usage analytics.
  EXPECT_EQ(platform::FeedbackService::sharedInstance().appKey(), "ua-key");
  EXPECT_EQ(platform::SocialClient::weibo().appKey(), "wb-key");
  EXPECT_FALSE(platform::SocialClient::weChat().isRegistered());
  ASSERT_TRUE(delegate()->tencentOAuth());
  EXPECT_EQ(delegate()->tencentOAuth()->appId(), "qq-id");
  EXPECT_EQ(delegate()->tencentOAuth()->delegate(), delegate());
  // Type 1 must hand out the very object the delegate holds, not an equal copy.
  auto qq = delegate()->getSpecificOAuthForType(1);
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<platform::QQAuthorization>>(qq));
  EXPECT_EQ(std::get<std::shared_ptr<platform::QQAuthorization>>(qq), delegate()->tencentOAuth());
}

TEST_F(LaunchTest, WithoutKeysNothingRegistersAndQQHasNoAuthorisation) {
  launch();
  EXPECT_FALSE(platform::SocialClient::weibo().isRegistered());
  EXPECT_FALSE(platform::SocialClient::weChat().isRegistered());
  EXPECT_EQ(platform::PushService::sharedInstance().alias(), std::nullopt);
  EXPECT_EQ(delegate()->tencentOAuth(), nullptr);
  auto qq = delegate()->getSpecificOAuthForType(1);
  // Without a key the variant still holds the QQ pointer type, but the pointer is null. A caller
  // has to check the pointer as well as the alternative.
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<platform::QQAuthorization>>(qq));
  EXPECT_EQ(std::get<std::shared_ptr<platform::QQAuthorization>>(qq), nullptr);
  auto other = delegate()->getSpecificOAuthForType(2);
  // Checked first because std::get throws when the variant holds another alternative.
  ASSERT_TRUE(std::holds_alternative<std::int64_t>(other));
  EXPECT_EQ(std::get<std::int64_t>(other), 0);
}

TEST_F(LaunchTest, AWhiteKeyWindowWithTheAppsLookForNewViews) {
  launch();
  auto window = delegate()->window();
  EXPECT_EQ(platform::UIApplication::sharedApplication().keyWindow(), window);
  EXPECT_EQ(window->frame(), platform::UIScreen::mainScreen().bounds());
  EXPECT_EQ(ColorTool::colorToInt(*window->backgroundColor()), 0xFFFFFFFFu);
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::LightContent);
  // Made after the launch and never coloured by the test, so its separator colour can only come
  // from the defaults the launch set for all new views. The text field below works the same way.
  platform::UITableView table;
  EXPECT_EQ(ColorTool::colorToInt(*table.separatorColor()), 0xFFE6E6E6u);
  platform::UITextField field;
  EXPECT_EQ(ColorTool::colorToInt(field.tintColor()), 0xFF0099FEu);
}

TEST_F(LaunchTest, TheSecondTabIsThePersonalCentre) {
  beenHereBefore(true);
  launch();
  auto root = delegate()->rootController();
  ASSERT_TRUE(root);
  // Guards the access to index 1 below.
  ASSERT_EQ(root->viewControllers().size(), 2u);
  auto navigation = std::dynamic_pointer_cast<platform::UINavigationController>(root->viewControllers()[1]);
  ASSERT_TRUE(navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<PersonalCenterController>(navigation->topViewController()));
}

// Adds nothing to the fixture; it gives the screenshot test a suite name of its own to filter by.
class LaunchLook : public LaunchTest {};

TEST_F(LaunchLook, TheTabRootWithTitledItemsUnderAShade) {
  // The tab bar's tint and the coach mark's white text.
  keepFixedColours({ColorTool::colorFromHex(0xFF00BFFF), ColorTool::colorFromHex(0xFFFFFFFF)});
  beenHereBefore(true);
  launch();
  loop().advance(1);
  auto shot = screenshot();
  // The tab bar is the lowest 49 points of a 375 by 667 screen, from y = 618 down.
  const auto bar = platform::CGRect::make(0, 667 - 49, 375, 49);
  EXPECT_TRUE(shot.textInside("我的", bar));
  std::optional<platform::CGRect> study;
  // The same word may be drawn elsewhere on the page, so only a text whose centre lies in the bar
  // counts as the tab's title.
  for (const auto& drawn : shot.texts()) {
    if (drawn.text == "学习" && bar.contains({drawn.frame.midX(), drawn.frame.midY()})) study = drawn.frame;
  }
  ASSERT_TRUE(study);
  EXPECT_LT(study->midX(), shot.text("我的")->frame.midX());
  // One point above the bar, at y = 617, against y = 598 further up the page. The channel sums
  // serve as brightness: the shade has to be the darker of the two.
  auto shade = shot.pixelAt({187, 667 - 49 - 1});
  auto page = shot.pixelAt({187, 667 - 49 - 20});
  EXPECT_LT(shade.r + shade.g + shade.b, page.r + page.g + page.b);
}

}  // namespace
}  // namespace zelvo
