/*
 * Checks what a screen lays over its content: toasts, the progress box with its blocking
 * background, and the dim background. The tests call the screen's own methods, advance virtual
 * time into or past the animations, and read the result through the probe or from the views. Much
 * of it concerns overlap: showing twice, showing again while an ending still runs, and releasing
 * everything before an ending is over.
 */
#include <gtest/gtest.h>

#include <numbers>

#include "platform/ui/application.h"
#include "platform/ui/button.h"
#include "platform/ui/window.h"
#include "src/controls/toaster.h"
#include "tests/frame/screen_fixture.h"
#include "tests/support/screens/overlay_probe.h"

namespace zelvo {
namespace {

using platform::CGRect;
using testkit::OverlayProbe;
using testkit::RecordingScreen;

class ScreenOverlaysTest : public testkit::ScreenFixture {
 protected:
  // The blocking background on the window, when it is there.
  int blockersOnWindow(const BaseThemableController& screen) {
    // Compared by identity, so other subviews of the window do not count: 1 while touches are
    // blocked, 0 once the background is gone.
    auto& blocker = screen.progressOverlay().hudBlockingBackground();
    int count = 0;
    for (auto& view : window().subviews()) count += view == blocker;
    return count;
  }
};

TEST_F(ScreenOverlaysTest, ANegativeToastIsABannerUnderAVisibleBarAndABoxWithoutOne) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  screen->showNegativeToastWithMessage("登录失败");
  auto toast = OverlayProbe::toastOnScreen();
  ASSERT_TRUE(toast);
  EXPECT_EQ(*toast, (testkit::ToastSeen{"登录失败", ToastStyleBanner, ToastContextNegative, {}}));
  // Full width, at the top of the screen's view.
  double top = screen->view()->convertPointToView({0, 0}, nullptr).y;
  // The screen's view begins below the bar area of 64 points, and the banner lies along its top
  // edge, 32 points high.
  EXPECT_EQ(top, 64);
  EXPECT_EQ(toast->frame, CGRect::make(0, top, 375, 32));

  auto hidden = std::make_shared<RecordingScreen>();
  // Set before the screen is shown, since the base asks for it when deciding about the bar.
  hidden->hidesBar = true;
  screen->startViewController(hidden, false);
  settle();
  hidden->showNegativeToastWithMessage("请输入11位手机号码");
  hidden->showPositiveToastWithMessage("已发送");
  auto waiting = OverlayProbe::waitingToasts();
  ASSERT_EQ(waiting.size(), 2u);
  // The newest toast comes first in the list, so the positive one shown second is at index 0.
  EXPECT_EQ(waiting[0], (testkit::ToastSeen{"已发送", ToastStyleBox, ToastContextPositive, {}}));
  EXPECT_EQ(waiting[1], (testkit::ToastSeen{"请输入11位手机号码", ToastStyleBox, ToastContextNegative, {}}));
  // The box is centred in the window.
  EXPECT_DOUBLE_EQ(waiting[0].frame.midY(), 667 / 2.0);
}

TEST_F(ScreenOverlaysTest, TheProgressOverlayGrowsShowsTheResultAndGoesBlockingTouchesMeanwhile) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  int taps = 0;
  // The button is centred at (187, 333), right under the progress box, so a tap on it tests that
  // the overlay takes the touch.
  auto button = std::make_shared<platform::UIButton>(CGRect::make(137, 283, 100, 100));
  button->addTarget([&](platform::UIControl&, platform::UIEvent*) { ++taps; }, platform::UIControlEventTouchUpInside);
  screen->view()->addSubview(button);

  screen->showHUDProgressingBar();
  EXPECT_EQ(OverlayProbe::progressOverlay().title, "数据获取中");
  EXPECT_TRUE(OverlayProbe::progressOverlay().spinner);
  // Ended at once, without waiting for the showing, so the result must still get its full time on
  // screen.
  screen->dismissHUDProgressingBarWithSuccess("已保存");
  loop().advance(0.2);
  auto shown = OverlayProbe::progressOverlay();
  EXPECT_TRUE(shown.shown);
  // Centred across the width: (375 - 80) / 2 = 147.5.
  EXPECT_EQ(shown.frame, CGRect::make(147.5, 293.5, 80, 90));
  EXPECT_EQ(shown.title, "已保存");
  EXPECT_EQ(shown.imageName, "finished");
  auto& box = *screen->progressOverlay().hudView();
  // Read from the presentation layer, as the icon is animated to its place and the model would
  // show the end value regardless.
  EXPECT_EQ(box.icon->layer().presentationProperties().frame(), CGRect::make(15, 10, 50, 50));
  EXPECT_EQ(box.title->frame(), CGRect::make(0, 60, 80, 30));
  ASSERT_NE(box.icon->image(), nullptr);
  EXPECT_EQ(box.icon->image()->name(), "finished");

  testkit::tap(*button);
  EXPECT_EQ(taps, 0);
  // Together with the 0.2 s above this makes 1 s, at which the box is still up; 0.1 s later it
  // must be gone along with its blocking background.
  loop().advance(0.8);
  EXPECT_TRUE(OverlayProbe::progressOverlay().shown);
  loop().advance(0.1);
  EXPECT_FALSE(OverlayProbe::progressOverlay().shown);
  EXPECT_EQ(blockersOnWindow(*screen), 0);
  // The same tap now reaches the button, so it was the overlay that stopped the first one.
  testkit::tap(*button);
  EXPECT_EQ(taps, 1);
}

TEST_F(ScreenOverlaysTest, TwoShowingsLeaveOneBoxAndOneBlockingBackground) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  screen->showHUDProgressingBarWithTitle("一");
  // The second showing must reuse the box and take over the title, not stack another on top.
  screen->showHUDProgressingBarWithTitle("二");
  EXPECT_EQ(OverlayProbe::progressOverlayCount(), 1);
  EXPECT_EQ(blockersOnWindow(*screen), 1);
  EXPECT_EQ(OverlayProbe::progressOverlay().title, "二");
  // Ending a screen's overlay that never showed does nothing.
  auto other = std::make_shared<RecordingScreen>();
  other->dismissHUDProgressingBarWithFailure("x");
  loop().advance(2);
  EXPECT_EQ(OverlayProbe::progressOverlayCount(), 1);
}

TEST_F(ScreenOverlaysTest, AShowingDuringAnEndingStaysUntilItsOwnEnding) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  // Shown again while the result grows, and while it is shown.
  for (double into : {0.1, 0.5}) {
    screen->showHUDProgressingBarWithTitle("一");
    screen->dismissHUDProgressingBarWithSuccess("已保存");
    loop().advance(into);
    // Comes 0.1 or 0.5 s into the ending. The 3 s that follow give the rest of that ending time to
    // run, and it must not take the new showing away.
    screen->showHUDProgressingBarWithTitle("二");
    loop().advance(3);
    auto shown = OverlayProbe::progressOverlay();
    EXPECT_TRUE(shown.shown) << into;
    EXPECT_EQ(shown.title, "二") << into;
    EXPECT_EQ(shown.imageName, "") << into;
    EXPECT_EQ(blockersOnWindow(*screen), 1) << into;
    auto& box = *screen->progressOverlay().hudView();
    // The ending had begun to change the box, so the new showing has to put back its opacity, the
    // spinner and the empty image.
    EXPECT_DOUBLE_EQ(box.alpha(), 0.7) << into;
    EXPECT_EQ(box.spinner->opacity(), 1) << into;
    // After the interrupted ending the box must still be able to end normally, and to take its
    // background with it.
    screen->dismissHUDProgressingBarWithFailure("失败");
    loop().advance(3);
    EXPECT_FALSE(OverlayProbe::progressOverlay().shown) << into;
    EXPECT_EQ(blockersOnWindow(*screen), 0) << into;
  }
}

TEST_F(ScreenOverlaysTest, AnOverlayStillEndingWhenItsScreenAndWindowGoIsFreed) {
  // Weak pointers only, so the test itself does not keep the views alive.
  std::weak_ptr<ProgressOverlayView> box;
  std::weak_ptr<platform::UIView> blocker;
  {
    auto screen = std::make_shared<RecordingScreen>();
    // A window of its own, which can go away with the screen while the fixture's window stays.
    auto other = std::make_shared<platform::UIWindow>();
    other->setRootViewController(screen);
    other->makeKeyAndVisible();
    screen->showHUDProgressingBar();
    screen->dismissHUDProgressingBarWithFailure("获取失败");
    loop().advance(0.3);  // into the second step
    box = screen->progressOverlay().hudView();
    blocker = screen->progressOverlay().hudBlockingBackground();
    ASSERT_FALSE(box.expired());
    // Root controller and window are let go in the middle of the ending. Leaving the scope then
    // drops the last references the test holds.
    other->setRootViewController(nullptr);
    other->setHidden(true);
  }
  // Checked before time moves on: the running animation must not own the box or the background, or
  // they would live until it ended.
  EXPECT_TRUE(box.expired());
  EXPECT_TRUE(blocker.expired());
  // Lets whatever the ending still had scheduled come due with its views already gone.
  loop().advance(2);
}

TEST_F(ScreenOverlaysTest, TheRingOfTheOverlayEndsAtItsProgressOnEveryCall) {
  auto screen = std::make_shared<RecordingScreen>();
  showInNavigation(screen);
  screen->showHUDProgressingBarWithProgress(0.3, "上传中");
  loop().advance(1);
  auto& ring = *screen->progressOverlay().hudView()->progresser;
  // Reads the angle the arc is drawn with at this moment, not the target value.
  auto end = [&] { return platform::layerDouble(ring.arcLayer()->presentationValueForKey(ArcLayer::kEndAngle)); };
  EXPECT_EQ(ring.frame(), CGRect::make(15, 10, 50, 50));
  // The share of a full turn in radians, about 1.885 for 0.3.
  EXPECT_NEAR(end(), 0.3 * 2 * std::numbers::pi, 1e-9);
  EXPECT_TRUE(OverlayProbe::progressOverlay().ring);
  EXPECT_FALSE(OverlayProbe::progressOverlay().spinner);

  screen->showHUDProgressingBarWithProgress(0.6, "上传中 60%");
  loop().advance(1);
  // Progress is absolute: the ring ends at 0.6 of a turn, about 3.770, and does not add the
  // earlier 0.3.
  EXPECT_NEAR(end(), 0.6 * 2 * std::numbers::pi, 1e-9);
  EXPECT_EQ(OverlayProbe::progressOverlay().title, "上传中 60%");
  EXPECT_EQ(OverlayProbe::progressOverlayCount(), 1);
}

TEST_F(ScreenOverlaysTest, TheDimBackgroundFadesInUnderTheBarAndStaysTransparentWithoutACompletion) {
  auto screen = std::make_shared<RecordingScreen>();
  auto navigation = showInNavigation(screen);
  auto& dim = *screen->dimBackgroundView();
  screen->showDimBackgroundAnimated(true, false);
  // It is attached to the navigation controller's view, not to the screen's own, and takes that
  // view's whole frame.
  EXPECT_EQ(dim.superviewPointer(), navigation->view().get());
  EXPECT_EQ(dim.frame(), navigation->view()->frame());
  loop().advance(0.25);
  EXPECT_DOUBLE_EQ(dim.layer().presentationProperties().opacity, 0.7);

  screen->dismissDimBackgroundAnimated(true);
  loop().advance(0.25);
  EXPECT_EQ(dim.alpha(), 0);
  // Without a completion the dimming only fades to 0 and keeps its place in the view tree.
  EXPECT_EQ(dim.superviewPointer(), navigation->view().get());

  bool done = false;
  screen->showDimBackgroundAnimated(true, false);
  loop().advance(0.25);
  // With a completion the view is also removed once the fade is over. The same view was shown
  // again first, which must work although it had not been removed.
  screen->dismissDimBackgroundAnimated(true, [&] { done = true; });
  loop().advance(0.25);
  EXPECT_TRUE(done);
  EXPECT_EQ(dim.superviewPointer(), nullptr);
}

}  // namespace
}  // namespace zelvo
