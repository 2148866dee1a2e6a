/*
 * Sets up seven small controls and checks what they draw, what their animations show and what
 * values they keep. Drawing checks force a redraw and read the operations recorded in the layer's
 * contents. Animation checks put the layer in the fixture's window, step the fixture's loop by a
 * set time and read either the presented value or a fresh drawing, since the model value alone
 * does not show the movement. The last test covers values attached to plain views and how long
 * those values live.
 */
#include <gtest/gtest.h>

#include "platform/graphics/recording_context.h"
#include "src/controls/auto_label.h"
#include "src/controls/gradient_layer.h"
#include "src/controls/number_layer.h"
#include "src/controls/rounded_button.h"
#include "src/controls/scroll_rect_layer.h"
#include "src/controls/single_line_view.h"
#include "src/controls/ui_view_empty_view.h"
#include "src/core/model/color_tool.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::DrawOp;
using platform::UIColor;

// What a layer draws of its own now.
std::vector<DrawOp> drawn(platform::CALayer& layer, DrawOp::Kind kind) {
  // Marking the layer first makes displayIfNeeded draw again; otherwise the list could come from
  // contents made before the last setter.
  layer.setNeedsDisplay();
  layer.displayIfNeeded();
  std::vector<DrawOp> ops;
  // A layer without contents and one whose image has no recording both give an empty list. The
  // operations are copied, so a result stays usable after the next redraw replaces the image.
  if (auto image = layer.contents(); image && image->recording()) {
    for (auto* op : image->recording()->opsOfKind(kind)) ops.push_back(*op);
  }
  return ops;
}

// Packs a colour with alpha in the top byte, then red, green and blue, so one comparison covers
// all four: opaque red is 0xFFFF0000.
std::uint32_t argb(const UIColor& color) { return ColorTool::colorToInt(color); }

class SmallViews : public testkit::WindowTest {};

TEST_F(SmallViews, GradientsRunFromTheStartColourByDirection) {
  auto strip = GradientLayer::layer();
  strip->setFrame(CGRect::make(0, -4, 320, 4));
  EXPECT_TRUE(drawn(*strip, DrawOp::Kind::LinearGradient).empty());  // no colours yet
  // Black at alpha 0x10 fades to fully transparent. The two ends differ, so the colour checks
  // below would notice if they were swapped.
  strip->setStartColor(ColorTool::colorFromHex(0x10000000));
  strip->setEndColor(ColorTool::colorFromHex(0));
  struct Case {
    std::int64_t direction;
    CGPoint start, end;
  };
  // Directions 0 to 3 run down, right, up and left. The points are in the layer's own coordinates:
  // the frame starts at y -4, yet the gradient runs between 0 and 4.
  for (auto [direction, start, end] :
       {Case{0, {0, 0}, {0, 4}}, Case{1, {0, 0}, {320, 0}}, Case{2, {0, 4}, {0, 0}}, Case{3, {320, 0}, {0, 0}}}) {
    strip->setDirection(direction);
    auto ops = drawn(*strip, DrawOp::Kind::LinearGradient);
    ASSERT_EQ(ops.size(), 1u) << direction;
    EXPECT_EQ(ops[0].start, start) << direction;
    EXPECT_EQ(ops[0].end, end) << direction;
    EXPECT_EQ(ops[0].gradientOptions, 0u);
    ASSERT_EQ(ops[0].gradient.colors.size(), 2u);
    EXPECT_EQ(argb(ops[0].gradient.colors[0]), 0x10000000u);
    EXPECT_EQ(argb(ops[0].gradient.colors[1]), 0u);
    EXPECT_EQ(ops[0].gradient.locations, (std::vector<double>{0, 1}));
  }
  // 4 is the first value past the known directions. Both colours are still set, so the empty
  // result comes from the direction alone, with no fallback to one of the four.
  strip->setDirection(4);
  EXPECT_TRUE(drawn(*strip, DrawOp::Kind::LinearGradient).empty());
}

TEST_F(SmallViews, ALineRunsAlongTheTopOrDownTheLeftInItsColour) {
  auto line = std::make_shared<SingleLineView>(CGRect::make(12, 44, 226, 1));
  line->setBackgroundColor(UIColor::clearColor());
  line->setDirection(true);
  // 0xFFE4E4E4 is above the largest signed 32-bit value, hence the cast. The bits survive it, and
  // the stroke colour below reads back as the same number.
  line->setColor(static_cast<std::int32_t>(0xFFE4E4E4));
  auto strokes = drawn(line->layer(), DrawOp::Kind::Path);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].state.lineWidth, 1);
  EXPECT_EQ(argb(*strokes[0].state.strokeColor), 0xFFE4E4E4u);
  // The line ends at x 226, the view's width, and at y 0. The frame's origin of (12, 44) plays no
  // part in the path.
  EXPECT_EQ(strokes[0].path.elements().back(), platform::CGPath::Element(platform::CGPath::LineTo{{226, 0}}));

  auto vertical = std::make_shared<SingleLineView>(CGRect::make(0, 0, 1, 30));
  vertical->setColor(0x000000FF);  // no alpha byte, but blue: opaque
  strokes = drawn(vertical->layer(), DrawOp::Kind::Path);
  ASSERT_EQ(strokes.size(), 1u);
  EXPECT_EQ(strokes[0].path.elements().back(), platform::CGPath::Element(platform::CGPath::LineTo{{0, 30}}));
  EXPECT_EQ(argb(*strokes[0].state.strokeColor), 0xFF0000FFu);
  vertical->setColor(0x00FF0000);  // no alpha byte, only red: invisible
  EXPECT_EQ(drawn(vertical->layer(), DrawOp::Kind::Path)[0].state.strokeColor->alpha(), 0);

  line->setUIColor(UIColor::colorWithRGBA(1, 0, 0, 1));
  // Setting a UIColor must also update the integer colour. The cast to unsigned comes before the
  // shift because an opaque colour is negative as a signed value, and shifting that would give -1
  // and not 0xFF.
  EXPECT_EQ(static_cast<std::uint32_t>(line->color()) >> 24, 0xFFu);
  EXPECT_EQ(argb(*drawn(line->layer(), DrawOp::Kind::Path)[0].state.strokeColor), 0xFFFF0000u);
}

TEST_F(SmallViews, ANumberCountsToItsNewValueAndShowsSixDecimals) {
  auto number = NumberLayer::layer();
  number->setFontString("Helvetica");
  number->setFontSize(14);
  number->setFrame(CGRect::make(0, 0, 100, 20));
  ASSERT_EQ(number->sublayers().size(), 1u);
  EXPECT_EQ(number->textLayer()->frame(), CGRect::make(0, 0, 100, 20));
  EXPECT_EQ(number->textLayer()->alignmentMode(), platform::kCAAlignmentCenter);
  window().layer().addSublayer(number);

  number->setNumber(12);
  // The model value is 12 at once. Only the presentation value counts up, so the two are read
  // separately.
  EXPECT_EQ(number->number(), 12);
  loop().advance(0.15);
  double midway = platform::layerDouble(number->presentationValueForKey("number"));
  EXPECT_GT(midway, 6);  // ease out: more than half way at half the time
  EXPECT_LT(midway, 12);
  EXPECT_NE(number->textLayer()->string(), "12.000000");
  // 0.15 + 0.2 = 0.35 s, which passes the end of the 0.3 s count, so the text must have reached
  // the final value.
  loop().advance(0.2);
  testkit::updateUI();
  EXPECT_EQ(number->textLayer()->string(), "12.000000");
  EXPECT_EQ(number->textLayer()->fontSize(), 14);

  // A new value while counting starts from what is on screen.
  number->setNumber(0);
  loop().advance(0.1);
  number->setNumber(100);
  // No time passes after setNumber(100), so this is the value the new count starts from. Starting
  // from the model value would give 0 and starting from the old number would give 12; the strict
  // bounds rule out both.
  double from = platform::layerDouble(number->presentationValueForKey("number"));
  EXPECT_GT(from, 0);
  EXPECT_LT(from, 12);
}

TEST_F(SmallViews, TheIndicatorRectangleSlidesToItsNewOffset) {
  auto indicator = ScrollRectLayer::layer();
  indicator->setFrame(CGRect::make(0, 0, 375, 40));
  indicator->setRectWidth(60);
  indicator->setRectOffset(100);
  window().layer().addSublayer(indicator);
  // Lets any slide begun by the first offset finish, so that the box is read at rest.
  loop().advance(0.3);
  auto fills = drawn(*indicator, DrawOp::Kind::Path);
  ASSERT_EQ(fills.size(), 1u);
  // The offset gives x, the rectangle's width gives 60, and the height is the layer's full 40.
  EXPECT_EQ(fills[0].path.boundingBox(), CGRect::make(100, 0, 60, 40));
  EXPECT_EQ(argb(*fills[0].state.fillColor), 0xFF0099FEu);

  indicator->setRectOffset(200);
  loop().advance(0.15);
  // The redraw in the middle of the slide must use the presented offset and not the model's 200. A
  // second step of 0.15 s completes the 0.3 s slide.
  double x = drawn(*indicator, DrawOp::Kind::Path)[0].path.boundingBox().minX();
  EXPECT_GT(x, 100);
  EXPECT_LT(x, 200);
  loop().advance(0.15);
  EXPECT_EQ(drawn(*indicator, DrawOp::Kind::Path)[0].path.boundingBox(), CGRect::make(200, 0, 60, 40));
}

TEST_F(SmallViews, AnAutoLabelWrapsAtItsOwnWidthAfterTheNextLayout) {
  auto label = std::make_shared<AutoLabel>(CGRect::make(0, 0, 100, 40));
  show(label);
  label->setFrame(CGRect::make(0, 0, 200, 40));
  // The wrap width is read only after a layout pass. The label is marked here and updateUI runs
  // the pending layout, which must take the width from the new 200 and not the 100 it was built
  // with.
  label->setNeedsLayout();
  testkit::updateUI();
  EXPECT_EQ(label->preferredMaxLayoutWidth(), 200);
}

TEST_F(SmallViews, TheRoundedButtonHasItsBorderedBackgroundAndTextLayers) {
  RoundedButton button(CGRect::make(0, 0, 80, 30));
  EXPECT_EQ(argb(button.layer().borderColor()), 0xFF0099FEu);
  EXPECT_EQ(button.layer().borderWidth(), 1);
  EXPECT_EQ(button.layer().cornerRadius(), 5);
  ASSERT_EQ(button.layer().sublayers().size(), 2u);
  EXPECT_EQ(button.backgroundLayer()->cornerRadius(), 5);
  EXPECT_EQ(button.labelLayer()->string(), "xxx");
  button.setFrame(CGRect::make(0, 0, 120, 40));
  // Resizing must keep the same number of sublayers; building the pair again without removing the
  // old one would give four.
  EXPECT_EQ(button.layer().sublayers().size(), 2u);
  // The text layer keeps the 80 by 30 it got at construction, although the button is now 120 by
  // 40.
  EXPECT_EQ(button.labelLayer()->frame().size, (platform::CGSize{80, 30}));
  EXPECT_EQ(button.title(), nullptr);
}

TEST_F(SmallViews, EmptyViewValuesAreKeptPerViewAndChangeNothingOfTheTree) {
  auto view = std::make_shared<platform::UIView>(CGRect::make(0, 0, 100, 100));
  auto other = std::make_shared<platform::UIView>(CGRect::make(0, 0, 100, 100));
  auto empty = std::make_shared<platform::UIView>();
  auto failed = std::make_shared<platform::UIView>();
  int calls = 0;
  // Both blocks raise the same counter, so one number shows whether either of them ran. They
  // capture it by reference and must not be called after this test returns.
  UIViewEmptyView::setViewContentCheckingBlock(*view, [&] { return ++calls, true; });
  UIViewEmptyView::setReloadViewContentBlock(*view, [&] { ++calls; });
  UIViewEmptyView::setEmptyView(*view, empty);
  UIViewEmptyView::setFailedView(*view, failed);
  EXPECT_EQ(UIViewEmptyView::currentState(*view), 0);
  UIViewEmptyView::setViewNetworkState(*view, 2);

  EXPECT_EQ(UIViewEmptyView::currentState(*view), 2);
  EXPECT_EQ(UIViewEmptyView::emptyView(*view), empty);
  EXPECT_EQ(UIViewEmptyView::failedView(*view), failed);
  ASSERT_TRUE(UIViewEmptyView::viewContentCheckingBlock(*view));
  EXPECT_TRUE(UIViewEmptyView::viewContentCheckingBlock(*view)());
  // Only checked for being set. Calling it would raise the counter to 2 and break the checks on
  // calls.
  EXPECT_TRUE(UIViewEmptyView::reloadViewContentBlock(*view));
  EXPECT_EQ(calls, 1);  // only the call above: the state change runs no block
  EXPECT_EQ(UIViewEmptyView::currentState(*other), 0);
  EXPECT_EQ(UIViewEmptyView::emptyView(*other), nullptr);
  EXPECT_FALSE(UIViewEmptyView::reloadViewContentBlock(*other));

  // Neither the empty view nor the failed view is put in the tree, and subviews come and go as
  // on a view without the values.
  auto a = std::make_shared<platform::UIView>();
  auto b = std::make_shared<platform::UIView>();
  // The same steps run on the view with values and on the plain one, with the hooks called by hand
  // after each insertion and before the removal of a. Inserting b at index 0 puts it behind a,
  // which gives {b, a}. Both are removed by the end of a round, so the second parent starts with
  // views that have no superview.
  for (auto* parent : {view.get(), other.get()}) {
    parent->addSubview(a);
    UIViewEmptyView::didAddSubview(*parent, a.get());
    parent->insertSubview(b, 0);
    UIViewEmptyView::didAddSubview(*parent, b.get());
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<platform::UIView>>{b, a}));
    UIViewEmptyView::willRemoveSubview(*parent, a.get());
    a->removeFromSuperview();
    EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<platform::UIView>>{b}));
    b->removeFromSuperview();
  }
  EXPECT_EQ(empty->superview(), nullptr);
  EXPECT_EQ(failed->superview(), nullptr);
  EXPECT_EQ(calls, 1);

  // The values go with their view: its empty view is let go once another view is written to.
  std::weak_ptr<platform::UIView> emptyAlive = empty;
  // With the test's own references to the empty view and its owner gone, only the stored values
  // could still keep the empty view alive. The write to the other view is the step that clears
  // them, and the weak pointer watches this without owning anything.
  empty.reset();
  view.reset();
  UIViewEmptyView::setViewNetworkState(*other, 1);
  EXPECT_TRUE(emptyAlive.expired());
}

}  // namespace
}  // namespace zelvo
