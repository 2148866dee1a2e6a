/*
 * Checks where the personal centre's header, rows, badge and theme switch are drawn, and that its
 * main texts survive at night. Data and theme are prepared before open() builds the screen, and
 * the screenshot comes last. Fixed areas assume a screen 375 points wide.
 */
#include <gtest/gtest.h>

#include "src/frame/theme/theme.h"
#include "tests/account/screens/personal_center_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

// Cutting an inner rectangle to the outer one leaves it unchanged only when it lies fully within;
// shared edges still count.
bool inside(const CGRect& inner, const CGRect& outer) { return outer.intersection(inner) == inner; }

class PersonalCenterLookTest : public testing::PersonalCenterTest {};

TEST_F(PersonalCenterLookTest, HeaderRowsBadgeAndSwitch) {
  for (const char* id : {"s1", "s2", "s3"}) addMessage(id, MessageEntity::kText);
  addMessage("w1", MessageEntity::kWenda);
  open();
  auto shot = screenshot();

  // The round avatar centred over the nickname and the code, all on the backdrop.
  const CGRect header = CGRect::make(0, 0, 375, 200);
  const CGRect avatar = testing::frameOnScreen(*centre->headerCell()->avatar());
  EXPECT_TRUE(inside(avatar, header));
  // Half of 375 is 187.5, with one point of tolerance for rounding.
  EXPECT_NEAR(avatar.midX(), 187.5, 1);
  auto name = shot.text("小明"), code = shot.text("ID:u1");
  ASSERT_TRUE(name && code);
  EXPECT_TRUE(shot.textInside("小明", header));
  EXPECT_TRUE(shot.textInside("ID:u1", header));
  EXPECT_GT(name->frame.minY(), avatar.maxY());
  EXPECT_GT(code->frame.minY(), name->frame.maxY());
  // Outside the disc the avatar picture is clear, so the backdrop shows there.
  EXPECT_NE(shot.pixelAt({avatar.midX(), avatar.midY()}).r, shot.pixelAt({avatar.minX() + 1, avatar.minY() + 1}).r);

  // Starts at 199, just inside the header's lower edge. Each title must begin below the previous
  // one, which checks the row order as well as the presence of the titles.
  double lastY = header.maxY() - 1;
  for (const char* title : {"学习信息", "系统通知", "设置", "礼品中心", "意见反馈"}) {
    auto drawn = shot.text(title);
    ASSERT_TRUE(drawn) << title;
    EXPECT_GT(drawn->frame.minY(), lastY) << title;
    lastY = drawn->frame.minY();
  }
  EXPECT_TRUE(shot.image("icon_personal_notification"));
  const CGRect notification = testing::frameOnScreen(*row("系统通知"));
  // Three text messages and one of another type add up to 4, drawn in the right half of the row.
  EXPECT_TRUE(shot.textInside("4", CGRect::make(notification.midX(), notification.minY(), notification.width() / 2,
                                                notification.height())));

  auto icon = shot.image("icon_theme_day");
  ASSERT_TRUE(icon);
  // The area is the 60-point square ending at the right edge, since 315 plus 60 is 375.
  EXPECT_TRUE(inside(icon->frame, CGRect::make(315, 20, 60, 60)));
}

TEST_F(PersonalCenterLookTest, AtNight) {
  // The mode is set before opening, so this covers a screen built at night rather than one
  // switched while showing.
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  open();
  auto shot = screenshot();
  for (const char* title : {"小明", "学习信息", "系统通知", "设置"}) EXPECT_TRUE(shot.text(title)) << title;
  EXPECT_TRUE(shot.image("icon_theme_night"));
}

}  // namespace
}  // namespace zelvo
