/*
 * Drives a ring view through its end-angle animation and checks it from two sides: the strokes
 * recorded when its arc layer is redrawn, and the progress its delegate hears. A test sets a
 * progress, advances the loop and then reads the drawing through drawArc or the animated angle
 * through shownEnd. Setting an end angle and redrawing the layer both tell the delegate, so the
 * heard list is cleared right before the step a test measures.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <variant>
#include <vector>

#include "platform/graphics/recording_context.h"
#include "src/controls/arc_layer.h"
#include "src/controls/circular_progress_bar_view.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPath;
using platform::CGRect;
using platform::DrawOp;

constexpr double kCircularProgressPi = std::numbers::pi;

// Keeps the reports in order of arrival. Both arguments carry the same share of a turn, so a
// quarter must come as 0.25 twice, not as 25.
class Listener : public CircularProgressBarDelegate {
 public:
  void onProgress(double progress, double percentage) override {
    heard.push_back(progress);
    EXPECT_EQ(percentage, progress);
  }
  std::vector<double> heard;
};

// The arc element of a drawn path; the first one when the path has several.
const CGPath::Arc* arcOf(const DrawOp& op) {
  for (auto& element : op.path.elements()) {
    if (auto* arc = std::get_if<CGPath::Arc>(&element)) return arc;
  }
  return nullptr;
}

class RingTest : public testkit::WindowTest {
 protected:
  RingTest() {
    ring->setProgressBarStyle(CircularProgressBarStyleDisc);
    ring->setDelegate(listener);
    show(ring);
  }
  // The paths the arc layer draws now.
  std::vector<DrawOp> drawArc() {
    auto& arc = *ring->arcLayer();
    // Marking the layer first forces a redraw; without it displayIfNeeded could leave the picture
    // of an earlier angle. The ops are copied out, so they stay valid when the next redraw
    // replaces the contents.
    arc.setNeedsDisplay();
    arc.displayIfNeeded();
    std::vector<DrawOp> paths;
    if (auto image = arc.contents(); image && image->recording()) {
      for (auto* op : image->recording()->strokes()) paths.push_back(*op);
    }
    return paths;
  }
  // Reads the animated value, which lags behind endAngle() until the animation is over. It counts
  // from the top of the ring: progress 0.25 is pi / 2 here, while the drawn path, turned back a
  // quarter, ends at 0.
  double shownEnd() { return platform::layerDouble(ring->arcLayer()->presentationValueForKey(ArcLayer::kEndAngle)); }

  std::shared_ptr<CircularProgressBarView> ring =
      std::make_shared<CircularProgressBarView>(CGRect::make(20, 20, 100, 100));
  std::shared_ptr<Listener> listener = std::make_shared<Listener>();
};

// Progress 1.5 ends the path at 3 pi - pi / 2 = 5 pi / 2, one turn and a quarter from the positive
// x axis, which puts the dot at the bottom, (50, 50 + 40).
TEST_F(RingTest, TheArcEndsAtTheProgressShareOfATurnUnclamped) {
  struct Case {
    double progress;
    platform::CGPoint seeker;  // the dot's centre, cut to whole points
  };
  // Centre (50, 50), radius 50 - 5 - 5 = 40.
  const Case cases[] = {{0, {50, 10}}, {0.25, {90, 50}}, {1, {50, 10}}, {1.5, {50, 90}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.progress);
    ring->setProgress(c.progress);
    // One second outlasts the 0.8 second animation, so the redraw shows the final angle.
    loop().advance(1);
    listener->heard.clear();
    auto paths = drawArc();
    ASSERT_EQ(paths.size(), 2u);
    auto* arc = arcOf(paths[0]);
    ASSERT_NE(arc, nullptr);
    EXPECT_NEAR(arc->startAngle, -kCircularProgressPi / 2, 1e-9);
    EXPECT_NEAR(arc->endAngle, c.progress * 2 * kCircularProgressPi - kCircularProgressPi / 2, 1e-9);
    EXPECT_DOUBLE_EQ(arc->radius, 40);
    auto* dot = arcOf(paths[1]);
    ASSERT_NE(dot, nullptr);
    EXPECT_NEAR(dot->center.x, c.seeker.x, 1);
    EXPECT_NEAR(dot->center.y, c.seeker.y, 1);
    ASSERT_EQ(listener->heard.size(), 1u);
    EXPECT_NEAR(listener->heard[0], c.progress, 1e-9);
  }
}

TEST_F(RingTest, ASetUpTakesTheArcBackToZero) {
  ring->setProgress(0.5);
  loop().advance(1);
  listener->heard.clear();
  // This is the frame the ring was made with, so assigning a frame runs a set-up even when the
  // value is the same.
  ring->setFrame(CGRect::make(20, 20, 100, 100));
  EXPECT_EQ(ring->arcLayer()->endAngle(), 0);
  EXPECT_EQ(listener->heard, std::vector<double>{0});
  loop().advance(1);
  EXPECT_NEAR(shownEnd(), 0, 1e-9);
  ring->setProgress(0.5);
  // The run to 0.5 has just begun when this set-up comes, and it must be stopped: a second later
  // the arc is still at 0.
  ring->setProgressBarStyle(CircularProgressBarStyleDisc);
  loop().advance(1);
  EXPECT_NEAR(shownEnd(), 0, 1e-9);
}

TEST_F(RingTest, ANewProgressMidAnimationRuns08SecondsFromTheDrawnAngle) {
  ring->setProgress(1);
  loop().advance(0.4);
  double drawn = shownEnd();
  EXPECT_GT(drawn, 0);
  EXPECT_LT(drawn, 2 * kCircularProgressPi);
  ring->setProgress(0.25);
  EXPECT_NEAR(shownEnd(), drawn, 1e-6);
  // This is 1.1 seconds after the first call but 0.7 after the second, and the arc is still on its
  // way, so the 0.8 seconds count from the second call.
  loop().advance(0.7);
  EXPECT_GT(std::fabs(shownEnd() - kCircularProgressPi / 2), 1e-3);
  loop().advance(0.15);
  EXPECT_NEAR(shownEnd(), kCircularProgressPi / 2, 1e-9);
}

TEST_F(RingTest, DiscFramesMidAnimationKeepTheirLooksAndReportRisingProgress) {
  ring->setProgress(0.6);
  std::vector<double> seen;
  for (int frame = 0; frame < 4; ++frame) {
    loop().advance(0.15);
    // The redraws fall at 0.15, 0.3, 0.45 and 0.6 seconds, before the animation ends, so the one
    // report of each must be the angle drawn and not the goal.
    listener->heard.clear();
    auto paths = drawArc();
    ASSERT_EQ(paths.size(), 2u);
    EXPECT_EQ(paths[0].state.lineCap, platform::CGLineCap::Round);
    EXPECT_EQ(paths[0].state.lineWidth, 5);
    EXPECT_EQ(paths[1].state.fillColor, ColorTool::colorFromHex(0xFFDDDDDD));
    ASSERT_EQ(listener->heard.size(), 1u);
    seen.push_back(listener->heard[0]);
  }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
  EXPECT_LT(seen.back(), 0.6);
}

TEST_F(RingTest, TheTwoLooksDrawTheirOwnCircleAndArc) {
  auto loading = std::make_shared<CircularProgressBarView>(CGRect::make(0, 0, 50, 70));
  loading->setProgressBarStyle(CircularProgressBarStyleLoading);
  // The circle takes a square out of the view, while the arc layer keeps the full 50 by 70.
  EXPECT_EQ(loading->circleLayer()->frame(), CGRect::make(0, 0, 50, 50));
  EXPECT_EQ(loading->arcLayer()->frame(), CGRect::make(0, 0, 50, 70));
  EXPECT_EQ(loading->circleLayer()->strokeColor(), ColorTool::colorFromHex(0x44FFFFFF));
  EXPECT_EQ(loading->circleLayer()->fillStyle(), ArcFillStyleStroke);
  EXPECT_EQ(loading->arcLayer()->strokeWidth(), 4);
  EXPECT_FALSE(loading->arcLayer()->shouldDrawSeeker());
  EXPECT_FALSE(loading->clipsToBounds());

  EXPECT_EQ(ring->circleLayer()->frame(), CGRect::make(4, 4, 92, 92));
  EXPECT_EQ(ring->circleLayer()->fillColor(), ColorTool::colorFromHex(0x40FFFFFF));
  EXPECT_EQ(ring->circleLayer()->strokeWidth(), 0.5);
  // The arc lies above the circle.
  auto& sublayers = ring->layer().sublayers();
  ASSERT_EQ(sublayers.size(), 2u);
  EXPECT_EQ(sublayers[0], ring->circleLayer());
  EXPECT_EQ(sublayers[1], ring->arcLayer());
}

TEST_F(RingTest, TheDiscArcAndItsSeekerCastTheShadowOfTheSetUpThatRanLast) {
  ring->setProgress(0.25);
  loop().advance(1);
  // The two set-ups differ only in the shadow's alpha, 0x22 by style and 0x20 by frame, which
  // tells which of them ran last.
  const platform::CGShadow byStyle{{1, 1}, 2, ColorTool::colorFromHex(0x22000000)};
  auto paths = drawArc();
  ASSERT_EQ(paths.size(), 2u);
  for (const auto& path : paths) EXPECT_EQ(path.state.shadow, byStyle);

  ring->setFrame(CGRect::make(20, 20, 100, 100));
  ring->setProgress(0.25);
  loop().advance(1);
  paths = drawArc();
  ASSERT_EQ(paths.size(), 2u);
  const platform::CGShadow byFrame{{1, 1}, 2, ColorTool::colorFromHex(0x20000000)};
  for (const auto& path : paths) EXPECT_EQ(path.state.shadow, byFrame);

  // The loading ring casts none.
  auto loading = std::make_shared<CircularProgressBarView>(CGRect::make(0, 0, 50, 50));
  loading->setProgressBarStyle(CircularProgressBarStyleLoading);
  loading->setProgress(0.5);
  loop().advance(1);
  auto& arc = *loading->arcLayer();
  arc.setNeedsDisplay();
  arc.displayIfNeeded();
  ASSERT_TRUE(arc.contents() && arc.contents()->recording());
  const auto strokes = arc.contents()->recording()->strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_FALSE(strokes[0]->state.shadow);
}

TEST_F(RingTest, TheEndAngleIsObservedFromTheFirstSetUpUntilTheRingLeavesItsSuperview) {
  auto fresh = std::make_shared<CircularProgressBarView>(CGRect::make(0, 0, 100, 100));
  fresh->setDelegate(listener);
  listener->heard.clear();
  // The first set-up starts the observation with the arc at 0 already.
  fresh->setProgressBarStyle(CircularProgressBarStyleDisc);
  EXPECT_TRUE(listener->heard.empty());
  // Whoever sets the end angle, it is heard.
  fresh->arcLayer()->setEndAngle(kCircularProgressPi);
  fresh->setProgress(0.75);
  fresh->setFrame(CGRect::make(0, 0, 100, 100));
  // An angle of pi out of 2 pi is 0.5; then come setProgress and the frame's set-up, heard without
  // the loop advancing.
  EXPECT_EQ(listener->heard, (std::vector<double>{0.5, 0.75, 0}));

  show(fresh);
  fresh->removeFromSuperview();
  listener->heard.clear();
  // Ended for good: a later set-up does not observe again.
  fresh->setProgressBarStyle(CircularProgressBarStyleDisc);
  fresh->setProgress(0.5);
  fresh->arcLayer()->setEndAngle(kCircularProgressPi);
  EXPECT_TRUE(listener->heard.empty());
}

}  // namespace
}  // namespace zelvo
