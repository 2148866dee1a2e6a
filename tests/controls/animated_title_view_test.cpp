/*
 * Checks the layout and animation of a title whose subtitle slides in beside it, and of its arrow.
 * Expected positions are computed from text sizes measured with the same font, so they do not
 * depend on the font's actual metrics. Tests of the animation show the view in a window, start it
 * and advance the loop by hand, reading presentation values for what is drawn at that moment. At
 * rest the title is centred and the subtitle invisible; a change of frame returns to that state at
 * once.
 */
#include "src/controls/animated_title_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/graphics/text_measurer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::CGSize;
using platform::UIColor;
using platform::UIFont;

CGSize fitted(const std::string& text, double size = 18) {
  platform::UILabel label;
  label.setFont(UIFont::systemFontOfSize(size));
  label.setText(text);
  return label.sizeThatFits({0, 0});
}

// Where a view is drawn now, mid-animation included.
double shownX(const platform::UIView& view) {
  // The view's frame may already hold the final place during an animation, so the drawn position
  // is read from the layer. It names the centre; half the width less gives the left edge.
  auto position = std::get<CGPoint>(view.layer().presentationValueForKey("position"));
  return position.x - view.frame().size.width / 2;
}
double shownAlpha(const platform::UIView& view) {
  return platform::layerDouble(view.layer().presentationValueForKey("opacity"));
}

class AnimatedTitleViewTest : public testkit::WindowTest {
 protected:
  const std::string title = "数学";
  const std::string subtitle = " | 第一章 集合";
  // Members are initialised in the order they are declared, so these sizes must stay below the two
  // texts they measure.
  CGSize t = fitted(title), s = fitted(subtitle);
};

TEST_F(AnimatedTitleViewTest, WithoutAFrameTheTitleCentresOnTheCorner) {
  AnimatedTitleView view;
  view.setTitle(title, subtitle);
  // Without a frame the width is 0, and the centred title starts at minus half its width.
  // Truncation goes towards zero: a width of 37 would give -18, not -19.
  EXPECT_EQ(view.titleView()->frame().origin.x, std::trunc(-t.width / 2));
  // The fit size is wide enough for both texts side by side, although only the title is visible at
  // rest.
  EXPECT_EQ(view.getFitSize(), (CGSize{t.width + s.width, t.height}));
  EXPECT_DOUBLE_EQ(view.subtitleView()->alpha(), 0);
  EXPECT_EQ(view.titleView()->font(), UIFont::systemFontOfSize(18));
}

TEST_F(AnimatedTitleViewTest, AtTheFitSizeTheTitleRestsCentredAndSlidesToTheLeftEdge) {
  auto view = std::make_shared<AnimatedTitleView>();
  view->setTitle(title, subtitle);
  auto fit = view->getFitSize();
  view->setFrame(CGRect::make(100, 10, fit.width, fit.height));
  show(view);
  // Centring a title of width t in t + s leaves s / 2 on its left. Were the title 36 wide and the
  // subtitle 110, the title would rest at 55 and the subtitle at 55 + 36 - 110 = -19, so both
  // would end at 91.
  double restTitle = std::trunc(s.width / 2);
  double restSubtitle = std::trunc(restTitle + t.width - s.width);
  EXPECT_EQ(view->titleView()->frame(), CGRect::make(restTitle, 0, t.width, t.height));
  EXPECT_EQ(view->subtitleView()->frame().origin.x, restSubtitle);
  // The hidden subtitle's right end meets the title's.
  EXPECT_EQ(view->subtitleView()->frame().origin.x + s.width, restTitle + t.width);

  view->animateShowSubtitle();
  // Halfway through the 0.3 s animation only in-between values are required, which leaves the
  // exact curve open.
  loop().advance(0.15);
  EXPECT_GT(shownX(*view->titleView()), 0);
  EXPECT_LT(shownX(*view->titleView()), restTitle);
  EXPECT_GT(shownAlpha(*view->subtitleView()), 0);
  EXPECT_LT(shownAlpha(*view->subtitleView()), 1);
  loop().advance(0.15);
  EXPECT_DOUBLE_EQ(shownX(*view->titleView()), 0);
  // Fully shown, the subtitle begins exactly where the title ends.
  EXPECT_DOUBLE_EQ(shownX(*view->subtitleView()), t.width);
  EXPECT_DOUBLE_EQ(shownAlpha(*view->subtitleView()), 1);

  view->animateHideSubtitle();
  loop().advance(0.3);
  EXPECT_DOUBLE_EQ(shownX(*view->titleView()), restTitle);
  EXPECT_DOUBLE_EQ(shownX(*view->subtitleView()), restSubtitle);
  EXPECT_DOUBLE_EQ(shownAlpha(*view->subtitleView()), 0);
}

TEST_F(AnimatedTitleViewTest, AFrameChangeWhileShownPutsTheViewBackAtRestAtOnce) {
  auto view = std::make_shared<AnimatedTitleView>(CGRect::make(0, 0, 200, 44));
  view->setTitle(title, subtitle);
  show(view);
  view->animateShowSubtitle();
  loop().advance(0.3);
  view->setFrame(CGRect::make(0, 0, 300, 44));
  // The loop is not advanced after the new frame, so this proves the subtitle vanishes without an
  // animation.
  EXPECT_DOUBLE_EQ(shownAlpha(*view->subtitleView()), 0);
  // Half of the new width 300 and of the height 44 give the centre, 150 and 22. The left edge is
  // truncated while the top is rounded down.
  EXPECT_EQ(view->titleView()->frame().origin.x, std::trunc(150 - t.width / 2));
  EXPECT_EQ(view->titleView()->frame().origin.y, std::floor(22 - t.height / 2));

  // A new size lays out again only with both texts; none for both changes nothing.
  view->setTitleSize(20);
  EXPECT_EQ(view->titleView()->font(), UIFont::systemFontOfSize(20));
  auto before = view->titleView()->frame();
  view->setTitle(std::nullopt, std::nullopt);
  EXPECT_EQ(view->title(), title);
  EXPECT_EQ(view->titleView()->frame(), before);
}

TEST_F(AnimatedTitleViewTest, TheArrowSitsRightOfTheTitleTakesTheTintAndStaysWhenTurnedOff) {
  auto view = std::make_shared<AnimatedTitleView>(CGRect::make(0, 0, 200, 44));
  view->setTitle(title, subtitle);
  // The arrow view does not exist until it is first turned on.
  EXPECT_EQ(view->arrowView(), nullptr);
  view->setArrow(true);
  ASSERT_NE(view->arrowView(), nullptr);
  // The arrow starts 8 points right of the centred title, and 18 centres its 8 points in a height
  // of 44. integral() widens to whole points: with a title 37 wide, 126.5 to 134.5 becomes 126 to
  // 135.
  auto arrowAt = CGRect::make(100 + t.width / 2 + 8, 18, 8, 8).integral();
  EXPECT_EQ(view->arrowView()->frame(), arrowAt);
  EXPECT_EQ(view->arrowView()->contentMode(), platform::UIViewContentMode::ScaleAspectFit);

  auto tint = UIColor::colorWithRGBA(0, 0.6, 1, 1);
  view->setTintColor(tint);
  EXPECT_EQ(view->titleView()->textColor(), tint);
  EXPECT_EQ(view->subtitleView()->textColor(), tint);
  EXPECT_EQ(view->arrowView()->tintColor(), tint);
  if (auto image = view->arrowView()->image()) {
    // Only a template image is drawn in the tint colour; any other rendering mode would keep the
    // image's own colours.
    EXPECT_EQ(image->renderingMode(), platform::UIImageRenderingMode::AlwaysTemplate);
  }

  show(view);
  view->animateShowSubtitle();
  loop().advance(0.3);
  // The arrow fades against the subtitle: gone while the subtitle is shown, back once it is
  // hidden.
  EXPECT_DOUBLE_EQ(shownAlpha(*view->arrowView()), 0);
  view->animateHideSubtitle();
  loop().advance(0.3);
  EXPECT_DOUBLE_EQ(shownAlpha(*view->arrowView()), 1);

  // Off keeps the arrow where it is: a later layout no longer moves it.
  view->setArrow(false);
  view->setTitle("语文", subtitle);
  EXPECT_EQ(view->arrowView()->frame(), arrowAt);
  EXPECT_EQ(view->arrowView()->superview(), view);
}

TEST_F(AnimatedTitleViewTest, ArrowDirectionsTurnTheImage) {
  AnimatedTitleView view(CGRect::make(0, 0, 200, 44));
  view.setTitle(title, subtitle);
  view.setArrowDirection(1);  // stored before there is an arrow
  view.setArrow(true);
  auto down = view.arrowView()->image();
  ASSERT_NE(down, nullptr);
  std::map<std::int32_t, std::shared_ptr<const platform::UIImage>> turned;
  // 7 is included to show that a value outside 0 to 3 is stored as given and still leaves an image
  // in place.
  for (std::int32_t d : {0, 1, 2, 3, 7}) {
    view.setArrowDirection(d);
    EXPECT_EQ(view.currentDirection(), d);
    turned[d] = view.arrowView()->image();
    ASSERT_NE(turned[d], nullptr) << d;
  }
  // The arrow was created with direction 1 already stored, so asking for 1 again later must give
  // an image of the same size.
  EXPECT_EQ(turned[1]->size(), down->size());
}

TEST_F(AnimatedTitleViewTest, BaseNavigationBarTitleHoldsALabelAndAnArrow) {
  BaseNavigationBarTitle holder("科目", CGRect::make(20, 0, 200, 44));
  EXPECT_EQ(holder.view()->frame(), CGRect::make(20, 0, 200, 44));
  // The frame passed in goes to the view and to its label unchanged.
  EXPECT_EQ(holder.subTitle()->frame(), CGRect::make(20, 0, 200, 44));
  EXPECT_EQ(holder.subTitle()->text(), "科目");
  EXPECT_EQ(holder.titleArrow()->frame(), CGRect::make(115, 14, 30, 30));
  EXPECT_EQ(holder.view()->subviews().size(), 2u);
  BaseNavigationBarTitle empty;
  EXPECT_NE(empty.view(), nullptr);
  // Without a text and frame there is still a view, but no label is made for it.
  EXPECT_EQ(empty.subTitle(), nullptr);
}

}  // namespace
}  // namespace zelvo
