/*
 * Checks the status bar that the application draws over its windows: its time, style and fade, its
 * place between ordinary and alert windows, and when it calls for a new frame. Most tests draw the
 * screen into a recording context and look for the text "10:00", which the test clock shows at the
 * start. The last fixture renders real pixels instead, to see the bar's text over a navigation
 * bar's colour.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/graphics/recording_context.h"
#include "platform/ui/application.h"
#include "platform/ui/navigation_controller.h"
#include "platform/ui/renderer.h"
#include "tests/platform/graphics/pixels.h"
#include "tests/support/ui/render_test.h"

namespace zelvo::platform {
namespace {

using testkit::RenderTest;
using testkit::WindowTest;

class StatusBars : public WindowTest {
 protected:
  UIApplication& app() { return UIApplication::sharedApplication(); }
  // The texts the screen shows, as drawn, in drawing order.
  std::vector<const DrawOp*> screenTexts(RecordingContext& context) {
    drawScreen(context);
    return context.recording().texts();
  }
  // Gives null when the time is not drawn. The operation found belongs to the context's recording,
  // so the context has to outlive its use.
  const DrawOp* timeOnScreen(RecordingContext& context) {
    for (auto* op : screenTexts(context)) {
      if (op->text.string() == "10:00") return op;
    }
    return nullptr;
  }
};

TEST_F(StatusBars, TheScreenShowsTheTimeAtTheTopInTheApplicationsStyle) {
  EXPECT_EQ(app().statusBarFrame(), CGRect::make(0, 0, 375, 20));
  RecordingContext dark;
  auto* time = timeOnScreen(dark);
  ASSERT_TRUE(time);
  EXPECT_EQ(time->text.attributesAtIndex(0).foregroundColor, UIColor::colorWithRGBA(0, 0, 0, 1));
  EXPECT_GE(time->rect.minY(), 0);
  EXPECT_LE(time->rect.maxY(), 20);
  // Centred on a screen 375 points wide: 375 / 2 = 187.5.
  EXPECT_NEAR(time->rect.midX(), 187.5, 0.01);

  app().setStatusBarStyle(UIStatusBarStyle::LightContent, true);
  EXPECT_EQ(app().statusBarStyle(), UIStatusBarStyle::LightContent);
  // Halfway from black to white the red part is somewhere between 0 and 1; the wide bounds leave
  // room for the fade's curve.
  loop().advance(StatusBar::kFadeDuration / 2);
  RecordingContext fading;
  const double red = timeOnScreen(fading)->text.attributesAtIndex(0).foregroundColor->red();
  EXPECT_GT(red, 0.2);
  EXPECT_LT(red, 0.8);
  // With the half already spent this goes past the end of the fade, so the colour must be exactly
  // white.
  loop().advance(StatusBar::kFadeDuration);
  RecordingContext light;
  EXPECT_EQ(timeOnScreen(light)->text.attributesAtIndex(0).foregroundColor, UIColor::colorWithRGBA(1, 1, 1, 1));

  app().setStatusBarHidden(true);
  EXPECT_EQ(app().statusBarFrame(), CGRect{});
  RecordingContext hidden;
  EXPECT_FALSE(timeOnScreen(hidden));
}

TEST_F(StatusBars, LiesOverTheAppsWindowsAndUnderAlerts) {
  auto label = std::make_shared<UILabel>(CGRect::make(0, 0, 100, 20));
  label->setText("app");
  show(label);
  auto alertWindow = std::make_shared<UIWindow>();
  alertWindow->setWindowLevel(UIWindowLevelAlert);
  alertWindow->setBackgroundColor(UIColor::clearColor());
  auto alertText = std::make_shared<UILabel>(CGRect::make(0, 0, 100, 20));
  alertText->setText("alert");
  alertWindow->addSubview(alertText);
  alertWindow->setHidden(false);
  // The ordinary window becomes key last, yet the alert must still be drawn on top: the window
  // level decides the order.
  window().makeKeyWindow();

  RecordingContext context;
  drawScreen(context);
  // Labels draw into their contents, so their texts arrive as pictures; the bar draws directly.
  std::vector<std::string> order;
  // Walks the operations in drawing order and takes texts from both sources, so the names come out
  // from back to front.
  for (auto& op : context.recording().ops) {
    if (op.kind == DrawOp::Kind::Text && op.text.string() == "10:00") order.push_back("bar");
    if (op.kind == DrawOp::Kind::Image && op.image && op.image->recording()) {
      for (auto* text : op.image->recording()->texts()) order.push_back(text->text.string());
    }
  }
  EXPECT_EQ(order, (std::vector<std::string>{"app", "bar", "alert"}));
  // The app's own picture of its windows has no status bar.
  RecordingContext windowsOnly;
  drawWindows(windowsOnly);
  // The labels would show up here as images, so any text drawn directly could come from the bar
  // alone.
  EXPECT_TRUE(windowsOnly.recording().texts().empty());
  alertWindow->setHidden(true);
}

TEST_F(StatusBars, TheScreenIsDrawnAgainWhenTheMinuteTurns) {
  ScreenRenderer renderer;
  renderer.renderFrame();
  EXPECT_FALSE(renderer.needsFrame());
  // The first advance stays within the minute and asks for nothing; together they make 61 seconds,
  // which must cross into the next minute.
  loop().advance(30);
  EXPECT_FALSE(renderer.needsFrame());
  loop().advance(31);
  EXPECT_TRUE(renderer.needsFrame());
  renderer.renderFrame();
  app().setStatusBarStyle(UIStatusBarStyle::LightContent);
  // A change of style calls for a frame by itself, without the clock moving on.
  EXPECT_TRUE(renderer.needsFrame());
}

class StatusBarPixels : public RenderTest {};

TEST_F(StatusBarPixels, ANavigationBarPaintsItsColourUnderTheBar) {
  auto root = std::make_shared<UIViewController>();
  auto navigation = std::make_shared<UINavigationController>(root);
  navigation->navigationBar()->setBarTintColor(UIColor::colorWithRGBA(0, 0, 1, 1));
  window().setBackgroundColor(UIColor::whiteColor());
  showRoot(navigation);
  UIApplication::sharedApplication().setStatusBarStyle(UIStatusBarStyle::LightContent);
  ScreenRenderer renderer;
  auto frame = renderer.renderFrame();
  // Takes points and reads pixels at a scale of 2, so (100, 40) becomes pixel (200, 80).
  auto at = [&](double x, double y) { return frame->pixelAt(int(x * 2), int(y * 2)); };
  EXPECT_TRUE(isNear(at(100, 2), kBlue));    // under the status bar
  EXPECT_TRUE(isNear(at(100, 40), kBlue));   // the bar itself
  EXPECT_TRUE(isNear(at(100, 100), kWhite));
  // The time in white over the blue, somewhere in the middle of the bar.
  bool white = false;
  for (double x = 170; x < 205 && !white; x += 0.5) {
    // Half a point is one pixel at this scale, so no pixel in the area is skipped. The tolerance
    // of 40 lets softened glyph edges count as white, and both loops stop at the first hit.
    for (double y = 5; y < 15 && !white; y += 0.5) white = isNear(at(x, y), kWhite, 40);
  }
  EXPECT_TRUE(white);
}

}  // namespace
}  // namespace zelvo::platform
