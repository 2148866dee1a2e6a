#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "platform/graphics/recording_context.h"
#include "src/controls/animated_number_label.h"
#include "src/controls/spinner_layer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CAMediaTimingFunction;
using platform::CGRect;
using platform::DrawOp;

constexpr double kPi = std::numbers::pi;

// The time into a 1.5 s cycle at which the ease-in-ease-out curve reaches the fraction.
double timeForEasedFraction(double fraction) {
  auto curve = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::EaseInEaseOut);
  double lo = 0, hi = 1;
  for (int i = 0; i < 60; ++i) {
    double mid = (lo + hi) / 2;
    (curve.evaluate(mid) < fraction ? lo : hi) = mid;
  }
  return lo * 1.5;
}

// Angles are compared modulo a full turn: the offset starts anywhere.
double turnDistance(double a, double b) {
  double d = std::fmod(std::fabs(a - b), 2 * kPi);
  return std::min(d, 2 * kPi - d);
}

class SpinnerTest : public testkit::WindowTest {
 protected:
  SpinnerTest() {
    spinner->setFrame(CGRect::make(0, 0, 40, 30));
    spinner->setStrokeWidth(5);
    spinner->setStrokeColor(platform::UIColor::whiteColor());
    window().layer().addSublayer(spinner);
  }
  double shown(const char* key) { return platform::layerDouble(spinner->presentationValueForKey(key)); }
  // The strokes of the spinner as it draws now.
  std::vector<DrawOp> draw() {
    spinner->setNeedsDisplay();
    spinner->displayIfNeeded();
    std::vector<DrawOp> strokes;
    if (auto image = spinner->contents(); image && image->recording()) {
      for (auto* op : image->recording()->strokes()) strokes.push_back(*op);
    }
    return strokes;
  }

  std::shared_ptr<SpinnerLayer> spinner = SpinnerLayer::layer();
};

TEST_F(SpinnerTest, TheEndsFollowTheKeyFrameTableOnTheEasedCycle) {
  spinner->startSpinnerAnimation();
  EXPECT_DOUBLE_EQ(shown(SpinnerLayer::kFastPointAngle), 0);
  EXPECT_DOUBLE_EQ(shown(SpinnerLayer::kSlowPointAngle), 0);

  // Where the eased fraction is 0.35 the slow end is half way round and the fast end has just
  // left: 0.2π, as the table's key times 0.3 and 0.8 give.
  loop().advance(timeForEasedFraction(0.35));
  EXPECT_NEAR(shown(SpinnerLayer::kSlowPointAngle), kPi, 1e-6);
  EXPECT_NEAR(shown(SpinnerLayer::kFastPointAngle), 0.2 * kPi, 1e-6);

  // Past 0.8 of the cycle both ends rest at a full turn: the arc is empty again.
  loop().advance(timeForEasedFraction(0.9) - timeForEasedFraction(0.35));
  EXPECT_NEAR(shown(SpinnerLayer::kFastPointAngle), 2 * kPi, 1e-9);
  EXPECT_NEAR(shown(SpinnerLayer::kSlowPointAngle), 2 * kPi, 1e-9);

  // The next cycle starts from nothing again, and it runs for ever.
  loop().advance(1.5 * 10 - timeForEasedFraction(0.9) + timeForEasedFraction(0.35));
  EXPECT_NEAR(shown(SpinnerLayer::kSlowPointAngle), kPi, 1e-6);
}

TEST_F(SpinnerTest, TheOffsetTurnsOnceEveryTwoSeconds) {
  spinner->startSpinnerAnimation();
  EXPECT_DOUBLE_EQ(shown(SpinnerLayer::kOffsetPointAngle), 0);
  loop().advance(0.5);
  EXPECT_NEAR(shown(SpinnerLayer::kOffsetPointAngle), kPi / 2, 1e-9);
  loop().advance(2);
  EXPECT_NEAR(shown(SpinnerLayer::kOffsetPointAngle), kPi / 2, 1e-9);
}

TEST_F(SpinnerTest, TheArcLiesOnACircleInsideTheStrokeWidth) {
  spinner->startSpinnerAnimation();
  loop().advance(timeForEasedFraction(0.35));
  auto strokes = draw();
  ASSERT_EQ(strokes.size(), 1u);
  auto& op = strokes[0];
  EXPECT_EQ(op.state.lineWidth, 5);
  EXPECT_EQ(op.state.lineCap, platform::CGLineCap::Round);
  EXPECT_EQ(op.state.strokeColor, platform::UIColor::whiteColor());
  ASSERT_EQ(op.path.elements().size(), 2u);
  auto* arc = std::get_if<platform::CGPath::Arc>(&op.path.elements()[1]);
  ASSERT_NE(arc, nullptr);
  EXPECT_EQ(arc->center, (platform::CGPoint{20, 15}));
  EXPECT_EQ(arc->radius, 10);
  EXPECT_EQ(arc->direction, platform::ArcDirection::IncreasingAngle);
  // Half a circle less the fast end's 0.2π, turned by the offset.
  EXPECT_NEAR(arc->endAngle - arc->startAngle, 0.8 * kPi, 1e-6);
  double offset = shown(SpinnerLayer::kOffsetPointAngle);
  EXPECT_LT(turnDistance(arc->startAngle, 0.2 * kPi + offset), 1e-6);
}

TEST_F(SpinnerTest, AStoppedSpinnerDrawsNothingAndARestartBeginsAtZero) {
  EXPECT_TRUE(draw().empty());
  spinner->startSpinnerAnimation();
  loop().advance(0.6);
  EXPECT_FALSE(draw().empty());
  spinner->stopSpinnerAnimation();
  EXPECT_FALSE(spinner->hasAnimations());
  EXPECT_DOUBLE_EQ(spinner->fastPointAngle(), 0);
  EXPECT_TRUE(draw().empty());

  spinner->startSpinnerAnimation();
  loop().advance(0.6);
  spinner->startSpinnerAnimation();
  EXPECT_EQ(spinner->animationKeys().size(), 3u);
  EXPECT_DOUBLE_EQ(shown(SpinnerLayer::kSlowPointAngle), 0);
  EXPECT_DOUBLE_EQ(shown(SpinnerLayer::kOffsetPointAngle), 0);
}

TEST_F(SpinnerTest, TheSpinnerRedrawsOnEveryFrameWhileItTurns) {
  spinner->startSpinnerAnimation();
  testkit::updateUI();
  auto before = spinner->contents();
  loop().advance(0.1);
  EXPECT_NE(spinner->contents(), before);
}

class AnimatedNumberLabelTest : public testkit::AppTest {};

TEST_F(AnimatedNumberLabelTest, ANewFrameBringsANewNumberLayerInPlaceOfTheOld) {
  AnimatedNumberLabel label(CGRect::make(0, 0, 80, 20));
  auto first = label.numberLayer();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->fontString(), "Helvetica");
  EXPECT_EQ(first->fontSize(), 14);
  EXPECT_EQ(first->frame(), CGRect::make(0, 0, 80, 20));
  label.setFrame(CGRect::make(10, 10, 120, 30));
  EXPECT_NE(label.numberLayer(), first);
  EXPECT_EQ(label.numberLayer()->frame(), CGRect::make(0, 0, 120, 30));
  EXPECT_EQ(label.layer().sublayers().size(), 1u);
  label.setNumber(7);
  EXPECT_EQ(label.numberLayer()->number(), 7);
}

}  // namespace
}  // namespace zelvo
