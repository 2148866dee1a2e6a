/*
 * Takes pictures of the notification page and checks the strip's titles and dot, the first Q&A row
 * and the night colours. Messages are stored and, where needed, the avatar is served before the
 * page opens; the picture waits until the avatar has loaded. Positions are screen points, with the
 * bar ending at 64 and the 50-point strip below it.
 */
#include <gtest/gtest.h>

#include "platform/foundation/clock.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "src/frame/theme/theme.h"
#include "tests/community/screens/notification_page_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;

constexpr std::uint32_t kAvatarColor = 0xFF3366CC;

// Accepts a range of strong greens instead of one exact value, which allows for smoothed edges.
bool isDotGreen(const platform::RGBA8& pixel) { return pixel.g > 0xA0 && pixel.r < 0x40 && pixel.b < 0x60; }

// Whether the strip's green dot is drawn just right of a title, on the strip's middle line.
bool dotBeside(const testkit::ScreenCapture& shot, const platform::DrawnText& title, double stripMidY) {
  // Scans the 20 points right of the title in half-point steps, so the dot's exact gap and size
  // don't matter.
  for (double x = title.frame.maxX(); x < title.frame.maxX() + 20; x += 0.5) {
    if (isDotGreen(shot.pixelAt({x, stripMidY}))) return true;
  }
  return false;
}

class NotificationLookTest : public testkit::NotificationPageTest {};

TEST_F(NotificationLookTest, TheStripNamesTheTabsWithADotOverTheQAMessages) {
  server.on("GET", "/avatar.png").contentType("image/png").body(testkit::solidPng(48, 48, kAvatarColor));
  // The message is dated 600 seconds back, in milliseconds, so the row must read 10 minutes ago.
  const double now = platform::clock().wallNowSeconds();
  store("m1", 1,
        {{"kind", "comment"}, {"username", "数学小组"}, {"avatar_url", server.url("/avatar.png")},
         {"timestamp", static_cast<std::int64_t>((now - 600) * 1000)}, {"content", "集合题的图示法讲得很清楚！"},
         {"problem_id", "p1001"}});
  // Stored with true, this message leaves the system title without a dot, as checked below.
  storeText("s1", 2, true);
  openPage(0);
  // The avatar arrives over HTTP, so the loop runs until the image is set; an earlier picture
  // could lack it.
  ASSERT_TRUE(loop().runUntil([&] { return cellAt(0)->avatarImage()->image() != nullptr; }));
  settle();
  auto shot = screenshot();

  const double width = page->view()->frame().width();
  auto qa = shot.text("问答通知");
  auto system = shot.text("系统通知");
  ASSERT_TRUE(qa);
  ASSERT_TRUE(system);
  // Both titles in the strip under the bar, each centred on its half.
  for (const auto& title : {*qa, *system}) {
    EXPECT_GT(title.frame.minY(), 64);
    EXPECT_LT(title.frame.maxY(), 64 + 50);
  }
  // Each title has half the strip, so the centres lie at one and three quarters of the width.
  EXPECT_NEAR(qa->frame.midX(), width / 4, 2);
  EXPECT_NEAR(system->frame.midX(), width * 3 / 4, 2);
  // The dot beside the Q&A title only.
  EXPECT_TRUE(dotBeside(shot, *qa, 64 + 25));
  EXPECT_FALSE(dotBeside(shot, *system, 64 + 25));

  // The row under the strip: avatar, name, time and the phrase before the comment.
  const CGRect avatar = testkit::frameOnScreen(*cellAt(0)->avatarImage());
  // The avatar starts 12 points below the strip.
  EXPECT_NEAR(avatar.minY(), 64 + 50 + 12, 0.5);
  // 0xCC is the blue part of kAvatarColor, which shows that the served image was drawn.
  EXPECT_EQ(shot.pixelAt({avatar.midX(), avatar.midY()}).b, 0xCC);
  auto name = shot.text("数学小组");
  ASSERT_TRUE(name);
  EXPECT_GT(name->frame.minX(), avatar.maxX());
  ASSERT_TRUE(shot.text("10分钟前"));
  EXPECT_GT(shot.text("10分钟前")->frame.minX(), width / 2);
  auto text = shot.text("「评论了你」 集合题的图示法讲得很清楚！");
  ASSERT_TRUE(text);
  EXPECT_GT(text->frame.minY(), avatar.maxY());
  EXPECT_FALSE(shot.text("标题s1")) << "the system list is off screen";
}

TEST_F(NotificationLookTest, AtNight) {
  Theme::defaultThemeManager().changeThemeWithMode(ThemeModeNight);
  storeText("s1", 2, true);
  // Opens on the system tab, so the dark colour is checked on that list.
  openPage(1);
  settle();
  auto shot = screenshot();
  EXPECT_TRUE(shot.text("问答通知"));
  EXPECT_TRUE(shot.text("系统通知"));
  EXPECT_LT(shot.pixelAt({187, 600}).r, 0x60);
}

}  // namespace
}  // namespace zelvo
