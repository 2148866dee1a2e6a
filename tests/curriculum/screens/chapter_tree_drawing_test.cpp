/*
 * Checks the drawing of the chapter tree by reading back recorded drawing operations instead of
 * pixels. painted() forces a layer to redraw and returns its path operations, which the tests
 * compare with expected circles for the state disc and a dotted stroke for the guide line. The
 * later tests follow the line inside ZVTreeView: it is laid out again when the table's content
 * size changes, until the tree is removed from its parent or freed.
 */
#include <gtest/gtest.h>

#include <variant>

#include "platform/graphics/recording_context.h"
#include "src/core/model/color_tool.h"
#include "src/curriculum/screens/multi_state_view.h"
#include "src/curriculum/screens/subline_layer.h"
#include "src/curriculum/screens/zv_tree_view.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPath;
using platform::CGRect;
using platform::DrawOp;

// What the layer paints now, once redrawn.
std::vector<DrawOp> painted(platform::CALayer& layer) {
  // Marks the layer dirty first, as displayIfNeeded() would otherwise skip a layer that has
  // nothing pending. A layer without recorded contents gives an empty list.
  layer.setNeedsDisplay();
  layer.displayIfNeeded();
  std::vector<DrawOp> ops;
  if (auto image = layer.contents(); image && image->recording()) {
    for (const auto& op : image->recording()->ops) {
      if (op.kind == DrawOp::Kind::Path) ops.push_back(op);
    }
  }
  return ops;
}

// The result points into op's path, so op must outlive it.
const CGPath::Arc* arcOf(const DrawOp& op) {
  for (const auto& element : op.path.elements()) {
    if (auto* arc = std::get_if<CGPath::Arc>(&element)) return arc;
  }
  return nullptr;
}

// A missing colour becomes 0, which equals none of the expected values because those are all
// opaque.
std::uint32_t argb(const std::optional<platform::UIColor>& color) {
  return color ? static_cast<std::uint32_t>(ColorTool::colorToInt(*color)) : 0;
}

using ChapterTreeDrawingTest = testkit::WindowTest;

TEST_F(ChapterTreeDrawingTest, TheDiscDrawsEachStateAroundTheMiddleOfItsRectangle) {
  struct Circle {
    bool filled;
    double radius;
    std::uint32_t colour;
    double lineWidth;
  };
  struct Case {
    // States outside 0 to 2 paint no circles.
    std::int64_t state;
    std::vector<Circle> circles;
  };
  // 20 x 20: r = 10 round (10, 10).
  const Case cases[] = {
      {0, {{true, 6, 0xFFE6E6E6, 0}}},
      {1, {{false, 3.5, 0xFF0099FE, 2}}},
      {2, {{true, 10, 0xFF0099FE, 0}, {false, 8, 0xFFFFFFFF, 2}}},
      {3, {}},
      {-1, {}},
  };
  // The origin (5, 5) must not move the drawing: centres are in the view's own coordinates and
  // stay at (10, 10). One disc runs through all states, so nothing may linger from the state
  // before.
  auto disc = std::make_shared<MultiStateView>(0, CGRect::make(5, 5, 20, 20));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.state);
    disc->setCurrentState(c.state);
    EXPECT_EQ(disc->currentState(), c.state);
    auto ops = painted(disc->layer());
    ASSERT_EQ(ops.size(), c.circles.size());
    for (std::size_t i = 0; i < ops.size(); ++i) {
      const auto& expected = c.circles[i];
      auto* arc = arcOf(ops[i]);
      ASSERT_TRUE(arc);
      EXPECT_EQ(arc->center, (platform::CGPoint{10, 10}));
      EXPECT_DOUBLE_EQ(arc->radius, expected.radius);
      EXPECT_EQ(ops[i].fills(), expected.filled);
      // A filled circle is judged by its fill colour and an outlined one by its stroke colour;
      // line width counts only for the latter.
      EXPECT_EQ(argb(expected.filled ? ops[i].state.fillColor : ops[i].state.strokeColor), expected.colour);
      if (!expected.filled) {
        EXPECT_DOUBLE_EQ(ops[i].state.lineWidth, expected.lineWidth);
      }
    }
  }
}

TEST_F(ChapterTreeDrawingTest, TheDiscTakesWholePointsOfItsShorterSide) {
  // Width 31 halves to 15.5 and is cut to 15, while height 21.6 is cut to 21 before halving and to
  // 10 after it.
  auto disc = std::make_shared<MultiStateView>(2, CGRect::make(0, 0, 31, 21.6));
  auto ops = painted(disc->layer());
  ASSERT_EQ(ops.size(), 2u);
  // r = int(int(21.6) x 0.5) = 10, centre (15, 10).
  EXPECT_EQ(arcOf(ops[0])->center, (platform::CGPoint{15, 10}));
  EXPECT_DOUBLE_EQ(arcOf(ops[0])->radius, 10);
}

TEST_F(ChapterTreeDrawingTest, TheGuideLineIsAColumnOfRoundDotsEveryTenPoints) {
  auto line = std::make_shared<SublineLayer>();
  line->setFrame(CGRect::make(0, 0, 5, 120));
  line->setDrawHeight(100);
  auto ops = painted(*line);
  ASSERT_EQ(ops.size(), 1u);
  const auto& stroke = ops[0];
  EXPECT_TRUE(stroke.strokes());
  EXPECT_EQ(stroke.path.elements(),
            (std::vector<CGPath::Element>{CGPath::MoveTo{{2.5, 0}}, CGPath::LineTo{{2.5, 100}}}));
  // The line is as wide as the layer, which puts its path at x 2.5, and its length is the draw
  // height of 100, not the frame's 120.
  EXPECT_DOUBLE_EQ(stroke.state.lineWidth, 5);
  EXPECT_EQ(stroke.state.lineCap, platform::CGLineCap::Round);
  EXPECT_EQ(stroke.state.lineDashPhase, 0);
  // A dash of length 0 with round caps paints a dot as wide as the line, so there are 5-point dots
  // starting every 10 points.
  EXPECT_EQ(stroke.state.lineDashLengths, (std::vector<double>{0, 10}));
  EXPECT_EQ(argb(stroke.state.strokeColor), 0xFFE6E6E6u);
  EXPECT_EQ(argb(stroke.state.fillColor), 0xFFE6E6E6u);
}

TEST_F(ChapterTreeDrawingTest, ALineWithoutPositiveSizePaintsNothing) {
  // Covers a negative height, a zero height and a zero width; in the last case the draw height of
  // 50 alone is not enough to paint.
  for (auto frame : {CGRect::make(0, 32, 5, -32), CGRect::make(0, 0, 5, 0), CGRect::make(0, 0, 0, 50)}) {
    auto line = std::make_shared<SublineLayer>();
    line->setFrame(frame);
    line->setDrawHeight(frame.height());
    line->display();
    EXPECT_FALSE(line->contents());
  }
}

class TreeLineTest : public testkit::WindowTest {
 protected:
  std::shared_ptr<ZVTreeView> tree = std::make_shared<ZVTreeView>(CGRect::make(0, 0, 320, 400));
  // Declared after tree because it is initialised from it. It also keeps the table alive once a
  // test lets go of the tree.
  std::shared_ptr<platform::UITableView> table = tree->tableView();
};

TEST_F(TreeLineTest, AnEmptyTableGivesALineAbove32PointsThatPaintsNothing) {
  auto line = tree->lineLayer();
  ASSERT_TRUE(line);
  ASSERT_FALSE(table->layer().sublayers().empty());
  EXPECT_EQ(table->layer().sublayers().front(), line);
  // Set as (35, 32, 5, -32): 32 points tall upwards from y 32.
  EXPECT_EQ(line->bounds().size, (platform::CGSize{5, -32}));
  // The position is the middle of the frame as set: 35 + 5 / 2 = 37.5 and 32 - 32 / 2 = 16.
  EXPECT_EQ(line->position(), (platform::CGPoint{37.5, 16}));
  EXPECT_EQ(line->drawHeight(), -32);
  EXPECT_FALSE(line->contents());
}

TEST_F(TreeLineTest, EveryContentSizeChangeRedrawsTheLineFor32PointsLessAtEachEnd) {
  table->setContentSize({320, 200});
  auto line = tree->lineLayer();
  EXPECT_EQ(line->frame(), CGRect::make(32.5, 32, 5, 200));
  // The frame keeps the full content height, while the dots cover 200 - 2 x 32 = 136 points.
  EXPECT_EQ(line->drawHeight(), 136);
  ASSERT_TRUE(line->contents());
  // The scroll offset shifts the line as well: y becomes 32 - 50 = -18, and the draw height 300 -
  // 64 = 236.
  table->setContentOffset({0, 50});
  table->setContentSize({320, 300});
  EXPECT_EQ(line->frame(), CGRect::make(32.5, -18, 5, 300));
  EXPECT_EQ(line->drawHeight(), 236);
  // refreshLines does the same work on request.
  line->setDrawHeight(0);
  tree->refreshLines();
  EXPECT_EQ(line->drawHeight(), 236);
}

TEST_F(TreeLineTest, RemovalEndsTheWatchForGood) {
  auto parent = std::make_shared<platform::UIView>(CGRect::make(0, 0, 320, 400));
  parent->addSubview(tree);
  table->setContentSize({320, 200});
  tree->removeFromSuperview();
  table->setContentSize({320, 300});
  // The height of 200 from before the removal shows that the later size change no longer reached
  // the line.
  EXPECT_EQ(tree->lineLayer()->frame().height(), 200);
  // Removing again, or showing it again, does not start it anew.
  tree->removeFromSuperview();
  parent->addSubview(tree);
  table->setContentSize({320, 400});
  EXPECT_EQ(tree->lineLayer()->frame().height(), 200);
}

TEST_F(TreeLineTest, AFreedTreeNoLongerWatchesItsTable) {
  // Expiry after reset() proves that nothing else, the table included, holds a strong reference to
  // the tree.
  std::weak_ptr<ZVTreeView> gone = tree;
  tree.reset();
  ASSERT_TRUE(gone.expired());
  table->setContentSize({320, 300});  // would reach the freed tree
  EXPECT_EQ(table->contentSize().height, 300);
}

}  // namespace
}  // namespace zelvo
