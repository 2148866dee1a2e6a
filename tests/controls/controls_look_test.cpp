/*
 * Renders small controls at the size of a phone screen and checks a screenshot by the frames of
 * texts and images and by sampled pixels. The fixture's root view starts at (0, 0), so the frames
 * of views added to it are screen coordinates as they stand. Each test adds its controls, advances
 * the loop by half a second and only then takes its first shot, since the shot shows the state of
 * that moment.
 */
#include <gtest/gtest.h>

#include "platform/ui/image_view.h"
#include "src/controls/animated_title_view.h"
#include "src/controls/cycle_scroll_view.h"
#include "src/controls/input_bar_view.h"
#include "src/controls/round_button_bar.h"
#include "src/controls/scroll_title_page_control.h"
#include "src/controls/se_filter_control.h"
#include "src/controls/title_page_control.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/screenshot_test.h"
#include "tests/support/ui/ui_driver.h"

namespace zelvo {
namespace {

using platform::CGRect;
using platform::UIColor;
using platform::UIView;

// The small controls on a white screen with a blue bar, as the screens that use them show them.
class ControlsLookTest : public testkit::ScreenshotTest {
 protected:
  ControlsLookTest() {
    root->setBackgroundColor(UIColor::whiteColor());
    bar->setBackgroundColor(ColorTool::colorFromHex(0x99FE));
    root->addSubview(bar);
    show(root);
  }
  std::shared_ptr<UIView> root = std::make_shared<UIView>(CGRect::make(0, 0, 375, 667));
  std::shared_ptr<UIView> bar = std::make_shared<UIView>(CGRect::make(0, 0, 375, 64));
};

TEST_F(ControlsLookTest, TheTargetSliderOnThirtyOverThePlanBar) {
  // The numbers are the brand blue; the button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFF0099FE), ColorTool::colorFromHex(0xFFFFFFFF)});
  // As the plan screen makes it.
  auto slider = std::make_shared<SEFilterControl>(CGRect::make(0, 71, 375, 80),
                                                  std::vector<std::string>{"10", "20", "30", "50", "∞"});
  slider->setTitlesColor(ColorTool::colorFromHex(0x99FE));
  slider->setHandlerColor(ColorTool::colorFromHex(0x99FE));
  // Index 2 is the middle one of five titles, so the knob must stand at half the width, 375 / 2 =
  // 187.5.
  slider->setSelectedIndex(2);
  auto plan = std::make_shared<RoundButtonBar>(std::vector<std::string>{"确定计划"}, CGRect::make(0, 560, 375, 60));
  root->addSubview(slider);
  root->addSubview(plan);
  loop().advance(0.5);
  auto shot = screenshot();
  const auto knob = testkit::frameOnScreen(*slider->handler());
  EXPECT_NEAR(knob.midX(), 187.5, 1);
  auto thirty = shot.text("30");
  // A text that is not found gives an empty result, so this stops the test before the frame is
  // read.
  ASSERT_TRUE(thirty);
  EXPECT_NEAR(thirty->frame.midX(), knob.midX(), 2);
  EXPECT_GT(thirty->frame.minY(), knob.maxY() - 5);
  // The first and last titles under the ends of the track; the filled track reaches the knob.
  ASSERT_TRUE(shot.text("10") && shot.text("∞"));
  // With the ends at 25 and 350 the five titles are (350 - 25) / 4 = 81.25 apart, and the third
  // falls on 25 + 2 * 81.25 = 187.5, right under the knob.
  EXPECT_NEAR(shot.text("10")->frame.midX(), 25, 3);
  EXPECT_NEAR(shot.text("∞")->frame.midX(), 350, 3);
  // x 120 lies between the start of the track at about 25 and the knob at 187.5, so this pixel
  // belongs to the filled part.
  auto filled = shot.pixelAt({120, knob.midY()});
  EXPECT_TRUE(filled.b > 200 && filled.r < 30) << int(filled.r) << "," << int(filled.g) << "," << int(filled.b);
  EXPECT_TRUE(shot.textInside("确定计划", CGRect::make(0, 560, 375, 60)));
}

TEST_F(ControlsLookTest, ATabStripWithADot) {
  // The current title takes the brand tint.
  keepFixedColours({ColorTool::colorFromHex(0xFF0099FE)});
  auto strip = std::make_shared<TitlePageControl>(std::vector<std::string>{"全部", "未读", "已读"},
                                                  CGRect::make(0, 64, 375, 44));
  strip->setSeparatorColor(ColorTool::colorFromHex(0xFFE4E4E4));
  // One bit for each title, the lowest for the first: 0b10 marks the second title alone.
  strip->setIndicatorFlags(0b10);
  root->addSubview(strip);
  loop().advance(0.5);
  auto shot = screenshot();
  // Three titles share the width evenly, 375 / 3 = 125 for each.
  EXPECT_TRUE(shot.textInside("全部", CGRect::make(0, 64, 125, 44)));
  EXPECT_TRUE(shot.textInside("未读", CGRect::make(125, 64, 125, 44)));
  EXPECT_TRUE(shot.textInside("已读", CGRect::make(250, 64, 125, 44)));
  // The green dot beside the second title, and the bar under the first.
  auto unread = *shot.text("未读");
  bool green = false;
  // Looks for one green pixel from the title's right edge to the end of its cell at 250, and from
  // the top of the strip to just below the title's middle, so the dot may move a little within
  // that area.
  for (double x = unread.frame.maxX(); x < 250 && !green; x += 1) {
    for (double y = 64; y < unread.frame.midY() + 2 && !green; y += 1) {
      auto p = shot.pixelAt({x, y});
      green = p.g > 150 && p.r < 80 && p.b < 100;
    }
  }
  EXPECT_TRUE(green);
  // The strip spans y 64 to 108, so 107 is in its last point, and x 62 is about the middle of the
  // first cell.
  auto under = shot.pixelAt({62, 64 + 43});
  EXPECT_TRUE(under.b > 200 && under.r < 50);
}

TEST_F(ControlsLookTest, TheStudyTitleAndArrowOverTheChapterStrip) {
  // The strip's titles are white on the brand colour.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  // The title goes into the blue bar, which also starts at (0, 0), so this frame can be compared
  // with the screenshot directly.
  auto title = std::make_shared<AnimatedTitleView>(CGRect::make(87.5, 20, 200, 44));
  title->setTitle("数学", "人教版");
  title->setTintColor(UIColor::whiteColor());
  title->setArrow(true);
  title->setArrowDirection(1);
  bar->addSubview(title);
  auto chapters = std::make_shared<ScrollTitlePageControl>(
      std::vector<std::string>{"第一章", "第二章", "第三章", "第四章"}, CGRect::make(0, 64, 375, 40));
  chapters->setBackgroundColor(ColorTool::colorFromHex(0x99FE));
  root->addSubview(chapters);
  loop().advance(0.5);
  auto shot = screenshot();
  EXPECT_TRUE(shot.textInside("数学", CGRect::make(87.5, 20, 200, 44)));
  ASSERT_NE(title->arrowView(), nullptr);
  const auto arrow = testkit::frameOnScreen(*title->arrowView());
  // The arrow must follow the text and not the 200 wide title view; one point of overlap is
  // allowed.
  EXPECT_GT(arrow.minX(), shot.text("数学")->frame.maxX() - 1);
  EXPECT_TRUE(shot.textInside("第一章", CGRect::make(0, 64, 375, 40)));
  EXPECT_TRUE(shot.textInside("第二章", CGRect::make(0, 64, 375, 40)));
  EXPECT_LT(shot.text("第一章")->frame.maxX(), shot.text("第二章")->frame.minX());
}

TEST_F(ControlsLookTest, ABannerPage) {
  // The daily-question card first, then banners, as the study tab's banner row gives them.
  auto banners = std::make_shared<CycleScrollView>(CGRect::make(0, 64, 375, 150));
  // Index 0 is the card and the other indexes share one picture, so the picture on screen tells
  // whether the first page has been left.
  banners->setFetchContentViewAtIndex([](std::int64_t index) {
    auto page = std::make_shared<platform::UIImageView>(
        platform::UIImage::imageNamed(index == 0 ? "daily_question_background" : "banner_placeholder"));
    page->setFrame(CGRect::make(0, 0, 375, 150));
    return page;
  });
  banners->setAnimationDuration(5);
  banners->setTotalPagesCount([] { return std::int64_t{3}; });
  root->addSubview(banners);
  loop().advance(0.5);
  auto card = screenshot("card").image("daily_question_background");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->frame, CGRect::make(0, 64, 375, 150));

  // The loop is now at 5.5 seconds: the page turn due at 5 has had half a second to finish.
  loop().advance(5);
  auto shot = screenshot("banner");
  auto banner = shot.image("banner_placeholder");
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->frame, CGRect::make(0, 64, 375, 150));
  // The card is now the page to the left of the current one, scrolled out of the carousel, and
  // must not count as visible.
  EXPECT_FALSE(shot.image("daily_question_background"));
}

TEST_F(ControlsLookTest, TheAskInputBar) {
  // The send button is white on the primary yellow.
  keepFixedColours({ColorTool::colorFromHex(0xFFFFFFFF)});
  // This local bar hides the fixture's blue bar of the same name; 622 + 45 = 667 sets it on the
  // bottom edge of the screen.
  auto bar = std::make_shared<InputBarView>("提问", "我要提问", std::nullopt, CGRect::make(0, 622, 375, 45));
  bar->setBackgroundColor(UIColor::whiteColor());
  root->addSubview(bar);
  loop().advance(0.5);
  auto shot = screenshot();
  // The button's frame is relative to the input bar, so the bar's y is added to get screen
  // coordinates.
  const auto button = bar->sendButton()->frame().offsetBy(0, 622);
  EXPECT_TRUE(shot.textInside("提问", button));
  EXPECT_TRUE(shot.textInside("我要提问", CGRect::make(0, 622, button.minX(), 45)));
  EXPECT_LT(shot.text("我要提问")->frame.minX(), 30);
  // The amber button, the grey field and the line along the top.
  auto amber = shot.pixelAt({button.minX() + 3, button.midY()});
  EXPECT_TRUE(amber.r > 240 && amber.g > 190 && amber.b < 40) << int(amber.r) << "," << int(amber.g) << "," << int(amber.b);
  auto field = shot.pixelAt({button.minX() - 20, 622 + 22});
  EXPECT_EQ(field.r, 0xEE);
  // Sampled 0.2 below the top edge, because the line may be thinner than a point; the bar's white
  // would give 255.
  auto line = shot.pixelAt({100, 622.2});
  EXPECT_LT(line.r, 0xF0);
}

}  // namespace
}  // namespace zelvo
