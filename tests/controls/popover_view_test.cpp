/*
 * Opens popovers at a point and checks where the bubble lands, what it draws and how it answers
 * taps. The point is given in the coordinates of a screen view, but the popover is added to that
 * view's parent and covers it, so the expected numbers include the screen's offset of 64. Frames
 * are read straight after opening, scales and alphas while a simulated clock runs, and drawing
 * through the recorded operations of the layer. Expected sizes are built on measured titles, so
 * they follow the font.
 */
#include "src/controls/popover_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/recording_context.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPath;
using platform::CGPoint;
using platform::CGRect;
using platform::DrawOp;
using platform::UIColor;
using testkit::CallLog;

class PopoverRecorder : public PopoverViewDelegate, public CallLog {
 public:
  void popoverView(PopoverView&, std::int64_t index) override { add("select" + std::to_string(index)); }
  void popoverViewWillDismiss(PopoverView&) override { add("willDismiss"); }
  void popoverViewDidDismiss(PopoverView& popover) override {
    // Tells whether the popover still had a parent when the callback came.
    add(popover.superview() ? "didDismiss in host" : "didDismiss");
  }
};

// A screen's root filling the window, with its content below a navigation bar.
class PopoverViewTest : public testkit::PopupTest {
 protected:
  // The popover needs a parent above the screen view to attach to, so the screen is put into root
  // and not shown by itself.
  PopoverViewTest() {
    show(root);
    root->addSubview(screen);
  }
  std::shared_ptr<PopoverView> menu(const std::vector<std::string>& titles) {
    // Aims at the screen's top right corner, the position of a button in a navigation bar; each
    // title gets the same icon.
    auto popover = PopoverView::showPopoverAtPoint({375, 0}, *screen, titles,
                                                   std::vector<std::string>(titles.size(), "navigation_icon_bag"),
                                                   UIColor::whiteColor(), recorder);
    return popover;
  }
  static platform::CGSize measured(const std::string& text) {
    return platform::measureText(text, PopoverView::itemFont());
  }
  // What the popover draws now.
  static std::shared_ptr<const platform::DrawingRecording> drawing(PopoverView& popover) {
    // Marks the layer dirty first, so a change made since the last drawing, such as a new colour,
    // is in the result.
    popover.layer().setNeedsDisplay();
    popover.layer().displayIfNeeded();
    auto image = popover.layer().contents();
    return image ? image->recording() : nullptr;
  }
  // Collects where each segment ends and leaves out the control points of curves, so corners of an
  // outline can be counted and compared.
  static std::vector<CGPoint> endPoints(const CGPath& path) {
    std::vector<CGPoint> points;
    for (auto& element : path.elements()) {
      if (auto* m = std::get_if<CGPath::MoveTo>(&element)) points.push_back(m->point);
      if (auto* l = std::get_if<CGPath::LineTo>(&element)) points.push_back(l->point);
      if (auto* c = std::get_if<CGPath::CurveTo>(&element)) points.push_back(c->point);
    }
    return points;
  }

  std::shared_ptr<platform::UIView> root = std::make_shared<platform::UIView>(CGRect::make(0, 0, 375, 667));
  std::shared_ptr<platform::UIView> screen = std::make_shared<platform::UIView>(CGRect::make(0, 64, 375, 603));
  std::shared_ptr<PopoverRecorder> recorder = std::make_shared<PopoverRecorder>();
};

TEST_F(PopoverViewTest, AMenuAtTheTopRightCornerOpensBelowThePointInsideTheEdge) {
  auto popover = menu({" 夜间模式 "});
  ASSERT_NE(popover, nullptr);
  // The parent is root, not the screen view passed in, which lets the popover cover the navigation
  // bar too.
  EXPECT_EQ(popover->superview(), root);
  EXPECT_EQ(popover->bounds(), CGRect::make(0, 0, 375, 667));
  // The x of 375 is pulled 11 points inside the edge, and the y of 0 becomes 64 in root's
  // coordinates.
  EXPECT_EQ(popover->arrowPoint(), (CGPoint{364, 64}));
  EXPECT_FALSE(popover->above());
  EXPECT_EQ(popover->titleView(), nullptr);

  const auto title = measured(" 夜间模式 ");
  // The 38 beyond the title hold the icon of 18, a gap of 5 and 15 after the text. The floor makes
  // a title 68.3 wide give a row of 106.
  const double rowWidth = std::floor(title.width + 38);
  const double rowHeight = std::floor(title.height + 10);
  const auto& box = popover->boxFrame();
  // The margins of 10 add 20 each way. The right edge stops at 373, two points inside the host,
  // and the top lies two below the point.
  EXPECT_EQ(box, CGRect::make(373 - (rowWidth + 20), 66, rowWidth + 20, rowHeight + 20));
  EXPECT_EQ(popover->contentView()->frame(), CGRect::make(box.minX() + 10, 76, rowWidth, rowHeight));
  auto& row = *popover->subviewsArray().at(0);
  EXPECT_EQ(row.frame(), CGRect::make(0, 0, rowWidth, rowHeight));
  EXPECT_EQ(row.subviews()[0]->frame(), CGRect::make(0, 0, 18, rowHeight));
  auto& label = static_cast<platform::UILabel&>(*row.subviews()[1]);
  // The label keeps the fraction that the row's frame drops.
  EXPECT_EQ(label.frame(), CGRect::make(23, 0, title.width, title.height + 10));
  EXPECT_EQ(argb(label.textColor()), 0xFFFFFFFFu);

  // It grows from the point past its size and settles.
  EXPECT_DOUBLE_EQ(shownScale(*popover), 0.1);
  EXPECT_DOUBLE_EQ(shownAlpha(*popover), 0);
  // The growth peaks at 1.05 after 0.2 s and settles to 1 within the next 0.08.
  loop().advance(0.2);
  EXPECT_DOUBLE_EQ(shownScale(*popover), 1.05);
  EXPECT_DOUBLE_EQ(shownAlpha(*popover), 1);
  loop().advance(0.08);
  EXPECT_DOUBLE_EQ(shownScale(*popover), 1);
  EXPECT_EQ(popover->frame(), CGRect::make(0, 0, 375, 667));  // over the whole host
  // Layers scale about their anchor, so it is set to the arrow point as a share of the host; that
  // makes the bubble grow out of the point.
  EXPECT_EQ(popover->layer().anchorPoint(), (CGPoint{364.0 / 375, 64.0 / 667}));
}

TEST_F(PopoverViewTest, RowsShareTheWidestTitleAndTheLastTitlesHeight) {
  auto popover = menu({"举报", "举报这个回答的内容"});
  loop().advance(0.3);
  // The short first title gets the long one's width. The height is taken from the last title, not
  // from the highest.
  const double rowWidth = std::floor(measured("举报这个回答的内容").width + 38);
  const double rowHeight = std::floor(measured("举报这个回答的内容").height + 10);
  ASSERT_EQ(popover->subviewsArray().size(), 2u);
  EXPECT_EQ(popover->subviewsArray()[0]->frame(), CGRect::make(0, 0, rowWidth, rowHeight));
  // Rows stand 10 apart and the divider, half a point high, runs through the middle of that gap.
  EXPECT_EQ(popover->subviewsArray()[1]->frame(), CGRect::make(0, rowHeight + 10, rowWidth, rowHeight));
  EXPECT_EQ(popover->dividerRects(), (std::vector<CGRect>{CGRect::make(0, rowHeight + 5, rowWidth, 0.5)}));

  // The second row reports and darkens a strip round it; the popover stays.
  auto content = popover->contentView();
  testkit::tap(*content, CGPoint{rowWidth / 2, rowHeight + 10 + rowHeight / 2});
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"select1"}));
  // Inserted directly below the tapped row's view, so it darkens the background and not the title.
  auto highlight = content->subviews()[1];
  EXPECT_EQ(content->subviews()[2], popover->subviewsArray()[1]);
  // Reaches 10 past the content at either side, to the bubble's edges, and 5 above and below the
  // row, to the middle of the gap.
  EXPECT_EQ(highlight->frame(), CGRect::make(-10, rowHeight + 5, rowWidth + 20, rowHeight + 10));
  EXPECT_EQ(argb(highlight->backgroundColor()), 0x66000000u);

  // Between the rows nothing happens; in the margin or outside the bubble it closes.
  testkit::tap(*content, CGPoint{rowWidth / 2, rowHeight + 5});
  EXPECT_TRUE(recorder->take().empty());
  // A negative x lies outside the content view but still inside the bubble's margin.
  testkit::tap(*content, CGPoint{-5, 5});
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
  loop().advance(0.15);
  EXPECT_LT(shownScale(*popover), 1);
  // Halfway out, the popover is smaller but still visible; didDismiss waits for the end.
  EXPECT_GT(shownAlpha(*popover), 0.1);
  loop().advance(0.15);
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"didDismiss"}));
  EXPECT_EQ(popover->superview(), nullptr);
}

TEST_F(PopoverViewTest, MismatchedArraysShowNothing) {
  // Each parallel array has to match the titles in length: two icons for three titles are refused,
  // and so is an empty third array.
  EXPECT_EQ(PopoverView::showPopoverAtPoint({375, 0}, *screen, {"一", "二", "三"}, {"a", "b"}, recorder), nullptr);
  EXPECT_EQ(PopoverView::showPopoverAtPoint({375, 0}, *screen, {"一"}, {"a"}, std::vector<std::string>{}, recorder),
            nullptr);
  // Only the screen view is left in root, so a refused call adds nothing to it.
  EXPECT_EQ(root->subviews().size(), 1u);
}

TEST_F(PopoverViewTest, TheBubbleIsDrawnFlatOrAsAGradientWithItsDividers) {
  auto popover = menu({"日间模式", "夜间模式"});
  auto plain = drawing(*popover);
  ASSERT_NE(plain, nullptr);
  auto gradients = plain->opsOfKind(DrawOp::Kind::LinearGradient);
  ASSERT_EQ(gradients.size(), 1u);
  // The default white bubble shades slightly towards grey, while a chosen background colour is
  // drawn with two equal stops, as the end of this test shows.
  EXPECT_EQ(gradients[0]->gradient.colors,
            (std::vector<UIColor>{UIColor::colorWithWhite(1, 0.95), UIColor::colorWithWhite(0.98, 0.95)}));
  const auto& box = popover->boxFrame();
  EXPECT_EQ(gradients[0]->start, (CGPoint{box.midX(), box.minY() - 2}));
  EXPECT_EQ(gradients[0]->end, (CGPoint{box.midX(), box.maxY()}));
  // Clipped to the rounded outline, which has no arrow.
  auto clips = plain->opsOfKind(DrawOp::Kind::Clip);
  ASSERT_FALSE(clips.empty());
  EXPECT_EQ(clips.back()->path.boundingBox(), box);
  // Two end points for each of the four sides; an arrow in the outline would add more.
  EXPECT_EQ(endPoints(clips.back()->path).size(), 8u);
  // The outline casts the soft shadow once; nothing drawn in it casts one.
  auto shadows = plain->opsOfKind(DrawOp::Kind::Shadow);
  ASSERT_EQ(shadows.size(), 1u);
  EXPECT_EQ(shadows[0]->path, clips.back()->path);
  EXPECT_EQ(shadows[0]->state.shadow, (platform::CGShadow{{0, 1}, 10, UIColor::colorWithWhite(0, 0.4)}));
  // The shadow state must be gone before the bubble is filled, or the fill would cast a second
  // one.
  EXPECT_FALSE(gradients[0]->state.shadow);
  // One divider between the rows, in the content's place.
  auto fills = plain->fills();
  ASSERT_EQ(fills.size(), 1u);
  auto divider = popover->dividerRects()[0];
  const auto origin = popover->contentView()->frame().origin;
  // The divider rectangles are kept in the content view's coordinates, but the popover itself
  // draws them, so they are moved by the content's origin.
  EXPECT_EQ(fills[0]->path.boundingBox(), divider.offsetBy(origin.x, origin.y));
  EXPECT_EQ(fills[0]->state.fillColor, PopoverView::itemGrey().colorWithAlphaComponent(0.15));
  EXPECT_FALSE(fills[0]->state.shadow);

  popover->setContentBackgroundColor(UIColor::colorWithRGBA(0, 0.6, 0.996, 1));
  auto flat = drawing(*popover)->opsOfKind(DrawOp::Kind::LinearGradient);
  ASSERT_EQ(flat.size(), 1u);
  EXPECT_EQ(flat[0]->gradient.colors[0], flat[0]->gradient.colors[1]);
}

TEST_F(PopoverViewTest, ATitleBandOverABubbleBelowThePointCarriesTheArrow) {
  auto item = std::make_shared<platform::UIView>(CGRect::make(0, 0, 100, 30));
  // This overload takes a title and one ready view instead of arrays, and the title is what brings
  // in the band.
  auto popover = PopoverView::showPopoverAtPoint({200, 0}, *screen, "主题", item, recorder);
  ASSERT_NE(popover->titleView(), nullptr);
  const auto title = platform::measureText("主题", PopoverView::titleFont());
  // The band is the title's height plus 10; another 10 separate it from the item.
  EXPECT_DOUBLE_EQ(item->frame().minY(), title.height + 10 + 10);
  EXPECT_EQ(item->frame().minX(), 0);  // centred in its own width
  EXPECT_FALSE(popover->above());

  auto recording = drawing(*popover);
  // The band's clip passes through the point itself.
  bool arrow = false;
  // One clip with the point among its corners is enough, as the band and the bubble are clipped
  // separately.
  for (auto* clip : recording->opsOfKind(DrawOp::Kind::Clip)) {
    for (auto p : endPoints(clip->path)) arrow = arrow || p == popover->arrowPoint();
  }
  EXPECT_TRUE(arrow);
  auto gradients = recording->opsOfKind(DrawOp::Kind::LinearGradient);
  // One gradient for the band and one for the bubble.
  ASSERT_EQ(gradients.size(), 2u);
  EXPECT_EQ(recording->opsOfKind(DrawOp::Kind::Shadow).size(), 1u);  // the band casts none
  // The rule under the band.
  const auto& box = popover->boxFrame();
  auto fills = recording->fills();
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0]->path.boundingBox(),
            CGRect::make(box.minX(), box.minY() + (title.height + 10 + 10), box.width(), 0.5));

  // Opened low on the screen the bubble lies above the point, and no arrow is drawn.
  auto high = PopoverView::showPopoverAtPoint({200, 500}, *screen, "主题",
                                              std::make_shared<platform::UIView>(CGRect::make(0, 0, 100, 30)), recorder);
  EXPECT_TRUE(high->above());
  // The point at 500 becomes 564 in root, and the bubble ends two points above it, mirroring the
  // distance used below.
  EXPECT_EQ(high->boxFrame().maxY(), 564 - 2);
  for (auto* clip : drawing(*high)->opsOfKind(DrawOp::Kind::Clip)) {
    for (auto p : endPoints(clip->path)) EXPECT_NE(p, high->arrowPoint());
  }
}

TEST_F(PopoverViewTest, AnErrorTakesThePlaceOfTheItems) {
  auto popover = menu({"日间模式", "夜间模式"});
  // Lets the opening finish, so the scales and alphas that follow belong to the error alone.
  loop().advance(0.3);
  popover->showError();
  // The dividers are painted by the popover and not by the rows, so hiding the rows would leave
  // them behind; this flag turns them off.
  EXPECT_FALSE(popover->showDividerRects());
  EXPECT_TRUE(drawing(*popover)->fills().empty());
  auto content = popover->contentView();
  auto picture = std::dynamic_pointer_cast<platform::UIImageView>(content->subviews().back());
  ASSERT_NE(picture, nullptr);
  // 40 wide and centred across, but its top edge, not its middle, lies at the content's half
  // height.
  EXPECT_EQ(picture->frame(), CGRect::make(content->bounds().midX() - 20, content->bounds().midY(), 40, 40));
  EXPECT_DOUBLE_EQ(shownScale(*picture), 0.1);
  // The items fade out first, in 0.1 s; until then the picture waits at its starting scale and
  // then grows for another 0.1.
  loop().advance(0.1);
  EXPECT_DOUBLE_EQ(shownAlpha(*popover->subviewsArray()[0]), 0);
  EXPECT_DOUBLE_EQ(shownScale(*picture), 0.1);
  loop().advance(0.1);
  EXPECT_DOUBLE_EQ(shownScale(*picture), 1);
  EXPECT_DOUBLE_EQ(shownAlpha(*picture), 1);

  // The busy state swaps in a grey spinner under the middle.
  popover->showActivityIndicatorWithMessage("加载中");
  auto spinner = popover->activityIndicator();
  ASSERT_NE(spinner, nullptr);
  EXPECT_TRUE(spinner->isAnimating());
  // The spinner is 20 square, centred across, and starts 10 points below the middle.
  EXPECT_EQ(spinner->frame(), CGRect::make(content->bounds().midX() - 10, content->bounds().midY() + 10, 20, 20));
  popover->hideActivityIndicatorWithMessage("好了");
  // The spinner goes with a short animation, so it is looked for only after the clock has moved.
  loop().advance(0.1);
  EXPECT_EQ(spinner->superview(), nullptr);
}

TEST_F(PopoverViewTest, NoItemsGiveAnEmptyBubbleThatAnyTapCloses) {
  // The empty list is typed as Views to pick that overload among the several that take a list.
  auto popover = PopoverView::showPopoverAtPoint({100, 300}, *screen, PopoverView::Views{}, recorder);
  // With no content, the two margins of 10 are all that is left.
  EXPECT_EQ(popover->boxFrame().size, (platform::CGSize{20, 20}));
  loop().advance(0.3);
  // The content has no size, so even the centre counts as margin, and the tap closes instead of
  // selecting.
  testkit::tap(window(), popover->boxFrame().center());
  EXPECT_EQ(recorder->take(), (std::vector<std::string>{"willDismiss"}));
}

TEST_F(PopoverViewTest, NothingHoldsThePopoverAfterItsDismissal) {
  // The returned pointer is dropped at once, so from here on the popover lives only through being
  // on screen.
  std::weak_ptr<PopoverView> watched = menu({"举报"});
  loop().advance(0.3);
  ASSERT_FALSE(watched.expired());
  // The pointer from lock() ends with the statement and does not prolong the popover's life past
  // its closing animation.
  watched.lock()->dismiss();
  loop().advance(0.3);
  EXPECT_TRUE(watched.expired());
}

}  // namespace
}  // namespace zelvo
