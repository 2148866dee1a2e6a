/*
 * Takes the first-run screen from opening to the tap on its start button and checks the request,
 * the stage, the stored record and the tabs that follow. The fixture puts up the delegate, the
 * window and a login page; open() starts the screen from that page and must come before the
 * helpers that use it. pick() answers a row through its dialog, and swipeTo() changes between the
 * senior and the junior page. Stage, user defaults, database and application are shared by the
 * whole process, so tests that loop put back the parts they depend on before each case.
 */
#include <gtest/gtest.h>

#include "platform/foundation/device_profile.h"
#include "platform/services/location_service.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "src/account/screens/phone_login_completion.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/zelvo_user_defaults.h"
#include "src/curriculum/screens/zv_first_config_controller.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "src/frame/zv_sliding_menu_window.h"
#include "tests/curriculum/screens/study_setup_fixture.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;
using Params = std::map<std::string, std::string>;

// These are page positions, not stage numbers. The stored stage runs the other way: 1 for senior
// and 0 for junior.
constexpr std::int64_t kSenior = 0;
constexpr std::int64_t kJunior = 1;

// The app as the login road leaves it: its delegate and window, a stored account, and the first-run
// screen opened from the login page.
class FirstConfigTest : public testing::StudySetupTest {
 protected:
  // On this date the year lists start at 2026, so entry 1 of a year row is 2027, the year the
  // expected requests carry.
  FirstConfigTest() {
    standAt(2026, 3, 10, 9);
    delegate = std::make_shared<ZelvoAppDelegate>();
    platform::UIApplication::sharedApplication().setDelegate(delegate);
    appWindow = std::make_shared<ZVSlidingMenuWindow>();
    appWindow->makeKeyAndVisible();
    delegate->setWindow(appWindow);
    seedRecord();
    login = std::make_shared<BaseThemableController>();
    delegate->setWelcomeController(login);
    appWindow->setRootViewController(std::make_shared<platform::UINavigationController>(login));
    settle();
  }
  // The application object outlives the test, so the delegate is taken off it again and the window
  // is emptied and hidden.
  ~FirstConfigTest() override {
    appWindow->setRootViewController(nullptr);
    appWindow->setHidden(true);
    platform::UIApplication::sharedApplication().setDelegate(nullptr);
  }

  // An account that has set nothing yet.
  static void seedRecord() {
    // Year and region are left out and read back as 0 and no value. Inserting the same id again is
    // how a loop returns to this state after a case that stored something.
    UserInfoEntity user;
    user.setUniqueId(std::string("u-1"));
    user.setNickName(std::string("小明"));
    ZelvoDB::defaultDatabase().insertUserInfo(user);
  }
  // The announcements made while opening are thrown away, so a test that looks at them sees just
  // what it caused itself.
  std::shared_ptr<ZVFirstConfigController> open() {
    screen = ZVFirstConfigController::newInstance();
    login->startViewController(screen, true);
    settle();
    changes->take();
    return screen;
  }
  FirstConfigContentView& page(std::int64_t index) { return *screen->contentViews()[static_cast<std::size_t>(index)]; }
  // Opens a row's dialog and answers it; nothing opens for a row without a list.
  void pick(std::int64_t pageIndex, std::size_t row, std::size_t entry) {
    // Row 0 is the year, 1 the province and 2 the stream, and entries count from 0. The ASSERT
    // below leaves only this helper, so a missing dialog does not stop the calling test.
    testing::tap(*page(pageIndex).itemContainers()[row]);
    auto dialog = screen->selectorDialog();
    ASSERT_NE(dialog, nullptr);
    testing::tap(*dialog->itemContainers()[entry]);
  }
  // The list a row offers, whichever page is in view.
  std::vector<std::string> listOf(std::int64_t pageIndex, std::size_t row) {
    // Calling the screen directly, without a tap, works for the page that is out of view too. The
    // items are copied before the dialog is dismissed, so the next call starts without one.
    screen->firstConfig(page(pageIndex), static_cast<std::int32_t>(row));
    auto items = screen->selectorDialog()->items();
    screen->selectorDialog()->dismiss();
    return items;
  }
  // Year and province are enough to enable the button. The stream keeps its preset value, which a
  // senior page sends as "2".
  void fill(std::int64_t pageIndex) {
    pick(pageIndex, 0, 1);
    pick(pageIndex, 1, 2);  // 福建
  }
  void swipeTo(std::int64_t target) {
    // The junior page lies to the right, so reaching it takes a swipe to the left. The loop is
    // then moved on so that the scrolling ends before anything is tapped.
    testing::swipe(*screen->touchPass(), target == kJunior ? platform::UISwipeGestureRecognizerDirectionLeft
                                                           : platform::UISwipeGestureRecognizerDirectionRight);
    loop().advance(2);
    testing::updateUI();
  }
  void tapStart() { testing::tap(*screen->startStudyButton()); }
  // The first half rules out the case where both sides are null and would compare equal.
  bool showsTabRoot() const {
    return delegate->rootController() && appWindow->rootViewController() == delegate->rootController();
  }
  // The view must have a background colour, since it is dereferenced without a check. The cast
  // makes the result comparable with the controller's colour constants.
  static std::uint32_t colourOf(const platform::UIView& view) {
    return static_cast<std::uint32_t>(ColorTool::colorToInt(*view.layer().backgroundColor()));
  }

  std::shared_ptr<ZelvoAppDelegate> delegate;
  std::shared_ptr<ZVSlidingMenuWindow> appWindow;
  std::shared_ptr<BaseThemableController> login;
  std::shared_ptr<ZVFirstConfigController> screen;
};

// Every case starts at stage 2, so a tap that is ignored leaves 2 behind, and one that counts
// leaves 1 or 0.
TEST_F(FirstConfigTest, TheStartTapActsOnlyOnACompleteSettledPage) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
    std::optional<Params> sent;  // nothing: no request, no stage change, no tabs
    std::int32_t stage;
  };
  const Case cases[] = {
      {"senior page, settled and complete",
       [this] { fill(kSenior); },
       Params{{"_method", "PUT"}, {"target_year", "2027"}, {"target_region", "福建"}, {"target_subject", "2"}},
       1},
      {"senior page, science",
       [this] {
         // Entry 1 of the stream row is 理科, and the same 1 goes out as target_subject.
         fill(kSenior);
         pick(kSenior, 2, 1);
         EXPECT_EQ(screen->recordSelectedSubjectCategory(), 1);
       },
       Params{{"_method", "PUT"}, {"target_year", "2027"}, {"target_region", "福建"}, {"target_subject", "1"}},
       1},
      {"junior page",
       [this] {
         // The swipe comes first so that the junior rows are in view when they are tapped. This
         // page sends its own two keys and no subject.
         swipeTo(kJunior);
         fill(kJunior);
       },
       Params{{"_method", "PUT"}, {"chuzhong_year", "2027"}, {"chuzhong_region", "福建"}}, 0},
      {"mid-swipe onto the incomplete junior page",
       [this] {
         // At 0.6 of a width the strip is nearer to the junior page, whose rows are empty, so the
         // filled senior page must not be sent.
         fill(kSenior);
         auto strip = screen->avatarScrollView();
         strip->setContentOffset({strip->frame().width() * 0.6, 0});
       },
       std::nullopt, 2},
      {"bounced past the last page",
       [this] {
         // Both pages are complete here, so just the position can hold the tap back: 1.6 is nearer
         // to 2, and the junior page is at 1.
         fill(kSenior);
         swipeTo(kJunior);
         fill(kJunior);
         auto strip = screen->avatarScrollView();
         strip->setContentOffset({strip->frame().width() * 1.6, 0});
       },
       std::nullopt, 2},
      {"disabled", [] {}, std::nullopt, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // An earlier case may have put up the tabs, changed the stage and left requests behind. All of
    // that is undone before the screen opens, or the checks below would see the old results.
    useStage(2);
    appWindow->setRootViewController(std::make_shared<platform::UINavigationController>(login));
    delegate->setRootController(nullptr);
    settle();
    server.clearRequests();
    open();
    c.setUp();
    tapStart();
    settle();
    EXPECT_EQ(showsTabRoot(), c.sent.has_value());
    EXPECT_EQ(Stage::defaultStage().currentZelvoStage(), c.stage);
    auto sent = targetRequests();
    if (!c.sent) {
      EXPECT_TRUE(sent.empty());
      continue;
    }
    // The choice must also be in the user defaults, not just in the running Stage object.
    EXPECT_EQ(ZelvoUserDefaults::getStage(), c.stage);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], *c.sent);
  }
}

// Checks the button after each step: off with the year alone, on with year and province, off on
// the empty junior page, and on again on return because the senior answers are kept.
TEST_F(FirstConfigTest, TheButtonFollowsTheChosenRowsAndTheSettledPage) {
  open();
  EXPECT_EQ(colourOf(*screen->startStudyButton()), ZVFirstConfigController::kDisabledColor);
  pick(kSenior, 0, 0);
  EXPECT_FALSE(screen->studyStartedButtonEnabled());
  pick(kSenior, 1, 0);
  EXPECT_TRUE(screen->studyStartedButtonEnabled());
  EXPECT_EQ(colourOf(*screen->startStudyButton()), ZVFirstConfigController::kEnabledColor);
  // The same value again still closes the dialog.
  pick(kSenior, 1, 0);
  EXPECT_FALSE(screen->selectorDialog()->superview());
  swipeTo(kJunior);
  EXPECT_FALSE(screen->studyStartedButtonEnabled());
  // One page is 375 points wide, so this offset is exactly the second page.
  EXPECT_DOUBLE_EQ(screen->contentScrollView()->contentOffset().x, 375);
  // The avatar that is out of the middle is faded, and it is back at full strength once its page
  // has settled again.
  EXPECT_LT(screen->avatarImages()[kSenior]->alpha(), 1);
  swipeTo(kSenior);
  EXPECT_TRUE(screen->studyStartedButtonEnabled());
  EXPECT_DOUBLE_EQ(screen->avatarImages()[kSenior]->alpha(), 1);
}

TEST_F(FirstConfigTest, TheYearListsStartAtTheComingExam) {
  struct Case {
    int day;
    std::vector<std::string> senior;
    std::vector<std::string> junior;
  };
  // The lists move on between the two days: day 7 still offers 2026, day 8 starts at 2027. The
  // senior list holds three years, the junior list four.
  for (const Case& c : {Case{7, {"2026年", "2027年", "2028年"}, {"2026年", "2027年", "2028年", "2029年"}},
                        Case{8, {"2027年", "2028年", "2029年"}, {"2027年", "2028年", "2029年", "2030年"}}}) {
    SCOPED_TRACE(c.day);
    standAt(2026, 7, c.day, 9);
    open();
    EXPECT_EQ(listOf(kSenior, 0), c.senior);
    EXPECT_EQ(listOf(kJunior, 0), c.junior);
    EXPECT_EQ(listOf(kSenior, 2), (std::vector<std::string>{"文科", "理科", "不分文理"}));
    EXPECT_EQ(listOf(kSenior, 1).size(), 31u);
    // The screen is taken down so that the next pass can start a new one from the login page under
    // another date.
    screen->dismiss(false);
    settle();
  }
}

TEST_F(FirstConfigTest, TheLocatedCityFillsBothProvinceRowsUntilOneIsPicked) {
  auto& service = platform::LocationService::shared();
  service.setAuthorizationStatus(platform::CLAuthorizationStatus::AuthorizedWhenInUse);
  service.addPlace({{39.9, 116.4}, "北京市", "北京市", "东城区"});
  service.addPlace({{30.27, 120.15}, "浙江省", "杭州市", "西湖区"});
  struct Case {
    platform::CLLocationCoordinate2D at;
    bool pickFirst;
    std::string filled;
  };
  // A located 北京市 is filled in as 北京, while 杭州市 in 浙江省 fills in nothing. In the third case 福建 is
  // picked before the position is known, and the located city then changes neither page.
  for (const Case& c : {Case{{39.9, 116.4}, false, "北京"}, Case{{30.27, 120.15}, false, ""},
                        Case{{39.9, 116.4}, true, "福建"}}) {
    SCOPED_TRACE(c.filled);
    // The old position is cleared and pending work run before opening, so that the fix of the
    // previous case does not reach the new screen.
    service.setPosition(std::nullopt);
    loop().runPending();
    open();
    if (c.pickFirst) pick(kSenior, 1, 2);
    service.setPosition(c.at);
    // Several passes are made so that work queued by one callback is run as well.
    for (int i = 0; i < 4; ++i) loop().runPending();
    EXPECT_EQ(page(kSenior).contents()[1]["first_config_subtitle"], c.filled);
    EXPECT_EQ(page(kJunior).contents()[1]["first_config_subtitle"], c.pickFirst ? "" : c.filled);
    // An empty value is shown as the prompt 请设置, so the label differs from the stored text there.
    EXPECT_EQ(page(kJunior).subtitles()[1]->text(), c.filled.empty() || c.pickFirst ? "请设置" : c.filled);
    screen->dismiss(false);
    settle();
  }
}

// The tabs come up whatever the server says, while year, region and stream are stored just for an
// accepted reply.
TEST_F(FirstConfigTest, OnlyAnAcceptedReplyStoresTheRecordAfterTheTabsShow) {
  struct Case {
    const char* name;
    std::function<void()> script;
    bool stores;
  };
  // The last case puts an accepting body under a failed HTTP status, so the body alone must not
  // count as acceptance.
  const Case cases[] = {
      {"accepted", [this] { server.on("POST", testing::kTargetPath).json({{"status", 200}}); }, true},
      {"refused", [this] { server.on("POST", testing::kTargetPath).json({{"status", 403}}); }, false},
      {"server error",
       [this] { server.on("POST", testing::kTargetPath).status(500).json({{"status", 200}}); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.script();
    // An accepted case leaves 2027 and stream 0 behind. Both are set back, to 0 and 2, so that a
    // later case cannot pass or fail on old values.
    seedRecord();
    ZelvoUserDefaults::setSubjectCategory(2);
    appWindow->setRootViewController(std::make_shared<platform::UINavigationController>(login));
    delegate->setRootController(nullptr);
    open();
    fill(kSenior);
    pick(kSenior, 2, 0);
    tapStart();
    // Read before the loop settles: the tap itself must not write the record.
    EXPECT_EQ(ZelvoDB::defaultDatabase().getUserInfo()->targetYear(), 0);
    settle();
    EXPECT_TRUE(showsTabRoot());
    // Called for its waiting; the result is not used. The reply has to be dealt with before the
    // record is read.
    targetRequests();
    auto stored = ZelvoDB::defaultDatabase().getUserInfo();
    EXPECT_EQ(stored->targetYear(), c.stores ? 2027 : 0);
    EXPECT_EQ(stored->targetRegion(), c.stores ? std::optional<std::string>("福建") : std::nullopt);
    // The name was not part of the request, so saving must leave it in the record.
    EXPECT_EQ(stored->nickName(), "小明");
    EXPECT_EQ(ZelvoUserDefaults::getSubjectCategory(), c.stores ? 0 : 2);
  }
}

TEST_F(FirstConfigTest, SmallPhonesGetSmallerAvatars) {
  // The model is set before opening, because the expected sizes are those of a screen built on
  // that phone.
  platform::DeviceProfile::current().setModel("iPhone3,1");
  open();
  EXPECT_EQ(screen->touchPassHeightConstraint(), 150);
  EXPECT_EQ(screen->avatarScrollViewHeightConstraint(), 150);
  EXPECT_EQ(screen->avatarScrollViewWidthConstraint(), 140);
  EXPECT_EQ(screen->avatarScrollView()->frame().size, (platform::CGSize{140, 150}));
  EXPECT_EQ(screen->avatarImages()[0]->frame().size, (platform::CGSize{120, 120}));
  // The second avatar starts one strip width, 140 points, to the right of the first.
  EXPECT_EQ(screen->avatarContainers()[1]->frame().minX(), 140);
}

// Follows the whole road from a login that created an account, with replies scripted before the
// login completes.
TEST_F(FirstConfigTest, ACreatedLoginLeadsHereAndStartLeadsToTheTabs) {
  server.on("GET", "/api/v1/users/info").json({{"status", 200}});
  server.on("GET", "/api/v1/users/status").json({{"status", 200}, {"code", "u-1"}});
  server.on("GET", testing::kTargetPath).json({{"status", 200}});
  completePhoneLogin({{"status", 200}, {"code", "u-1"}, {"created", true}}, login);
  FakeHost::settle();
  settle();
  // The app opened this screen by itself, so it is fetched from the window and stored for fill()
  // and tapStart(), which use the member.
  screen = std::dynamic_pointer_cast<ZVFirstConfigController>(appWindow->visibleViewController());
  ASSERT_NE(screen, nullptr);
  fill(kSenior);
  tapStart();
  settle();
  EXPECT_TRUE(showsTabRoot());
}

// The parameter is the theme mode, so the look is checked once by day and once by night.
class FirstConfigLookTest : public FirstConfigTest, public ::testing::WithParamInterface<int> {};

TEST_P(FirstConfigLookTest, TheAvatarsTheUnsetRowsAndTheGreyStartButton) {
  const bool night = GetParam() == ThemeModeNight;
  // The theme changes before the screen opens, so its views are built under it.
  Theme::defaultThemeManager().changeThemeWithMode(GetParam());
  open();
  testing::updateUI();
  const std::string mode = night ? "_night" : "";
  auto shot = screenshot("first_run" + mode);
  auto senior = shot.image("icon_firstconfig_senior");
  ASSERT_TRUE(senior);
  EXPECT_NEAR(senior->frame.midX(), 187.5, 1);
  ASSERT_TRUE(shot.text("高中生"));
  EXPECT_LT(shot.text("高中生")->frame.maxY(), senior->frame.minY());
  // The white stage name stands on the brand colour of the page.
  const auto underName = shot.pixelAt({shot.text("高中生")->frame.minX() - 4, shot.text("高中生")->frame.midY()});
  // The sample lies 4 points left of the name, on the page and not on a letter. The loose limits
  // ask for a clear blue and not for one exact shade, so they can serve both themes.
  EXPECT_GT(underName.b, underName.r + 100);
  EXPECT_LT(underName.g, 0xB0);
  ASSERT_TRUE(shot.text("高考年份"));
  auto unset = shot.text("请设置");
  ASSERT_TRUE(unset);
  EXPECT_NEAR(unset->frame.midY(), shot.text("高考年份")->frame.midY(), 2);
  auto blue = shot.pixelAt({unset->frame.midX(), unset->frame.midY()});
  EXPECT_GT(blue.b, 200);
  // Converting to a null view gives window coordinates, the ones the screenshot uses.
  const CGRect button = screen->startStudyButton()->convertRectToView(screen->startStudyButton()->bounds(), nullptr);
  ASSERT_TRUE(shot.text("开始学习"));
  EXPECT_TRUE(button.contains({shot.text("开始学习")->frame.midX(), shot.text("开始学习")->frame.midY()}));
  // 30 points in from the left edge is clear of the label in the middle of the button.
  auto grey = shot.pixelAt({button.minX() + 30, button.midY()});
  EXPECT_EQ(grey.r, 0xD3);
  EXPECT_EQ(grey.g, 0xD3);

  testing::tap(*page(kSenior).itemContainers()[2]);
  auto dialog = screenshot("first_run_dialog" + mode);
  ASSERT_TRUE(dialog.text("理科"));
  // 理科 is the middle one of three entries, so a centred dialog puts it at half the screen height,
  // 333.5 of 667.
  EXPECT_NEAR(dialog.text("理科")->frame.midY(), 333.5, 2);
  ASSERT_TRUE(dialog.image("icon_dialog_list_selected"));
  // The same point is read with and without the dialog; it must be darker behind the open dialog.
  auto dimmed = dialog.pixelAt({10, 600});
  auto plain = shot.pixelAt({10, 600});
  EXPECT_LT(dimmed.b, plain.b);
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, FirstConfigLookTest, ::testing::Values(ThemeModeDay, ThemeModeNight));

}  // namespace
}  // namespace zelvo
