/*
 * Checks layers with special content, a table controller and targets linked during construction.
 * The layer tests render into a recording context and inspect the recorded drawing operations
 * instead of pixels, or examine a trimmed path directly. The controller and control tests need a
 * window, because they depend on appearance calls and on real touches.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/ui/control.h"
#include "platform/ui/gestures.h"
#include "platform/ui/ca_gradient_layer.h"
#include "platform/ui/shape_layer.h"
#include "platform/ui/table_view_controller.h"
#include "platform/ui/text_layer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::WindowTest;

TEST(ShapeLayer, StrokesThePartBetweenStrokeStartAndEnd) {
  CGPath ring;
  // A full turn that starts at the top, since y grows downwards: from -π/2 to 1.5π is 2π.
  ring.addArc({50, 50}, 20, -M_PI / 2, 1.5 * M_PI, ArcDirection::IncreasingAngle);
  // Half of the 2π turn is π, so the trimmed arc runs from -π/2 to π/2. It is the second element
  // of the result.
  auto half = CAShapeLayer::trimmedPath(ring, 0, 0.5);
  ASSERT_EQ(half.elements().size(), 2u);
  auto arc = std::get<CGPath::Arc>(half.elements()[1]);
  EXPECT_NEAR(arc.startAngle, -M_PI / 2, 1e-12);
  EXPECT_NEAR(arc.endAngle, M_PI / 2, 1e-12);

  CGPath box;
  box.addRect(CGRect::make(0, 0, 10, 10));  // 40 long
  // The fractions apply to the length of the whole outline: 0.125 × 40 = 5 and 0.375 × 40 = 15.
  // The piece covers the last 5 points of the top side and the first 5 of the right side, and the
  // corner between them needs a line of its own.
  auto middle = CAShapeLayer::trimmedPath(box, 0.125, 0.375);  // from (5, 0) round the corner to (10, 5)
  ASSERT_EQ(middle.elements().size(), 3u);
  EXPECT_EQ(std::get<CGPath::MoveTo>(middle.elements()[0]).point, (CGPoint{5, 0}));
  EXPECT_EQ(std::get<CGPath::LineTo>(middle.elements()[1]).point, (CGPoint{10, 0}));
  EXPECT_EQ(std::get<CGPath::LineTo>(middle.elements()[2]).point, (CGPoint{10, 5}));
  // An equal start and end leave no length, and the result is an empty path rather than a single
  // point.
  EXPECT_TRUE(CAShapeLayer::trimmedPath(box, 0.5, 0.5).isEmpty());
}

TEST(ShapeLayer, RendersFillThenStroke) {
  auto layer = CAShapeLayer::layer();
  layer->setFrame(CGRect::make(0, 0, 100, 100));
  CGPath p;
  p.addEllipse(CGRect::make(10, 10, 80, 80));
  layer->setPath(p);
  // Without a fill colour no fill operation may be recorded at all, not even a transparent one.
  layer->setFillColor(std::nullopt);
  layer->setStrokeColor(UIColor::whiteColor());
  layer->setLineWidth(3);
  layer->setLineCap(kCALineCapRound);
  RecordingContext context;
  layer->renderInContext(context);
  EXPECT_TRUE(context.recording().fills().empty());
  auto strokes = context.recording().strokes();
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0]->state.lineWidth, 3);
  EXPECT_EQ(strokes[0]->state.lineCap, CGLineCap::Round);
  EXPECT_EQ(strokes[0]->path, p);
}

TEST(GradientLayer, DrawsBetweenUnitPointsOfItsBounds) {
  auto layer = CAGradientLayer::layer();
  // The frame lies above its parent's origin, at y = -4, and the expected points do not contain
  // this offset, because drawing happens in the layer's own bounds.
  layer->setFrame(CGRect::make(0, -4, 320, 4));
  layer->setColors({UIColor::colorWithRGBA(0, 0, 0, 0x10 / 255.0), UIColor::clearColor()});
  // Unit coordinates are scaled by the bounds: y = 1 becomes 1 × 4 = 4 and y = 0 stays 0, so the
  // gradient runs from the lower edge up.
  layer->setStartPoint({0, 1});
  layer->setEndPoint({0, 0});
  RecordingContext context;
  layer->renderInContext(context);
  auto gradients = context.recording().opsOfKind(DrawOp::Kind::LinearGradient);
  ASSERT_EQ(gradients.size(), 1u);
  EXPECT_EQ(gradients[0]->start, (CGPoint{0, 4}));
  EXPECT_EQ(gradients[0]->end, (CGPoint{0, 0}));
  EXPECT_EQ(gradients[0]->gradient.colors.size(), 2u);
}

TEST(TextLayer, DrawsItsStringInItsFontAndAlignment) {
  auto layer = CATextLayer::layer();
  layer->setFrame(CGRect::make(0, 0, 80, 20));
  layer->setString("12.000000");
  layer->setFontName("Helvetica");
  layer->setFontSize(14);
  layer->setForegroundColor(UIColor::blackColor());
  layer->setAlignmentMode(kCAAlignmentCenter);
  RecordingContext context;
  layer->renderInContext(context);
  auto texts = context.recording().texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text.string(), "12.000000");
  // The font name and the size are set separately and have to arrive in the text as one font.
  EXPECT_EQ(texts[0]->text.attributesAtIndex(0).font, UIFont::fontWithName("Helvetica", 14));
  EXPECT_EQ(texts[0]->textOptions.alignment, NSTextAlignment::Center);
}

// Gives the table a fixed three rows. The test never connects a data source, so reading 3 from the
// table shows that the controller serves its own table.
class Numbers : public UITableViewController {
 public:
  std::int64_t tableViewNumberOfRowsInSection(UITableView&, std::int64_t) override { return 3; }
  std::shared_ptr<UITableViewCell> tableViewCellForRowAtIndexPath(UITableView&, const NSIndexPath&) override {
    return std::make_shared<UITableViewCell>();
  }
};

class TableController : public WindowTest {};

TEST_F(TableController, ServesItsOwnTableAndClearsTheSelectionOnReturn) {
  auto controller = std::make_shared<Numbers>();
  showRoot(controller);
  auto table = controller->tableView();
  ASSERT_TRUE(table);
  EXPECT_EQ(table->numberOfRowsInSection(0), 3);
  table->selectRowAtIndexPath(NSIndexPath{0, 1}, false, UITableViewScrollPosition::None);
  // Plays a disappearance and then a return by hand. The first argument says whether the view is
  // appearing; the selection made before must be gone after the second pair of calls.
  controller->beginAppearanceTransition(false, false);
  controller->endAppearanceTransition();
  controller->beginAppearanceTransition(true, false);
  controller->endAppearanceTransition();
  EXPECT_FALSE(table->indexPathForSelectedRow());
}

// A control that wires its own recogniser to itself while it is being constructed.
class SelfWired : public UIControl {
 public:
  SelfWired() : UIControl(CGRect::make(0, 0, 50, 50)) {
    auto tap = std::make_shared<UITapGestureRecognizer>();
    // While the constructor runs, no shared_ptr owns the control yet, so the link is taken before
    // there is an owner to refer to. It still has to fire once make_shared has finished.
    tap->addTarget(weak_from_this(), [this](UIGestureRecognizer&) { ++taps; });
    addGestureRecognizer(tap);
  }
  int taps = 0;
};

class Wiring : public WindowTest {};

TEST_F(Wiring, ALinkTakenDuringConstructionStillFires) {
  auto control = std::make_shared<SelfWired>();
  // The control must be in a window before the tap, as the touch has to reach its recogniser.
  show(control);
  testkit::tap(*control);
  EXPECT_EQ(control->taps, 1);
}

}  // namespace
}  // namespace zelvo::platform
