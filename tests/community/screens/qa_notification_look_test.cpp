/*
 * Renders the question-and-answer notification list with two stored messages and checks in screen
 * points, pixels and drawn text where the parts of a row end up. The messages are stored before
 * open(), the avatar is served by the fake server, and the single screenshot is taken after that
 * image has arrived, so the later checks read one finished picture.
 */
#include <gtest/gtest.h>

#include "platform/foundation/clock.h"
#include "platform/graphics/bitmap.h"
#include "platform/graphics/image_codec.h"
#include "tests/community/screens/qa_notification_fixture.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CGRect;

constexpr std::uint32_t kQANotificationAvatarColor = 0xFF33AA55;

class QANotificationLookTest : public testkit::QANotificationTest {};

TEST_F(QANotificationLookTest, ARowShowsTheAvatarNameTimeAndThePhraseBeforeTheText) {
  server.on("GET", "/avatar.png").contentType("image/png").body(testkit::solidPng(48, 48, kQANotificationAvatarColor));
  // Timestamps are milliseconds counted back from the platform clock, so 180 s reads as 3分钟前 and
  // 7200 s as 2小时前 whatever the clock says.
  const double now = platform::clock().wallNowSeconds();
  store("m1", 1,
        {{"kind", "solution"}, {"username", "学霸小王"}, {"avatar_url", server.url("/avatar.png")},
         {"timestamp", static_cast<std::int64_t>((now - 180) * 1000)}, {"content", "先解出A，再看B"},
         {"problem_id", "p1"}});
  store("m2", 2,
        {{"kind", "favour"}, {"username", "数学小组"}, {"timestamp", static_cast<std::int64_t>((now - 7200) * 1000)},
         {"content", "讲得真清楚"}, {"solution_id", "s1"}});
  open();
  // The avatar is downloaded, so the loop has to run until the image is set; an earlier screenshot
  // would miss its colour.
  ASSERT_TRUE(loop().runUntil([&] { return cellAt(0)->avatarImage()->image() != nullptr; }));
  settle();
  auto shot = screenshot();

  const CGRect first = testkit::frameOnScreen(*cellAt(0));
  const CGRect avatar = testkit::frameOnScreen(*cellAt(0)->avatarImage());
  EXPECT_NEAR(avatar.minX(), 12, 0.5);
  EXPECT_NEAR(avatar.minY(), first.minY() + 12, 0.5);
  EXPECT_EQ(avatar.width(), 24);
  const auto centre = shot.pixelAt({avatar.midX(), avatar.midY()});
  EXPECT_EQ(centre.g, 0xAA) << "the downloaded avatar";
  // One point in from the corner is about 15.6 points from the centre (11 across, 11 down),
  // outside a circle of radius 12.
  EXPECT_NE(shot.pixelAt({avatar.minX() + 1, avatar.minY() + 1}).g, 0xAA) << "a round avatar leaves its corners";

  auto name = shot.text("学霸小王");
  ASSERT_TRUE(name);
  EXPECT_GT(name->frame.minX(), avatar.maxX());
  EXPECT_NEAR(name->frame.midY(), avatar.midY(), 2);
  auto time = shot.text("3分钟前");
  ASSERT_TRUE(time);
  EXPECT_NEAR(time->frame.maxX(), first.maxX() - 12, 2);
  EXPECT_NEAR(time->frame.midY(), avatar.midY(), 2);
  auto text = shot.text("「回答了你」 先解出A，再看B");
  ASSERT_TRUE(text);
  // The text starts at the row's own margin of 12, under the avatar rather than beside it.
  EXPECT_NEAR(text->frame.minX(), 12, 1);
  EXPECT_GT(text->frame.minY(), avatar.maxY());
  EXPECT_LT(text->frame.maxY(), first.maxY());

  const CGRect second = testkit::frameOnScreen(*cellAt(1));
  EXPECT_NEAR(second.minY(), first.maxY(), 1);
  ASSERT_TRUE(shot.text("2小时前"));
  ASSERT_TRUE(shot.text("「称赞了你」 讲得真清楚"));
  EXPECT_GT(shot.text("「称赞了你」 讲得真清楚")->frame.minY(), second.minY());
}

}  // namespace
}  // namespace zelvo
