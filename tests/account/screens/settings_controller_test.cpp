/*
 * Drives the settings table inside a navigation controller and checks its cells, separators, taps
 * and logout. open() builds the opener, the navigation and the page, and the helpers then address
 * cells by row number, so the order of the nine rows is what the tests rest on. Effects are read
 * back from user defaults, the database, the recorded requests and the navigation stack. The
 * confirmed logout passes through an alert and a timed flip, so its test steps the run loop by
 * hand where others simply settle.
 */
#include "src/account/screens/settings_controller.h"

#include <gtest/gtest.h>

#include "platform/foundation/url_opener.h"
#include "src/account/screens/settings_controller_cells.h"
#include "src/core/model/color_tool.h"
#include "src/core/model/system_tool.h"
#include "src/frame/about_view_controller.h"
#include "src/frame/theme/theme.h"
#include "src/frame/zelvo_app_delegate.h"
#include "tests/account/account_fixture.h"
#include "tests/support/fake_social_app.h"
#include "tests/support/screens/opener_screen.h"
#include "tests/support/screens/table_cells.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::NSIndexPath;
using testkit::tap;

// The settings opened from a screen of the tab root's first tab, as the personal centre opens them.
class SettingsTest : public testkit::AccountTest {
 protected:
  // May be called again within one test: it replaces all three members, and the new page reads the
  // stored settings afresh. Cells and switches fetched before that belong to the old page and have
  // to be fetched again. The opener is settled in the window before the settings start from it.
  void open() {
    opener = std::make_shared<testkit::OpenerScreen>();
    navigation = std::make_shared<platform::UINavigationController>(opener);
    appWindow->setRootViewController(navigation);
    settle();
    settings = std::make_shared<SettingsController>();
    settings->setTitle("设置");
    opener->startViewController(settings, false);
    settle();
  }
  template <class Cell = platform::UITableViewCell>
  std::shared_ptr<Cell> cellAt(std::int64_t row) const {
    return testkit::cellAtRow<Cell>(*settings->tableView(), row);
  }
  // Taps at x = 60, in the left part of the row, so that a tap on row 1 misses the switch, which
  // lies in the right half. The ASSERT leaves only this helper when the cell is missing; the
  // calling test goes on.
  void tapRow(std::int64_t row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    tap(*cell, platform::CGPoint{60, cell->bounds().height() / 2});
    settle();
  }
  // Button 0 cancels and button 1 confirms. The alert is checked in full on the way, so both
  // logout tests cover its wording.
  void tapLogout(std::int64_t button) {
    tap(*cellAt<SettingsControllerLogOutCell>(8)->logoutButtonContainer());
    settle();
    auto alert = shownAlert();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "泽沃高中");
    EXPECT_EQ(alert->message(), "一旦退出您在本机上的所有数据将会被清空,请谨慎哟~~");
    EXPECT_EQ(alert->buttonTitleAtIndex(0), "取消");
    EXPECT_EQ(alert->buttonTitleAtIndex(1), "确定");
    tap(*alert->buttonViewAtIndex(button));
    // A fixed step instead of settle(): the alert has time to close, but the flip that follows a
    // confirmed logout is still running when the caller looks.
    loop().advance(0.3);
  }

  std::shared_ptr<testkit::OpenerScreen> opener;
  std::shared_ptr<platform::UINavigationController> navigation;
  std::shared_ptr<SettingsController> settings;
};

TEST_F(SettingsTest, RowsHaveTheirCellsAndHeights) {
  open();
  EXPECT_EQ(settings->titleLabel()->text(), "设置");
  auto& table = *settings->tableView();
  ASSERT_EQ(table.numberOfRowsInSection(0), 9);
  // -1 marks the row whose height is measured from its text, for which only a lower bound is
  // checked. The rows of height 10 at 0, 5 and 7 are the gaps between the groups.
  const double heights[] = {10, 44, -1, 44, 44, 10, 44, 10, 53};
  for (std::int64_t row = 0; row < 9; ++row) {
    const double height = settings->tableViewHeightForRowAtIndexPath(table, {0, row});
    if (heights[row] < 0) {
      EXPECT_GT(height, 25) << "the note's measure";
    } else {
      EXPECT_EQ(height, heights[row]) << row;
    }
  }
  for (std::int64_t row : {3, 4, 6}) {
    auto cell = cellAt<SettingsControllerArrowCell>(row);
    ASSERT_TRUE(cell) << row;
    EXPECT_FALSE(cell->cellArrow()->isHidden());
    EXPECT_TRUE(cell->cellSwitch()->isHidden());
  }
  EXPECT_EQ(cellAt<SettingsControllerArrowCell>(3)->cellTitle()->text(), "评       价");
  EXPECT_EQ(cellAt<SettingsControllerArrowCell>(6)->cellTitle()->text(), "关       于");
}

TEST_F(SettingsTest, ArrowCellStyles) {
  // One cell runs through all the cases in order, so each case also proves that nothing is left
  // over from the one before: going from 2 to 3 has to hide the switch, show the subtitle and turn
  // it blue. The order matters for the last case, which expects exactly the look of style 4.
  struct Case {
    std::int64_t style;
    bool toggle, subtitle, arrow;
    std::uint32_t subtitleColor;
  };
  const Case cases[] = {
      {0, false, false, true, SettingsControllerArrowCell::kGreySubtitle},
      {1, false, true, false, SettingsControllerArrowCell::kGreySubtitle},
      {2, true, false, false, SettingsControllerArrowCell::kGreySubtitle},
      {3, false, true, false, SettingsControllerArrowCell::kBlueSubtitle},
      {4, false, false, false, SettingsControllerArrowCell::kBlueSubtitle},
      // Another value leaves the look of the style before.
      {7, false, false, false, SettingsControllerArrowCell::kBlueSubtitle},
  };
  SettingsControllerArrowCell cell;
  EXPECT_EQ(cell.currentStyle(), 0);
  for (const Case& c : cases) {
    cell.switchStyle(c.style);
    EXPECT_EQ(!cell.cellSwitch()->isHidden(), c.toggle) << c.style;
    EXPECT_EQ(!cell.cellSubTitle()->isHidden(), c.subtitle) << c.style;
    EXPECT_EQ(!cell.cellArrow()->isHidden(), c.arrow) << c.style;
    EXPECT_EQ(ColorTool::colorToInt(cell.cellSubTitle()->textColor()), c.subtitleColor) << c.style;
  }
  // The unknown value 7 was not stored either.
  EXPECT_EQ(cell.currentStyle(), 4);
}

TEST_F(SettingsTest, SeparatorsFollowTheNeighbouringRows) {
  open();
  // An inset as wide as the table leaves no room for the line, which hides the separator of rows 7
  // and 8. Row 3 alone gets the indent of 15, because another arrow row follows it directly at 4.
  const double none = settings->tableView()->bounds().width();
  const double left[] = {0, 0, 0, 15, 0, 0, 0, none, none};
  for (std::int64_t row = 0; row < 9; ++row) {
    auto cell = cellAt(row);
    ASSERT_TRUE(cell) << row;
    EXPECT_EQ(cell->separatorInset(), (platform::UIEdgeInsets{0, left[row], 0, 0})) << row;
    EXPECT_EQ(cell->layoutMargins(), platform::UIEdgeInsets{}) << row;
  }
}

TEST_F(SettingsTest, TheSwitchShowsAndWritesTheAutomaticNightModeAndItsRowsDoNothing) {
  open();
  auto toggle = cellAt<SettingsControllerArrowCell>(1)->cellSwitch();
  EXPECT_TRUE(toggle->isOn()) << "on by default";
  tap(*toggle);
  settle();
  EXPECT_FALSE(ZelvoUserDefaults::shouldAutoSwitchThemeMode());
  tap(*toggle);
  settle();
  EXPECT_TRUE(ZelvoUserDefaults::shouldAutoSwitchThemeMode());

  // The first half went from the switch to the stored value; this half goes the other way. The
  // value is written behind the page's back, so a new page has to be opened to read it.
  ZelvoUserDefaults::setAutoSwitchThemeMode(false);
  open();
  toggle = cellAt<SettingsControllerArrowCell>(1)->cellSwitch();
  EXPECT_FALSE(toggle->isOn());
  // These taps land beside the switch. Neither the page on top nor the stored mode may change.
  for (std::int64_t row : {1, 2}) {
    tapRow(row);
    EXPECT_EQ(navigation->topViewController(), settings) << row;
    EXPECT_FALSE(ZelvoUserDefaults::shouldAutoSwitchThemeMode()) << row;
  }
  EXPECT_FALSE(toggle->isOn());
}

TEST_F(SettingsTest, RatingSharingAndAbout) {
  open();
  tapRow(3);
  // The whole list is compared, so opening the address twice would fail as well.
  EXPECT_EQ(platform::URLOpener::shared().openedURLs(), std::vector<std::string>{SystemTool::getAppStoreAddress()});

  tapRow(6);
  EXPECT_TRUE(std::dynamic_pointer_cast<AboutViewController>(navigation->topViewController()));
}

TEST_F(SettingsTest, TellingClassmatesSharesTheStorePage) {
  // The key and the fake app are in place before the row is tapped, since the panel is to offer
  // WeChat and the share is to end in the fake app.
  testkit::giveServiceKeys({{"weixin_app_id", "wx-test"}});
  auto weChat = testkit::FakeSocialApp::installOn(platform::SocialClient::weChat());
  open();
  tapRow(4);
  ASSERT_TRUE(settings->sharePanel());
  ASSERT_EQ(settings->sharePanel()->items().size(), 3u) << "WeChat, its moments and SMS";
  EXPECT_EQ(*settings->sharePanel()->items()[1].labelText(), "朋友圈");

  tap(*settings->sharePanel()->itemViews().at(1));
  settle();
  ASSERT_EQ(weChat->received.size(), 1u);
  const auto& sent = weChat->received[0];
  // The scene belongs to the moments entry, the one at index 1 that was tapped.
  EXPECT_EQ(sent["scene"], 1);
  EXPECT_EQ(sent["media"], json({{"kind", "webpage"}, {"url", SystemTool::getAppStoreAddress()}}));
  EXPECT_EQ(sent["title"], "分享");
  const auto comment = ZelvoAppDelegate::getAppDelegate()->CONFIG()->getAppShareComment();
  ASSERT_TRUE(comment);
  EXPECT_EQ(sent["description"], *comment);
  EXPECT_TRUE(sent.contains("thumbnail")) << "the bundle's icon";
  EXPECT_EQ(testkit::outboxOf("wechat").size(), 1u);
  // The page still holds the panel after the choice; having no superview shows that it has left
  // the screen.
  EXPECT_FALSE(settings->sharePanel()->superview());
}

TEST_F(SettingsTest, CancellingTheLogoutChangesNothing) {
  testkit::seedAccount("u1");
  FakeHost::settle();
  open();
  tapLogout(0);
  // Whatever is still pending runs out first, so that a late request or a late change of page
  // would show up in the checks below.
  settleAll();
  EXPECT_TRUE(requestsTo("/api/v1/auth").empty());
  EXPECT_EQ(testkit::rowCount("user_info_table"), 1);
  EXPECT_TRUE(ZelvoUserDefaults::isLogin());
  EXPECT_TRUE(opener->handedBack.empty());
  EXPECT_EQ(navigation->topViewController(), settings);
  EXPECT_EQ(appWindow->rootViewController(), navigation);
}

TEST_F(SettingsTest, ConfirmingTheLogoutWipesTellsTheOpenerAndFlipsToTheLoginPage) {
  testkit::seedAccount("u1");
  FakeHost::settle();
  open();
  tapLogout(1);
  // Read before the flip has ended: the wipe, the login flag and the message to the opener do not
  // wait for the login page.
  EXPECT_EQ(testkit::rowCount("user_info_table"), 0);
  EXPECT_FALSE(ZelvoUserDefaults::isLogin());
  EXPECT_FALSE(settings->hidesBottomBarWhenPushed());
  EXPECT_EQ(opener->handedBack, (std::vector<json>{{{"wipeData", true}}}));
  // The alert's fade took 0.2 s of those 0.3; the flip takes 0.65 s.
  loop().advance(0.5);
  // 0.1 s of the flip had already run inside tapLogout, so it now stands at 0.6 s and after the
  // next step at 0.7 s, just before and just after its end at 0.65 s.
  EXPECT_FALSE(showsLoginPage());
  loop().advance(0.1);
  EXPECT_TRUE(showsLoginPage());
  settleAll();
  auto logout = requestsTo("/api/v1/auth");
  ASSERT_EQ(logout.size(), 1u);
  // The request names its verb in a parameter, so the path alone would not tell a logout from a
  // login.
  EXPECT_EQ(paramsOf(logout[0])["_method"], "DELETE");
  // The old navigation has also gone back from the settings to the opener.
  EXPECT_EQ(navigation->topViewController(), opener);
}

class SettingsLook : public SettingsTest {};

TEST_F(SettingsLook, RowsInTheirGroupsAndTheLogoutPill) {
  open();
  auto shot = screenshot();
  const char* titles[] = {"自动关灯", "在20:00-06:00之间自动切换为夜间模式。", "评       价", "告诉同学", "关       于", "退出登录"};
  // rows[i] is the table row in which titles[i] has to be drawn; the gap rows 0, 5 and 7 are left
  // out.
  const std::int64_t rows[] = {1, 2, 3, 4, 6, 8};
  for (std::size_t i = 0; i < std::size(titles); ++i) {
    ASSERT_TRUE(shot.text(titles[i])) << titles[i];
    EXPECT_TRUE(shot.textInside(titles[i], testkit::frameOnScreen(*cellAt(rows[i])))) << titles[i];
  }
  const auto toggle = testkit::frameOnScreen(*cellAt<SettingsControllerArrowCell>(1)->cellSwitch());
  EXPECT_GT(toggle.minX(), 375 / 2);
  EXPECT_EQ(shot.textInside("退出登录", testkit::frameOnScreen(*cellAt<SettingsControllerLogOutCell>(8)->logoutButton())), true);
  const auto pill = testkit::frameOnScreen(*cellAt<SettingsControllerLogOutCell>(8)->logoutButton());
  // One pill height in from the left edge and a quarter of the height above the middle. With a
  // pill 40 high that is 40 points in and 10 up, past the rounded end and off the middle line of
  // the title.
  const auto red = shot.pixelAt({pill.minX() + pill.height(), pill.midY() - pill.height() / 4});
  EXPECT_EQ(red.r, 0xFF);
  EXPECT_EQ(red.g, 0x73);
}

TEST_F(SettingsLook, AtNight) {
  // The log-out button is white on its red.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  open();
  auto shot = screenshot();
  for (const char* title : {"自动关灯", "告诉同学", "退出登录"}) EXPECT_TRUE(shot.text(title)) << title;
  // The horizontal middle of a 375-point screen, low on the page; a red part under 0x60 means that
  // the surface there is dark.
  EXPECT_LT(shot.pixelAt({187, 640}).r, 0x60);
}

}  // namespace
}  // namespace zelvo
