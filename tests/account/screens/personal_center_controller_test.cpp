/*
 * Exercises the personal centre against a stored user, stored messages and a scripted server: its
 * rows, badge, header, backdrop, theme switch, coach mark and the screens it opens. Tests change
 * the store first and then trigger a refresh, because the centre keeps showing what it last read.
 * A refresh comes from a hand-back through handleData, a login announcement, a direct call or, in
 * some cases, the next appearance. The fixture's open makes a new centre each time, so state that
 * has to outlast one lives in the database or the user defaults.
 */
#include "src/account/screens/personal_center_controller.h"

#include <gtest/gtest.h>

#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "platform/services/screens/feedback_view_controller.h"
#include "platform/ui/application.h"
#include "src/account/screens/settings_controller.h"
#include "src/core/model/user_data_proxy.h"
#include "src/curriculum/screens/study_info_controller.h"
#include "src/frame/screen_classes.h"
#include "src/frame/theme/theme.h"
#include "src/web/web_view_controller.h"
#include "tests/account/screens/personal_center_fixture.h"
#include "tests/support/screens/screen_stand_ins.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;
using testkit::tap;
using testkit::updateUI;

// A screen that stands in for one the centre opens by class name.
class NamedStandIn : public BaseThemableController {};

// Encodes a picture of one colour. The value is read as alpha, red, green, blue, so 0xFFFF0000 is
// opaque red.
std::string png(int width, int height, std::uint32_t argb) {
  auto bitmap = platform::Bitmap::make(width, height, std::vector<std::uint32_t>(width * height, argb));
  return platform::image_codec::encodePng(*bitmap).value();
}

class PersonalCenterControllerTest : public testkit::PersonalCenterTest {};

TEST_F(PersonalCenterControllerTest, TheBadgeCountsUnreadMessagesOfEveryTypeAtEachReload) {
  // Three text messages and one of another type give the badge 4, so the count is not limited to
  // one type.
  for (const char* id : {"s1", "s2", "s3"}) addMessage(id, MessageEntity::kText);
  addMessage("w1", MessageEntity::kWenda);
  open();
  EXPECT_EQ(badge(), "4");

  for (const char* id : {"s1", "s2", "s3"}) MessageProxy::markRead(id);
  EXPECT_EQ(badge(), "4") << "read only when the list reloads";
  // The hand-back makes the list reload, and with three of four messages read the badge drops to
  // 1.
  EXPECT_TRUE(centre->handleData({{"state_change", true}}, "SystemNotificationController"));
  EXPECT_EQ(badge(), "1");

  MessageProxy::markRead("w1");
  centre->refreshAllData();
  // With no unread messages the badge is hidden rather than showing a zero.
  EXPECT_EQ(badge(), std::nullopt);
  for (const char* title : {"学习信息", "设置", "礼品中心", "意见反馈"}) EXPECT_TRUE(row(title)->badgeCount()->isHidden()) << title;
  FakeHost::settle();
}

TEST_F(PersonalCenterControllerTest, AHandBackRefreshesNowOrAtTheNextAppearance) {
  open();
  ASSERT_EQ(nickName(), "小明");

  storeUser("u1", "小红");
  // This key only marks the centre for refreshing. The old name stays until the centre disappears
  // and appears again, unlike state_change below, which refreshes during the call.
  EXPECT_TRUE(centre->handleData({{"wipeData", true}}, "SettingsController"));
  EXPECT_EQ(nickName(), "小明");
  coverAndReturn();
  EXPECT_EQ(nickName(), "小红");

  storeUser("u1", "小刚");
  // Data with an unknown key is still reported as handled but refreshes nothing, while null data
  // is refused.
  EXPECT_TRUE(centre->handleData({{"other", 1}}, "X"));
  EXPECT_FALSE(centre->handleData(json(), "X"));
  EXPECT_EQ(nickName(), "小红");
  EXPECT_TRUE(centre->handleData({{"state_change", true}}, "ProfileController"));
  EXPECT_EQ(nickName(), "小刚");
}

TEST_F(PersonalCenterControllerTest, TheHeaderShowsTheRecordAndTheCodeOnlyWhenThereIsOne) {
  open();
  EXPECT_EQ(centre->headerCell()->identity()->text(), "ID:u1");
  // One header, five titled rows and one spacer make seven. The count stays the same when the user
  // record is gone, as the end of this test checks.
  ASSERT_EQ(centre->datas().size(), 7u);
  EXPECT_EQ(centre->datas()[0]["title"], "个人信息");
  EXPECT_EQ(centre->datas()[6]["style"], PersonalCenterController::kSpacerStyle);

  // A record without an id keeps its nickname and leaves the code line empty.
  storeUser(std::nullopt, "无号");
  centre->handleData({{"state_change", true}}, "ProfileController");
  EXPECT_EQ(nickName(), "无号");
  EXPECT_EQ(centre->headerCell()->identity()->text().value_or(""), "");

  // With no record at all the nickname has to become empty instead of keeping the last one shown.
  ZelvoDB::defaultDatabase().deleteUserInfo();
  centre->handleData({{"state_change", true}}, "ProfileController");
  EXPECT_EQ(nickName(), "");
  EXPECT_EQ(centre->datas().size(), 7u);
}

TEST_F(PersonalCenterControllerTest, OnlyALoginAnnouncedAsDoneRefreshes) {
  open();
  storeUser("u2", "新号");
  // The new user is already stored, so only the refresh is missing. This announcement must not
  // cause it, and the next one, with the two flags swapped, must.
  UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, false, true);
  EXPECT_EQ(nickName(), "小明");
  UserDataProxy::defaultProxy().announceChange(UserDataKeyLogin, true, false);
  EXPECT_EQ(nickName(), "新号");
  updateUI();  // the reloaded rows, as the next frame shows them
  EXPECT_EQ(centre->headerCell()->identity()->text(), "ID:u2");
}

TEST_F(PersonalCenterControllerTest, TheBackdropStretchesWhenPulledAndMovesUpWithTheList) {
  open();
  struct Case {
    double offset;
    CGRect frame;
  };
  // Pulling down by 50 grows the height from 200 to 250 with the top fixed at 0. Scrolling up by
  // 50 moves the top to -50 and keeps the height. The zero case comes last, so the resting frame
  // is the starting point of the check after the loop.
  for (const Case& c : {Case{-50, CGRect::make(0, 0, 375, 250)}, Case{50, CGRect::make(0, -50, 375, 200)},
                        Case{0, CGRect::make(0, 0, 375, 200)}}) {
    centre->tableView()->setContentOffset({0, c.offset});
    EXPECT_EQ(centre->headerBackgroundImage()->frame(), c.frame) << c.offset;
  }
  // Not followed while the centre is out of sight.
  navigation->pushViewController(std::make_shared<platform::UIViewController>(), false);
  settle();
  // The list scrolls by 30, yet the backdrop has to keep its frame from the zero offset.
  centre->tableView()->setContentOffset({0, 30});
  EXPECT_EQ(centre->headerBackgroundImage()->frame(), CGRect::make(0, 0, 375, 200));
}

TEST_F(PersonalCenterControllerTest, TheSwitchFlipsTheModeInForceAndItsIcon) {
  struct Case {
    std::int64_t stored;
    int hour;
    std::int64_t after;
    const char* icon;
  };
  // Auto is resolved by the hour before flipping: at 21 night is in force, so a tap stores day,
  // and at 10 the tap stores night. An explicitly stored mode is flipped whatever the hour.
  const Case cases[] = {
      {ThemeModeAuto, 21, ThemeModeDay, "icon_theme_day"},
      {ThemeModeAuto, 10, ThemeModeNight, "icon_theme_night"},
      {ThemeModeNight, 10, ThemeModeDay, "icon_theme_day"},
      {ThemeModeDay, 21, ThemeModeNight, "icon_theme_night"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.hour);
    // The clock is set before the theme and the centre, because the automatic mode depends on the
    // hour.
    standAt(2026, 6, 6, c.hour);
    Theme::defaultThemeManager().changeThemeWithMode(c.stored);
    open();
    tap(*centre->themeButtonContainer());
    settle();
    EXPECT_EQ(ZelvoUserDefaults::getTheme(), c.after);
    EXPECT_EQ(centre->themeButtonImage()->image()->name(), c.icon);
  }
}

TEST_F(PersonalCenterControllerTest, TheAvatarDownloadedReachesHeaderAndBackdropAFailedOneKeepsThePlaceholder) {
  server.on("GET", "/head.png").contentType("image/png").body(png(60, 60, 0xFFFF0000));
  // The failing address comes first, so the pictures held afterwards are the placeholders that the
  // successful download is compared with.
  storeUser("u1", "小明", server.url("/missing.png"));
  open();
  FakeHost::settle();
  settle();
  const auto placeholderAvatar = centre->headerCell()->avatar()->image();
  const auto placeholderBackdrop = centre->headerBackgroundImage()->image();
  ASSERT_TRUE(placeholderAvatar);
  // A failed download must leave no cached avatar behind.
  EXPECT_FALSE(centre->cachedAvatarImage());
  EXPECT_EQ(placeholderAvatar->size(), (platform::CGSize{94, 94}));

  storeUser("u1", "小明", server.url("/head.png"));
  centre->handleData({{"state_change", true}}, "ProfileController");
  FakeHost::settle();
  settle();
  // The successful download has to replace both the header avatar and the backdrop, and it clears
  // the request for another avatar refresh.
  ASSERT_TRUE(centre->cachedAvatarImage());
  EXPECT_NE(centre->headerCell()->avatar()->image(), placeholderAvatar);
  EXPECT_NE(centre->headerBackgroundImage()->image(), placeholderBackdrop);
  EXPECT_FALSE(centre->shouldRefreshAvatar());
  // With an avatar address an appearance alone does not refresh.
  storeUser("u1", "改名");
  coverAndReturn();
  EXPECT_EQ(nickName(), "小明");
}

TEST_F(PersonalCenterControllerTest, RowsOpenTheirScreens) {
  testkit::ScreenStandIns standIns;
  // The profile screen is opened by class name, so the replacement is registered before the tap
  // that asks for it.
  standIns.replace("ProfileController", [] { return std::make_shared<NamedStandIn>(); });
  open();

  tapRow("学习信息");
  ASSERT_TRUE(std::dynamic_pointer_cast<StudyInfoController>(pushed()));
  EXPECT_EQ(pushed()->title(), "学习信息");
  EXPECT_EQ(std::dynamic_pointer_cast<BaseThemableController>(pushed())->CCTPDelegate(), centre);
  // Returning to the root after each pushed screen makes pushed() report only what the next tap
  // opens.
  navigation->popToRootViewControllerAnimated(false);
  settle();

  tap(*centre->headerCell(), platform::CGPoint{30, 30});
  settle();
  ASSERT_TRUE(pushed());
  EXPECT_EQ(pushed()->title(), "个人信息");
  navigation->popToRootViewControllerAnimated(false);
  settle();

  tapRow("礼品中心");
  auto page = std::dynamic_pointer_cast<WebViewController>(pushed());
  ASSERT_TRUE(page);
  EXPECT_EQ(page->type(), WebViewController::kPageType);
  EXPECT_EQ(page->url(), server.url("/campaign/prize/show"));
  EXPECT_FALSE(page->shouldEnableShareButton());
  EXPECT_TRUE(page->shouldInterceptBackButton());
  EXPECT_EQ(page->titleString(), "礼品中心");
  navigation->popToRootViewControllerAnimated(false);
  settle();

  tapRow("设置");
  ASSERT_TRUE(std::dynamic_pointer_cast<SettingsController>(pushed()));
  EXPECT_EQ(pushed()->title(), "设置");
  navigation->popToRootViewControllerAnimated(false);
  settle();

  tapRow("意见反馈");
  // Feedback is presented over the navigation controller instead of pushed, so the centre stays on
  // top of the stack.
  EXPECT_FALSE(pushed());
  EXPECT_TRUE(std::dynamic_pointer_cast<platform::FeedbackViewController>(navigation->presentedViewController()));
  EXPECT_EQ(platform::UIApplication::sharedApplication().statusBarStyle(), platform::UIStatusBarStyle::Default);
}

TEST_F(PersonalCenterControllerTest, SeparatorsPartTheIconRowsOnly) {
  open();
  const double width = centre->tableView()->bounds().width();
  // Insets are top, left, bottom, right. A left inset as wide as the table pushes the line out of
  // sight for the header and the spacer. Four icon rows get lines inset by 12 on both sides, and
  // the fifth has a line from edge to edge.
  const platform::UIEdgeInsets expected[] = {
      {0, width, 0, 0}, {0, 12, 0, 12}, {0, 12, 0, 12}, {0, 12, 0, 12}, {0, 12, 0, 12}, {}, {0, width, 0, 0},
  };
  for (std::int64_t i = 0; i < 7; ++i) {
    auto cell = centre->tableView()->cellForRowAtIndexPath({0, i});
    ASSERT_TRUE(cell) << i;
    EXPECT_EQ(cell->separatorInset(), expected[i]) << i;
  }
}

TEST_F(PersonalCenterControllerTest, TheCoachMarkReadsByStageShowsOnceAndWaitsForTheRow) {
  struct Case {
    std::int32_t stage;
    const char* text;
  };
  for (const Case& c : {Case{0, "设置学习阶段、考试年份和省份"}, Case{1, "设置教材、考试时间和省份、文理"}}) {
    SCOPED_TRACE(c.stage);
    setStage(c.stage);
    // The fixture stores false here to keep the coach mark away, so each case has to turn the
    // first visit on again before opening.
    ZelvoUserDefaults::insertBool(true, PersonalCenterController::kFirstVisitKey);
    open();
    ASSERT_TRUE(centre->hintView());
    auto shot = screenshot(std::to_string(c.stage));
    EXPECT_TRUE(shot.text(c.text));
    EXPECT_TRUE(shot.text("切换夜间模式"));
    // The fallback is true, so a false result proves that the flag was actually stored.
    EXPECT_FALSE(ZelvoUserDefaults::getBool(PersonalCenterController::kFirstVisitKey, true));
    // Tapping the content closes this coach mark before the next case opens a new centre.
    tap(*centre->hintView()->contentView());
    settle();
  }
  // Seen once: the next centre shows none.
  open();
  EXPECT_FALSE(centre->hintView());
}

TEST_F(PersonalCenterControllerTest, WithoutItsRowTheCoachMarkWaitsForTheNextAppearance) {
  ZelvoUserDefaults::insertBool(true, PersonalCenterController::kFirstVisitKey);
  // The centre is built by hand because open() would show it before the table could be shrunk.
  centre = std::make_shared<PersonalCenterController>();
  centre->view();
  // Without this, resizing the parent view could stretch the one-point table and bring the row
  // into view.
  centre->tableView()->setAutoresizingMask(platform::UIViewAutoresizingNone);
  centre->tableView()->setFrame(CGRect::make(0, 0, 375, 1));
  navigation = showInNavigation(centre);
  settle();
  EXPECT_FALSE(centre->hintView());
  // The fallback is false, so true shows that the first visit is still stored as pending.
  EXPECT_TRUE(ZelvoUserDefaults::getBool(PersonalCenterController::kFirstVisitKey, false));

  // At full height the row exists, and the next appearance shows the mark and uses up the first
  // visit.
  centre->tableView()->setFrame(CGRect::make(0, 0, 375, 667));
  coverAndReturn();
  EXPECT_TRUE(centre->hintView());
  EXPECT_FALSE(ZelvoUserDefaults::getBool(PersonalCenterController::kFirstVisitKey, true));
}

// The lookup by name fails if the class is not registered under exactly this string.
TEST_F(PersonalCenterControllerTest, TheTabRootMakesItByName) {
  EXPECT_TRUE(std::dynamic_pointer_cast<PersonalCenterController>(ScreenClasses::make("PersonalCenterController")));
}

}  // namespace
}  // namespace zelvo
