/*
 * Drives ScreenInput with mouse and wheel events in screen points and checks what they do to views
 * and windows. A press becomes one touch in the frontmost window under the pointer and stays with
 * that window until release or cancel; the wheel moves a scroll view directly, within the limits
 * of its content. Gesture handlers count their calls, so a touch that went to the wrong window
 * shows up in the wrong counter.
 */
#include "platform/ui/screen_input.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ui/gestures.h"
#include "platform/ui/scroll_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

class ScreenInputTest : public WindowTest {
 protected:
  ScreenInput input;
};

TEST_F(ScreenInputTest, TheMouseIsOneFingerOnTheFrontmostWindowUnderIt) {
  auto pad = std::make_shared<UIView>(CGRect::make(0, 0, 375, 667));
  show(pad);
  int taps = 0;
  auto tap = std::make_shared<UITapGestureRecognizer>();
  tap->addTarget([&](UIGestureRecognizer&) { ++taps; });
  pad->addGestureRecognizer(tap);

  // The banner covers the top 100 points above the main window, so a press at y = 50 belongs to it
  // and one at y = 300 to the pad.
  auto banner = std::make_shared<UIWindow>(CGRect::make(0, 0, 375, 100));
  banner->setWindowLevel(UIWindowLevelAlert);
  banner->setHidden(false);
  int bannerTaps = 0;
  auto bannerTap = std::make_shared<UITapGestureRecognizer>();
  bannerTap->addTarget([&](UIGestureRecognizer&) { ++bannerTaps; });
  banner->addGestureRecognizer(bannerTap);

  input.mouseDown({100, 300});
  EXPECT_TRUE(input.isPressed());
  EXPECT_EQ(window().activeTouchCount(), 1u);
  input.mouseUp({100, 300});
  EXPECT_FALSE(input.isPressed());
  EXPECT_EQ(taps, 1);
  loop().advance(1);

  input.mouseDown({100, 50});
  input.mouseUp({100, 50});
  EXPECT_EQ(bannerTaps, 1);
  EXPECT_EQ(taps, 1);
  loop().advance(1);

  // A drag keeps to the window it began in, and a cancelled press ends no tap.
  int pans = 0;
  auto pan = std::make_shared<UIPanGestureRecognizer>();
  // The handler may run for other states too; the comparison adds 1 for an ended pan and 0
  // otherwise.
  pan->addTarget([&](UIGestureRecognizer& g) { pans += g.state() == UIGestureRecognizer::State::Ended; });
  pad->addGestureRecognizer(pan);
  input.mouseDown({100, 300});
  // The last moves, from y = 90 on, are over the banner, yet the pan must still end on the pad.
  for (double y = 290; y >= 40; y -= 10) {
    loop().advance(0.01);
    input.mouseMoved({100, y});
  }
  input.mouseUp({100, 40});
  EXPECT_EQ(pans, 1);
  EXPECT_EQ(bannerTaps, 1);
  input.mouseDown({100, 300});
  input.cancel();
  EXPECT_EQ(window().activeTouchCount(), 0u);
  input.mouseMoved({100, 310});  // no press: nothing to move
  EXPECT_EQ(taps, 1);
  banner->setHidden(true);
}

TEST_F(ScreenInputTest, TheWheelScrollsTheScrollViewUnderThePointerWithinItsContent) {
  auto list = std::make_shared<UIScrollView>(CGRect::make(0, 0, 375, 500));
  list->setContentSize({375, 600});
  auto row = std::make_shared<UIView>(CGRect::make(0, 0, 375, 44));
  list->addSubview(row);
  show(list);
  input.wheel({100, 20}, 0, -1);  // towards the user: further down
  EXPECT_EQ(list->contentOffset(), (CGPoint{0, ScreenInput::kPointsPerWheelStep}));
  // Content of 600 in a height of 500 leaves 100 points of travel, so the five further steps stop
  // at 100.
  input.wheel({100, 20}, 0, -5);
  EXPECT_EQ(list->contentOffset(), (CGPoint{0, 100}));
  input.wheel({100, 20}, 0, 10);
  EXPECT_EQ(list->contentOffset(), (CGPoint{0, 0}));
  input.wheel({100, 600}, 0, -1);  // outside it
  EXPECT_EQ(list->contentOffset(), (CGPoint{0, 0}));
  list->setScrollEnabled(false);
  // The offset is 0 here, so a step down would show if the switched-off list still listened to the
  // wheel.
  input.wheel({100, 20}, 0, -1);
  EXPECT_EQ(list->contentOffset(), (CGPoint{0, 0}));
}

}  // namespace
}  // namespace zelvo::platform
