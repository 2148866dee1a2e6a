#include "src/frame/about_view_controller.h"

#include <gtest/gtest.h>

#include "src/core/model/color_tool.h"
#include "tests/support/screens/app_screen_test.h"

namespace zelvo {
namespace {

using platform::CGRect;

class AboutTest : public testkit::AppScreenTest {
 protected:
  void open() {
    about = std::make_shared<AboutViewController>();
    showInNavigation(about);
    settle();
  }
  std::shared_ptr<AboutViewController> about;
};

TEST_F(AboutTest, TheVersionAsTheAppGivesIt) {
  open();
  EXPECT_EQ(about->versionLabel()->text(), "泽沃 3.6.0");
  EXPECT_EQ(about->getTitleForNavigationBar(), "关于");
  auto& logo = about->logoImage()->layer();
  EXPECT_EQ(logo.cornerRadius(), 10);
  EXPECT_EQ(logo.borderWidth(), 1);
  // A corner radius alone does not cut off an image; clipping makes the picture follow the rounded
  // corners.
  EXPECT_TRUE(about->logoImage()->clipsToBounds());
}

TEST_F(AboutTest, TheNoticeEndsWithTheYearItIsNow) {
  struct Case {
    int year, month, day;
    const char* notice;
  };
  for (const Case& c : {Case{2026, 12, 31, "Copyright © 2014-2026 泽沃. All Rights Reserved."},
                        Case{2027, 1, 1, "Copyright © 2014-2027 泽沃. All Rights Reserved."}}) {
    // The two cases stand at 23:59 on the last day of 2026 and at 0:00 on the next day, one minute
    // apart. The clock is set before the page opens.
    standAt(c.year, c.month, c.day, c.month == 12 ? 23 : 0, c.month == 12 ? 59 : 0);
    open();
    EXPECT_EQ(about->copyrightLabel()->text(), c.notice);
  }
}

TEST_F(AboutTest, OnlyTheAccountTakesTheBrandColour) {
  open();
  const auto& weibo = about->weiboLabel()->attributedText();
  ASSERT_TRUE(weibo);
  EXPECT_EQ(weibo->string(), "新浪微博:@泽沃学习");
  ASSERT_EQ(weibo->runs().size(), 2u);
  EXPECT_EQ(weibo->substring(weibo->runs()[0]), "新浪微博:");
  // The first run has no colour of its own, so it takes that of the label.
  EXPECT_FALSE(weibo->runs()[0].attributes.foregroundColor);
  EXPECT_EQ(weibo->substring(weibo->runs()[1]), "@泽沃学习");
  ASSERT_TRUE(weibo->runs()[1].attributes.foregroundColor);
  EXPECT_EQ(ColorTool::colorToInt(*weibo->runs()[1].attributes.foregroundColor), AboutViewController::kAccountColor);
}

TEST_F(AboutTest, Look) {
  open();
  auto shot = screenshot();
  auto logo = shot.image("app_icon_about");
  auto version = shot.text("泽沃 3.6.0");
  // No date is set in this test, so it needs a clock that already stands in 2026.
  auto notice = shot.text("Copyright © 2014-2026 泽沃. All Rights Reserved.");
  ASSERT_TRUE(logo && version && notice);
  // 187.5 is the middle of a page 375 points wide.
  EXPECT_NEAR(logo->frame.midX(), 187.5, 1);
  EXPECT_GT(version->frame.minY(), logo->frame.maxY());
  EXPECT_NEAR(version->frame.midX(), 187.5, 2);
  EXPECT_GT(notice->frame.minY(), 667 - 80);
  EXPECT_LT(notice->frame.maxY(), 667);
  // The grid lies behind the page: blue lines across a white ground.
  bool line = false, ground = false;
  // Takes 80 samples half a point apart along one row, enough to meet both a line and the gap
  // beside it.
  for (double x = 1; x < 41; x += 0.5) {
    // Full red together with full blue counts as ground; any other pixel counts as line.
    const auto pixel = shot.pixelAt({x, 400});
    (pixel.r == 255 && pixel.b == 255 ? ground : line) = true;
  }
  EXPECT_TRUE(line && ground);
}

}  // namespace
}  // namespace zelvo
