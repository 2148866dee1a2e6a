/*
 * Tests a strip of titles with a bar under the selected one, unread dots and a separator line. The
 * selection changes in two ways that must stay apart: switchToPosition recolours the titles and
 * slides the bar, while a tap recolours them in fixed colours, records the position and tells the
 * delegate but leaves the bar where it is. Expected text sizes come from the platform's own
 * measuring, so the checks hold no font widths of their own.
 */
#include "src/controls/title_page_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::DrawOp;
using platform::UIColor;
using platform::UIFont;

std::uint32_t titleArgb(const UIColor& color) { return ColorTool::colorToInt(color); }

std::vector<std::uint32_t> colours(const TitlePageControl& strip) {
  std::vector<std::uint32_t> found;
  for (auto& label : strip.titleViews()) found.push_back(titleArgb(label->textColor()));
  return found;
}

// The paths the strip draws of its own now.
std::vector<DrawOp> paths(TitlePageControl& strip) {
  // A forced redraw makes the list reflect the current flags and colours. It is empty if the strip
  // has no contents or no recording.
  strip.layer().setNeedsDisplay();
  strip.layer().displayIfNeeded();
  std::vector<DrawOp> ops;
  if (auto image = strip.layer().contents(); image && image->recording()) {
    for (auto* op : image->recording()->opsOfKind(DrawOp::Kind::Path)) ops.push_back(*op);
  }
  return ops;
}

class TitlePageClicks : public TitlePageControlDelegate {
 public:
  void titlePageControl(TitlePageControl&, std::int64_t position) override { positions.push_back(position); }
  std::vector<std::int64_t> positions;
};

const std::vector<std::string> kTitles{"通知", "私信", "评论"};

class TitlePageControlTest : public testkit::WindowTest {};

TEST_F(TitlePageControlTest, TitlesShareTheWidthAndTheBarUnderlinesTheFirstText) {
  TitlePageControl strip(kTitles, CGRect::make(0, 64, 320, 40));
  ASSERT_EQ(strip.titleViews().size(), 3u);
  // The size of this one title is used for all three, so the titles must measure the same for the
  // checks below to hold.
  auto text = platform::measureText("私信", UIFont::systemFontOfSize(17), {9999, 17});
  for (std::size_t i = 0; i < 3; ++i) {
    // 320 / 3 is cut to 106, which leaves 2 points unused at the right. The text is centred in its
    // cell, around 106 / 2 = 53 and 40 / 2 = 20.
    EXPECT_EQ(strip.titleViews()[i]->frame(), CGRect::make(106.0 * static_cast<double>(i), 0, 106, 40));
    EXPECT_EQ(strip.cachedTitleFrame()[i],
              CGRect::make(53 + 106.0 * static_cast<double>(i) - text.width / 2, 20 - text.height / 2, text.width,
                           text.height));
  }
  EXPECT_EQ(colours(strip), (std::vector<std::uint32_t>{0xFF0099FE, 0xFF666666, 0xFF666666}));
  const auto& first = strip.cachedTitleFrame()[0];
  // The bar takes the width of the text and not of the cell, and its 2 points end at the strip's
  // bottom edge: 40 - 2 = 38.
  EXPECT_EQ(strip.bottomBar()->frame(), CGRect::make(first.origin.x, 38, first.size.width, 2));
  EXPECT_EQ(titleArgb(*strip.bottomBar()->backgroundColor()), 0xFF0099FEu);
}

TEST_F(TitlePageControlTest, SwitchingSlidesTheBarAndATintChangeKeepsTheSelection) {
  auto strip = std::make_shared<TitlePageControl>(kTitles, CGRect::make(0, 64, 320, 40));
  show(strip);
  strip->switchToPosition(1);
  const auto& second = strip->cachedTitleFrame()[1];
  loop().advance(0.2);
  // The position is the bar's centre, so it is compared with the middles of the two texts. After
  // 0.2 s the bar is still on its way, and it rests after 0.4 s.
  double midway = std::get<CGPoint>(strip->bottomBar()->layer().presentationValueForKey("position")).x;
  EXPECT_GT(midway, strip->cachedTitleFrame()[0].midX());
  EXPECT_LT(midway, second.midX());
  loop().advance(0.2);
  EXPECT_EQ(strip->bottomBar()->frame(), CGRect::make(second.origin.x, 38, second.size.width, 2));

  // A theme change: the selected title takes the tint, the others the normal colour.
  strip->setTintColor(ColorTool::colorFromHex(0xFFFF8800));
  strip->setNormalColor(ColorTool::colorFromHex(0xFFAAAAAA));
  // Title 1 is still selected. Both setters must recolour existing titles at once, without another
  // switch.
  EXPECT_EQ(colours(*strip), (std::vector<std::uint32_t>{0xFFAAAAAA, 0xFFFF8800, 0xFFAAAAAA}));
  EXPECT_EQ(titleArgb(*strip->bottomBar()->backgroundColor()), 0xFFFF8800u);
  // Switching dims the others in the fixed grey, not the normal colour.
  strip->switchToPosition(2);
  EXPECT_EQ(colours(*strip), (std::vector<std::uint32_t>{0xFF666666, 0xFF666666, 0xFFFF8800}));
  // Positions 3 and -1 lie outside the three titles and are ignored, so the recorded position
  // stays at 2.
  strip->switchToPosition(3);
  strip->switchToPosition(-1);
  EXPECT_EQ(strip->recordedPosition(), 2);
}

TEST_F(TitlePageControlTest, ATapTellsTheDelegateAndShowsTheFixedColours) {
  auto strip = std::make_shared<TitlePageControl>(kTitles, CGRect::make(0, 64, 320, 40));
  // Both colours differ from the fixed blue and grey, so the check after the tap can tell which
  // pair was used.
  strip->setTintColor(ColorTool::colorFromHex(0xFFFF8800));
  strip->setNormalColor(ColorTool::colorFromHex(0xFF333333));
  show(strip);
  testkit::tap(*strip->titleViews()[1]);  // no delegate: only recolours
  EXPECT_EQ(colours(*strip), (std::vector<std::uint32_t>{0xFF666666, 0xFF0099FE, 0xFF666666}));
  auto clicks = std::make_shared<TitlePageClicks>();
  strip->setDelegate(clicks);
  // Copies the bar's frame before the tap to compare with afterwards.
  auto bar = strip->bottomBar()->frame();
  testkit::tap(*strip->titleViews()[2]);
  EXPECT_EQ(clicks->positions, (std::vector<std::int64_t>{2}));
  EXPECT_EQ(colours(*strip), (std::vector<std::uint32_t>{0xFF666666, 0xFF666666, 0xFF0099FE}));
  EXPECT_EQ(strip->recordedPosition(), 2);
  EXPECT_EQ(strip->bottomBar()->frame(), bar);  // the owner moves the bar
}

TEST_F(TitlePageControlTest, UnreadDotsSitBesideTheirTitlesAndTheLineNeedsAColour) {
  TitlePageControl strip(kTitles, CGRect::make(0, 64, 320, 40));
  EXPECT_TRUE(paths(strip).empty());  // no dots and no separator colour
  // Bit i of the flags marks title i, so 2 puts a single dot beside title 1.
  strip.setIndicatorFlags(2);
  auto ops = paths(strip);
  ASSERT_EQ(ops.size(), 1u);
  // The dot is placed by the width of the text at 14 points, while the title frames are measured
  // at 17.
  double t = platform::measureText("私信", UIFont::systemFontOfSize(14)).width;
  EXPECT_TRUE(ops[0].fills());
  EXPECT_EQ(titleArgb(*ops[0].state.fillColor), 0xFF00C12Cu);
  auto box = ops[0].path.boundingBox();
  // 159 is the middle of title 1, 106 + 53. The dot starts 10 past half the text's width, with the
  // fraction cut off, and its 5 points are centred down the strip: (40 - 5) / 2 = 17.5.
  EXPECT_NEAR(box.origin.x, std::trunc(159 + t / 2 + 10), 1e-6);
  EXPECT_NEAR(box.origin.y, 17.5, 1e-6);
  EXPECT_NEAR(box.size.width, 5, 1e-6);

  // 0b101 marks titles 0 and 2. The two dots are drawn first and the separator last, which makes
  // three paths with the line at index 2.
  strip.setIndicatorFlags(0b101);
  strip.setSeparatorColor(ColorTool::colorFromHex(0xFFE6E6E6));
  ops = paths(strip);
  ASSERT_EQ(ops.size(), 3u);
  EXPECT_NEAR(ops[0].path.boundingBox().origin.x,
              std::trunc(53 + platform::measureText("通知", UIFont::systemFontOfSize(14)).width / 2 + 10), 1e-6);
  EXPECT_TRUE(ops[2].strokes());
  EXPECT_EQ(titleArgb(*ops[2].state.strokeColor), 0xFFE6E6E6u);
  // The line runs the full width along the bottom edge, so its box has no height.
  EXPECT_EQ(ops[2].path.boundingBox(), CGRect::make(0, 40, 320, 0));
}

TEST_F(TitlePageControlTest, TheDelegateIsNotKeptAlive) {
  auto strip = std::make_shared<TitlePageControl>(kTitles, CGRect::make(0, 64, 320, 40));
  auto clicks = std::make_shared<TitlePageClicks>();
  std::weak_ptr<TitlePageClicks> watched = clicks;
  strip->setDelegate(clicks);
  // The test held the only other reference, so the recorder dies here unless the strip owns its
  // delegate.
  clicks.reset();
  EXPECT_TRUE(watched.expired());
  show(strip);
  // A tap after the delegate is gone must still go through and record the position.
  testkit::tap(*strip->titleViews()[1]);
  EXPECT_EQ(strip->recordedPosition(), 1);
}

}  // namespace
}  // namespace zelvo
