#include <gtest/gtest.h>

#include <cmath>

#include "platform/ui/view.h"
#include "src/controls/circular_progress_bar_view.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/screenshot_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::RGBA8;

class RingLookTest : public testkit::ScreenshotTest {};

// The point at the fraction of a turn clockwise from 12 o'clock, on a circle about the centre.
CGPoint onCircle(CGPoint centre, double radius, double turn) {
  double angle = turn * 2 * M_PI;
  return {centre.x + radius * std::sin(angle), centre.y - radius * std::cos(angle)};
}

TEST_F(RingLookTest, TheDiscRingAtSixTenths) {
  auto page = std::make_shared<platform::UIView>(window().bounds());
  page->setBackgroundColor(ColorTool::colorFromHex(0xFF0099FE));
  auto ring = std::make_shared<CircularProgressBarView>(CGRect::make(112.5, 200, 150, 150));
  ring->setProgressBarStyle(CircularProgressBarStyleDisc);
  page->addSubview(ring);
  show(page);
  ring->setProgress(0.6);
  loop().advance(1);
  auto shot = screenshot();

  const CGPoint centre{187.5, 275};
  // Half the frame less the stroke and the room the arc layer keeps.
  const double arcRadius = 75 - 5 - 5;
  auto light = [](RGBA8 p) { return p.r > 200 && p.g > 200 && p.b > 200; };
  // The arc is drawn from 12 o'clock to 0.6 of a turn and not beyond.
  for (double turn : {0.1, 0.3, 0.5}) EXPECT_TRUE(light(shot.pixelAt(onCircle(centre, arcRadius, turn)))) << turn;
  for (double turn : {0.7, 0.85}) EXPECT_FALSE(light(shot.pixelAt(onCircle(centre, arcRadius, turn)))) << turn;
  // Inside the disc the page shows through lightened; outside it is the page itself.
  RGBA8 disc = shot.pixelAt(centre);
  RGBA8 outside = shot.pixelAt({20, 600});
  EXPECT_EQ(outside, (RGBA8{0x00, 0x99, 0xFE, 0xFF}));
  EXPECT_GT(disc.r, outside.r);
  EXPECT_GT(disc.b, 0xE0);
}

}  // namespace
}  // namespace zelvo
