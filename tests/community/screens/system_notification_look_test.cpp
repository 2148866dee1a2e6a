/*
 * Takes one screenshot of the system list with a read and an unread row and checks the drawn
 * titles, row positions and unread dot. Both messages are stored before open(), the read one with
 * the earlier timestamp, so the unread row is row 1.
 */
#include <gtest/gtest.h>

#include "tests/community/screens/system_notification_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

class SystemNotificationLookTest : public testkit::SystemNotificationTest {};

TEST_F(SystemNotificationLookTest, RowsShowTheirTitlesUnderTheBarWithADotWhileUnread) {
  store("s1", MessageEntity::kText, 10, {{"title", "欢迎来到泽沃"}, {"content", "<p>你好</p>"}}, true);
  store("s2", MessageEntity::kLink, 20, {{"title", "高考数学复习计划已更新"}, {"link", "http://example.com/plan"}});
  open();
  auto shot = screenshot();

  ASSERT_TRUE(shot.text("系统通知"));
  EXPECT_LT(shot.text("系统通知")->frame.maxY(), 64);
  // Starts at the bottom of the bar and moves down with each title, so the titles must lie below
  // the bar and below one another.
  double lastY = 64;
  for (std::int64_t row = 0; row < 2; ++row) {
    const CGRect cell = testkit::frameOnScreen(*cellAt(row));
    // Rows are 44 high and start at 64, giving tops of 64 and 108.
    EXPECT_NEAR(cell.minY(), 64 + 44 * row, 0.5) << row;
    const char* title = row == 0 ? "欢迎来到泽沃" : "高考数学复习计划已更新";
    auto drawn = shot.text(title);
    ASSERT_TRUE(drawn) << title;
    EXPECT_GT(drawn->frame.minY(), lastY);
    EXPECT_NEAR(drawn->frame.midY(), cell.midY(), 2) << title;
    lastY = drawn->frame.maxY();
  }
  // The only dot is the unread row's, before its title.
  auto dot = shot.image("system_notification_unread");
  ASSERT_TRUE(dot);
  const CGRect unread = testkit::frameOnScreen(*cellAt(1));
  EXPECT_NEAR(dot->frame.midY(), unread.midY(), 1);
  EXPECT_LT(dot->frame.maxX(), shot.text("高考数学复习计划已更新")->frame.minX());
  EXPECT_LT(dot->frame.minX(), 20);
  std::size_t dots = 0;
  // Counts by image name, skipping entries without an image; the lookup above would not notice a
  // second dot.
  for (const auto& image : shot.images()) dots += image.image && image.image->name() == "system_notification_unread" ? 1 : 0;
  EXPECT_EQ(dots, 1u);
}

}  // namespace
}  // namespace zelvo
