/*
 * Checks the stock controls (spinner, page dots, progress bar, segments, buttons and label)
 * through their state, their touches and what they draw. Drawing is examined without pixels: a
 * view's layer is made to display, and the fills and texts recorded in its contents are compared.
 * Animated values are read from presentation layers after the loop has been advanced, while model
 * values are expected to be final at once. Taps and held fingers come from the test kit and use
 * the control's own coordinates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/graphics/recording_context.h"
#include "platform/ui/activity_indicator_view.h"
#include "platform/graphics/text_measurer.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/page_control.h"
#include "platform/ui/progress_view.h"
#include "platform/ui/segmented_control.h"
#include "tests/support/ui/window_test.h"

namespace zelvo::platform {
namespace {

using testkit::Finger;
using testkit::WindowTest;

class StandardViews : public WindowTest {};

// What a view's own drawing put into its contents.
const DrawingRecording& drawingOf(UIView& view) {
  // Contents are produced lazily, so pending drawing has to be carried out before the recording is
  // read.
  view.layer().displayIfNeeded();
  // Static because the function returns a reference: a view without a recording still needs an
  // object that outlives the call.
  static const DrawingRecording empty;
  auto contents = view.layer().contents();
  return contents && contents->recording() ? *contents->recording() : empty;
}

// Keeps the drawing order, so a test can tell which dot or segment got which colour.
std::vector<UIColor> fillColors(const DrawingRecording& recording) {
  std::vector<UIColor> out;
  for (auto* op : recording.fills()) out.push_back(*op->state.fillColor);
  return out;
}

TEST_F(StandardViews, ActivityIndicatorSpinsOnTheClockAndHidesWhenStopped) {
  auto spinner = std::make_shared<UIActivityIndicatorView>(UIActivityIndicatorViewStyle::Gray);
  show(spinner);
  EXPECT_EQ(spinner->frame().size, (CGSize{20, 20}));
  EXPECT_EQ(spinner->color(), UIColor::colorWithWhite(0.5, 1));
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());

  spinner->startAnimating();
  EXPECT_FALSE(spinner->isHidden());
  // The turning is done by the first sublayer, not by the spinner's own layer, so the angle is
  // read there.
  auto& spokes = *spinner->layer().sublayers().at(0);
  auto angle = [&] { return layerDouble(spokes.presentationValueForKey("transform.rotation.z")); };
  // Three steps of 30 degrees make 90, or pi / 2. The time lies a little past the third step, so
  // the reading does not fall on the edge between two steps.
  loop().advance(0.26);  // three steps of a twelfth of a turn each
  EXPECT_NEAR(angle(), std::numbers::pi / 2, 1e-6);
  loop().advance(0.5);
  // At 0.76 seconds nine steps have passed, 270 degrees. The presentation may report that as -pi /
  // 2, so a full turn is added before the remainder is taken, which gives 3 * pi / 2 in either
  // form.
  EXPECT_NEAR(std::fmod(angle() + 2 * std::numbers::pi, 2 * std::numbers::pi), 3 * std::numbers::pi / 2, 1e-6);

  spinner->stopAnimating();
  EXPECT_TRUE(spinner->isHidden());
  EXPECT_FALSE(spokes.hasRunningAnimations());
  // Kept visible when asked, and still told apart from a spinning one.
  spinner->setHidesWhenStopped(false);
  spinner->startAnimating();
  spinner->stopAnimating();
  EXPECT_FALSE(spinner->isHidden());
  EXPECT_FALSE(spinner->isAnimating());

  UIActivityIndicatorView large(UIActivityIndicatorViewStyle::WhiteLarge);
  EXPECT_EQ(large.frame().size, (CGSize{37, 37}));
  EXPECT_EQ(large.color(), UIColor::whiteColor());
  large.setColor(UIColor::blackColor());
  EXPECT_EQ(large.color(), UIColor::blackColor());
}

TEST_F(StandardViews, PageControlShowsThePagesInTheirColoursAndTurnsOnATap) {
  auto dots = std::make_shared<UIPageControl>(CGRect::make(0, 100, 375, 37));
  show(dots);
  dots->setNumberOfPages(3);
  dots->setPageIndicatorTintColor(UIColor::colorWithWhite(0.87, 1));
  dots->setCurrentPageIndicatorTintColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  dots->setCurrentPage(7);  // kept within the pages
  EXPECT_EQ(dots->currentPage(), 2);
  const UIColor grey = UIColor::colorWithWhite(0.87, 1), blue = UIColor::colorWithRGBA(0, 0.6, 1, 1);
  EXPECT_EQ(fillColors(drawingOf(*dots)), (std::vector<UIColor>{grey, grey, blue}));
  // Three 7-point dots 16 apart, centred.
  EXPECT_EQ(UIPageControl::sizeForNumberOfPages(3), (CGSize{39, 37}));
  // Three dots and two 9-point gaps take 39 points, so the first starts at (375 - 39) / 2 = 168,
  // and (37 - 7) / 2 = 15 down.
  EXPECT_EQ(dots->rectForPage(0), CGRect::make(168, 15, 7, 7));
  // The dots' rectangle with one point added on each side: 168 - 1, 15 - 1, 39 + 2 and 7 + 2.
  EXPECT_EQ(dots->drawnPart(), CGRect::make(167, 14, 41, 9));  // its layer keeps only the dots' pixels

  int changes = 0;
  dots->addTarget([&](UIControl&, UIEvent*) { ++changes; }, UIControlEventValueChanged);
  testkit::tap(*dots, CGPoint{100, 18});  // left of the middle
  EXPECT_EQ(dots->currentPage(), 1);
  // Three taps but two events: the first goes from page 2 to 1, the second back to 2, and the
  // third has no further page to turn to.
  testkit::tap(*dots, CGPoint{300, 18});
  testkit::tap(*dots, CGPoint{300, 18});  // already on the last page
  EXPECT_EQ(dots->currentPage(), 2);
  EXPECT_EQ(changes, 2);

  // Fewer pages pull the current page back into range, here from 2 to 0.
  dots->setNumberOfPages(1);
  EXPECT_EQ(dots->currentPage(), 0);
  dots->setHidesForSinglePage(true);
  EXPECT_TRUE(fillColors(drawingOf(*dots)).empty());
}

TEST_F(StandardViews, ProgressViewIsTwoPointsHighAndSlidesItsFill) {
  // Asks for a height of 10 to show that the bar keeps its own height of 2 and just takes the
  // position and width.
  auto bar = std::make_shared<UIProgressView>(CGRect::make(0, 64, 200, 10));
  show(bar);
  EXPECT_EQ(bar->frame(), CGRect::make(0, 64, 200, 2));
  EXPECT_EQ(*bar->progressFill()->backgroundColor(), defaultTintColor());
  bar->setProgressTintColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  EXPECT_EQ(*bar->progressFill()->backgroundColor(), UIColor::colorWithRGBA(0, 0.6, 1, 1));

  bar->setProgress(0.25);
  // Without animation the fill's frame is read after an update pass; a quarter of 200 points is
  // 50.
  testkit::updateUI();
  EXPECT_EQ(bar->progressFill()->frame().width(), 50);
  // Progress is held between 0 and 1, so 1.5 counts as 1 and the fill heads for the full 200
  // points.
  bar->setProgress(1.5, true);
  EXPECT_EQ(bar->progress(), 1);
  EXPECT_EQ(bar->progressFill()->frame().width(), 200);  // the model ends at once
  // The width on screen, which lags behind the model's 200 while the fill slides.
  auto shownWidth = [&] { return bar->progressFill()->layer().presentationProperties().bounds.width(); };
  loop().advance(0.1);
  EXPECT_GT(shownWidth(), 50);
  EXPECT_LT(shownWidth(), 200);
  loop().advance(0.2);
  EXPECT_EQ(shownWidth(), 200);
  bar->setProgress(-1);
  EXPECT_EQ(bar->progress(), 0);
}

TEST_F(StandardViews, SegmentedControlSelectsByTouchAndStylesTitlesPerState) {
  auto segments = std::make_shared<UISegmentedControl>(std::vector<std::string>{"学区榜", "题霸榜"});
  segments->setFrame(CGRect::make(100, 100, 150, 30));
  auto holder = std::make_shared<UIView>(CGRect::make(0, 0, 375, 300));
  // This colour shows through the selected title later on, so the holder needs a background that
  // differs from the white tint.
  holder->setBackgroundColor(UIColor::colorWithRGBA(0, 0.6, 1, 1));
  holder->addSubview(segments);
  show(holder);
  EXPECT_EQ(segments->numberOfSegments(), 2u);
  EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);

  std::vector<std::int64_t> changes;
  segments->addTarget([&](UIControl& c, UIEvent*) { changes.push_back(static_cast<UISegmentedControl&>(c).selectedSegmentIndex()); },
                      UIControlEventValueChanged);
  segments->setSelectedSegmentIndex(0);  // from code: no event
  // The two segments share 150 points, 75 each, so x = 110 falls in the second and x = 20 in the
  // first.
  testkit::tap(*segments, CGPoint{110, 15});
  testkit::tap(*segments, CGPoint{110, 15});  // the selected one again: no event
  testkit::tap(*segments, CGPoint{20, 15});
  EXPECT_EQ(changes, (std::vector<std::int64_t>{1, 0}));
  {
    // A finger that slides off the control before lifting chooses nothing.
    Finger finger(*segments, CGPoint{110, 15});
    // The first segment is selected and the finger went down on the second, so lifting it inside
    // would have added an event. The control is 30 points high, which puts y = 200 well outside.
    finger.moveTo({110, 200});
    finger.lift();
  }
  EXPECT_EQ(changes.size(), 2u);

  // White tint, 16-point titles: the unselected title in the tint, the selected one cut out
  // of the fill in the colour behind; the selected state takes the normal font.
  segments->setTintColor(UIColor::whiteColor());
  segments->setTitleTextAttributes(TextAttributes{}.withFont(UIFont::systemFontOfSize(16)), UIControlStateNormal);
  EXPECT_EQ(segments->titleFontForSegment(0), UIFont::systemFontOfSize(16));
  EXPECT_EQ(segments->titleFontForSegment(1), UIFont::systemFontOfSize(16));
  EXPECT_EQ(segments->titleColorForSegment(1), UIColor::whiteColor());
  EXPECT_EQ(segments->titleColorForSegment(0), UIColor::colorWithRGBA(0, 0.6, 1, 1));
  // A font set for the selected state takes over from the normal one for the selected segment.
  segments->setTitleTextAttributes(TextAttributes{}.withFont(UIFont::boldSystemFontOfSize(16)), UIControlStateSelected);
  EXPECT_EQ(segments->titleFontForSegment(0), UIFont::boldSystemFontOfSize(16));

  auto& drawing = drawingOf(*segments);
  auto texts = drawing.texts();
  ASSERT_EQ(texts.size(), 2u);
  EXPECT_EQ(texts[0]->text.string(), "学区榜");
  EXPECT_EQ(texts[1]->text.attributesAtIndex(0).foregroundColor, UIColor::whiteColor());
  // The first title has to end within its own 75-point segment, with a point to spare.
  EXPECT_LT(texts[0]->rect.maxX(), 76);
  EXPECT_EQ(fillColors(drawing).front(), UIColor::whiteColor());  // the selected segment's fill

  // The selection stays with its segment rather than its index: a segment put in at 0 moves it
  // from 0 to 1. Removing that segment then leaves nothing selected.
  segments->insertSegmentWithTitle("新", 0);
  EXPECT_EQ(segments->selectedSegmentIndex(), 1);  // still "学区榜"
  segments->removeSegmentAtIndex(1);
  EXPECT_EQ(segments->selectedSegmentIndex(), UISegmentedControlNoSegment);
}

TEST_F(StandardViews, ExclusiveTouchKeepsOtherViewsFromTouches) {
  auto left = std::make_shared<UIButton>(CGRect::make(0, 100, 100, 100));
  auto right = std::make_shared<UIButton>(CGRect::make(200, 100, 100, 100));
  show(left);
  show(right);
  std::vector<std::string> taps;
  left->addTarget([&](UIControl&, UIEvent*) { taps.push_back("left"); }, UIControlEventTouchUpInside);
  right->addTarget([&](UIControl&, UIEvent*) { taps.push_back("right"); }, UIControlEventTouchUpInside);

  // Presses one view and keeps the finger down while the other gets a whole tap. With two ordinary
  // buttons the tapped one is therefore logged first and the held one when its finger lifts.
  auto holdOneTapOther = [&](UIView& held, UIView& tapped) {
    Finger finger(held);
    testkit::tap(tapped);
    finger.lift();
  };
  holdOneTapOther(*left, *right);
  EXPECT_EQ(taps, (std::vector<std::string>{"right", "left"}));
  taps.clear();
  left->setExclusiveTouch(true);
  // Whichever role the exclusive button has, the finger that came first wins: holding it keeps the
  // tap from the right button, and a tap on it is ignored while the right button is held. Each
  // call thus logs just the held button.
  holdOneTapOther(*left, *right);  // the exclusive one is held
  holdOneTapOther(*right, *left);  // the exclusive one is tapped while another is held
  EXPECT_EQ(taps, (std::vector<std::string>{"left", "right"}));
}

TEST_F(StandardViews, LabelShrinksAOneLineTextToItsWidthDownToTheMinimumScale) {
  UILabel label(CGRect::make(0, 0, 40, 25));
  label.setText("一二三四五六");
  label.setFont(UIFont::systemFontOfSize(20));
  double wide = measureText("一二三四五六", label.font()).width;
  // The cases below mean something only if the text really is too wide for the 40-point label.
  ASSERT_GT(wide, 40);
  auto drawnSize = [&] {
    // Forces a fresh drawing on each call, so the size read belongs to the settings of the moment.
    label.setNeedsDisplay();
    auto texts = drawingOf(label).texts();
    return texts.empty() ? 0.0 : texts[0]->text.attributesAtIndex(0).font->pointSize();
  };
  EXPECT_DOUBLE_EQ(drawnSize(), 20);  // not asked to shrink
  label.setAdjustsFontSizeToFitWidth(true);
  // The font shrinks in proportion to the lack of room: a text 80 points wide would be drawn at 20
  // * 40 / 80 = 10.
  EXPECT_NEAR(drawnSize(), 20 * 40 / wide, 1e-9);
  label.setMinimumScaleFactor(0.9);
  // The needed scale is below 0.9, so the minimum decides: 20 * 0.9 = 18.
  EXPECT_DOUBLE_EQ(drawnSize(), 18);
  // A text that fits, and a label of several lines, keep the font.
  label.setText("一");
  EXPECT_DOUBLE_EQ(drawnSize(), 20);
  label.setText("一二三四五六");
  label.setNumberOfLines(0);
  EXPECT_DOUBLE_EQ(drawnSize(), 20);
  // Shrinking affects the drawing alone; the label's font property is left as it was set.
  EXPECT_EQ(label.font(), UIFont::systemFontOfSize(20));
}

}  // namespace
}  // namespace zelvo::platform
