/*
 * Checks a strip of titles that scrolls sideways and keeps three positions apart: the highlighted
 * title, the cursor and the scroll offset. moveCursorToPage changes the highlight, a tap changes
 * the cursor and moveToItem changes the offset, and the tests pin that these don't drag one
 * another along. Label frames are cached when the titles are built, and the tests take their tap
 * points and expected offsets from that cache.
 */
#include "src/controls/scroll_title_page_control.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/graphics/text_measurer.h"
#include "tests/support/ui/window_test.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::UIColor;

// The box is so large that the text never wraps or is cut, which gives its natural width in the
// labels' own font size. Expected frames are computed from this, so they don't depend on fixed
// glyph widths.
double measured(const std::string& text) {
  return platform::measureText(text, platform::UIFont::systemFontOfSize(16), {1e8, 1e8}, 1).width;
}

// The highlight shows only as alpha: 1 for the selected title and 0.6 for the others.
std::vector<double> alphas(const ScrollTitlePageControl& strip) {
  std::vector<double> found;
  for (auto& label : strip.titleViews()) found.push_back(label->alpha());
  return found;
}

class ScrollTitleClicks : public ScrollTitlePageControlDelegate {
 public:
  void scrollTitlePageControl(ScrollTitlePageControl& strip, const std::string& title, std::int64_t index) override {
    // The cursor is read inside the callback, since afterwards it has already moved and the order
    // could not be told.
    seen.push_back({title, index, strip.cursorPosition()});
  }
  struct Seen {
    std::string title;
    std::int64_t index, cursorDuringCall;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
};

// Together these are wider than a 320 point strip, so there is room to scroll.
const std::vector<std::string> kMany{"全部", "第一章 集合与函数概念", "第二章 基本初等函数", "第三章 函数的应用",
                                     "第四章 三角函数", "第五章 平面向量"};

class ScrollTitlePageControlTest : public testkit::WindowTest {};

TEST_F(ScrollTitlePageControlTest, LabelsAreAtLeastTheMinimumWidthTwentyPointsApart) {
  const std::string longTitle = "第一章 集合与函数概念";
  struct Case {
    double width, minimum;
  };
  // The minimum label width depends on the strip's width: 44 at 320 and 55 at 375. The short title
  // is narrower than either and so takes the minimum, while the long one keeps its measured width.
  for (auto [width, minimum] : {Case{320, 44}, Case{375, 55}}) {
    ScrollTitlePageControl strip({"全部", longTitle}, CGRect::make(0, 64, width, 44));
    ASSERT_EQ(strip.titleViews().size(), 2u);
    EXPECT_EQ(strip.boundCaches()[0], CGRect::make(10, 0, minimum, 44)) << width;
    // Each label starts 20 points after the one before, with the fraction dropped: 10 + 44 + 20 =
    // 74 on the narrow strip and 85 on the wide one.
    double second = std::trunc(10 + minimum + 20);
    EXPECT_EQ(strip.boundCaches()[1], CGRect::make(second, 0, measured(longTitle), 44)) << width;
    // The content ends where a next label would start, less the gap. As that start is truncated
    // first, the content can end a fraction of a point before the last label does.
    EXPECT_EQ(strip.contentSize().width, std::trunc(second + measured(longTitle) + 20) - 20);
    EXPECT_EQ(alphas(strip), (std::vector<double>{1, 0.6}));
    EXPECT_EQ(strip.titleViews()[1]->textColor(), UIColor::whiteColor());
    EXPECT_EQ(strip.titleViews()[1]->font(), platform::UIFont::systemFontOfSize(16));
  }
}

TEST_F(ScrollTitlePageControlTest, TheHighlightJumpsToAValidPageWhateverTheOffset) {
  ScrollTitlePageControl strip(kMany, CGRect::make(0, 0, 320, 44));
  // The second argument has no effect: even at 0.7 the highlight is wholly on title 2, with no
  // blend towards title 3.
  strip.moveCursorToPage(2, 0.7);
  EXPECT_EQ(alphas(strip), (std::vector<double>{0.6, 0.6, 1, 0.6, 0.6, 0.6}));
  // Valid pages are 0 to 5, so both of these calls leave the highlight on 2.
  strip.moveCursorToPage(6, 0);
  strip.moveCursorToPage(-1, 0);
  EXPECT_EQ(alphas(strip), (std::vector<double>{0.6, 0.6, 1, 0.6, 0.6, 0.6}));
  EXPECT_EQ(strip.selectedPosition(), 2);
  strip.setAllTitlesColor(UIColor::blackColor());
  EXPECT_EQ(strip.titleViews()[5]->textColor(), UIColor::blackColor());

  // A rebuild brings back title 0 and white; the cursor stays.
  strip.setCursorPosition(3);
  strip.setTitles({"甲", "乙"});
  EXPECT_EQ(alphas(strip), (std::vector<double>{1, 0.6}));
  EXPECT_EQ(strip.titleViews()[1]->textColor(), UIColor::whiteColor());
  // The cursor is still 3 although only titles 0 and 1 exist now, so it needs a range check before
  // it is used as an index.
  EXPECT_EQ(strip.cursorPosition(), 3);
}

TEST_F(ScrollTitlePageControlTest, MoveToItemCentresWithinTheContentAndOnlyWhenTitlesOverflow) {
  auto strip = std::make_shared<ScrollTitlePageControl>(kMany, CGRect::make(0, 64, 320, 44));
  show(strip);
  // The largest offset that still fills the 320 point strip; centring is clamped between 0 and
  // this.
  double maxOffset = strip->contentSize().width - 320;
  // The clamping checks below mean something only if the titles overflow.
  ASSERT_GT(maxOffset, 0);
  strip->moveToItem(5, false);
  EXPECT_EQ(strip->contentOffset(), (CGPoint{maxOffset, 0}));
  strip->moveToItem(0, false);
  EXPECT_EQ(strip->contentOffset(), (CGPoint{0, 0}));
  const auto& third = strip->boundCaches()[2];
  strip->moveToItem(2, true);
  // An animated move reaches its target only as the clock runs. Title 2 is far enough from both
  // ends to be truly centred, at its middle less half of 320.
  loop().advance(1);
  EXPECT_EQ(strip->contentOffset(), (CGPoint{third.midX() - 160, 0}));
  // There is no title 6, so the offset stays where the last move left it.
  strip->moveToItem(6, false);
  EXPECT_EQ(strip->contentOffset(), (CGPoint{third.midX() - 160, 0}));

  ScrollTitlePageControl fits({"全部", "集合"}, CGRect::make(0, 0, 320, 44));
  fits.moveToItem(1, false);
  EXPECT_EQ(fits.contentOffset(), (CGPoint{0, 0}));
}

TEST_F(ScrollTitlePageControlTest, EmptyTitlesRemoveEveryLabelAndKeepTheContentSize) {
  ScrollTitlePageControl strip(kMany, CGRect::make(0, 0, 320, 44));
  auto size = strip.contentSize();
  // Keeps the label alive past its removal, so that its superview can be checked.
  auto first = strip.titleViews()[0];
  strip.setTitles({});
  EXPECT_TRUE(strip.titleViews().empty());
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(strip.contentSize(), size);
  // With no labels, even index 0 is out of range, and both moves must do nothing.
  strip.moveCursorToPage(0, 0);
  strip.moveToItem(0, false);
  EXPECT_EQ(strip.contentOffset(), (CGPoint{0, 0}));

  // The plain initialiser gives nothing until the first titles.
  ScrollTitlePageControl plain(CGRect::make(0, 0, 320, 44));
  // Counts tap recognisers by type, because a scroll view carries recognisers of its own.
  auto taps = [&] {
    return std::count_if(plain.gestureRecognizers().begin(), plain.gestureRecognizers().end(), [](auto& r) {
      return std::dynamic_pointer_cast<platform::UITapGestureRecognizer>(r) != nullptr;
    });
  };
  EXPECT_EQ(taps(), 0);
  plain.setTitles({"全部"});
  EXPECT_EQ(taps(), 1);
  plain.setTitles({"全部", "集合"});
  // The recogniser comes with the first titles and is not added again on a rebuild; a second one
  // would report each tap twice.
  EXPECT_EQ(taps(), 1);
}

TEST_F(ScrollTitlePageControlTest, ATapOnATitleTellsTheDelegateBeforeMovingTheCursor) {
  auto strip = std::make_shared<ScrollTitlePageControl>(kMany, CGRect::make(0, 64, 320, 44));
  auto clicks = std::make_shared<ScrollTitleClicks>();
  strip->setDelegate(clicks);
  show(strip);
  auto second = strip->boundCaches()[1];
  testkit::tap(*strip, CGPoint{second.midX(), 22});
  EXPECT_EQ(strip->cursorPosition(), 1);
  testkit::tap(*strip, CGPoint{second.maxX() + 10, 22});  // the gap
  testkit::tap(*strip, CGPoint{5, 22});                   // left of the first
  testkit::tap(*strip, CGPoint{second.midX(), 22});
  // Only the two taps on the title are reported. The first saw the cursor still at 0 and the
  // second saw 1, so tapping the current title again is reported too.
  EXPECT_EQ(clicks->seen, (std::vector<ScrollTitleClicks::Seen>{{kMany[1], 1, 0}, {kMany[1], 1, 1}}));
  // The tap itself neither highlights nor scrolls.
  EXPECT_EQ(strip->selectedPosition(), 0);
  EXPECT_EQ(strip->contentOffset(), (CGPoint{0, 0}));
}

TEST_F(ScrollTitlePageControlTest, ATapReportsTheTitleItsLabelWasMadeFrom) {
  auto strip = std::make_shared<ScrollTitlePageControl>(CGRect::make(0, 64, 320, 44));
  auto clicks = std::make_shared<ScrollTitleClicks>();
  strip->setDelegate(clicks);
  strip->setTitles({"全部", "集合"});
  // Rebuilt from other titles than the stored two: the labels, and so the taps, are these.
  strip->reconfigTitles(kMany, strip->frame());
  show(strip);
  for (std::size_t i : {1u, 3u}) {
    const auto label = strip->boundCaches()[i];
    // Scrolls the label to 10 points from the left edge, so that the tap falls on the visible
    // part. The tap point is in content coordinates and needs no correction for the offset.
    strip->setContentOffset({label.minX() - 10, 0});
    testkit::tap(*strip, CGPoint{label.midX(), 22});
  }
  // Index 3 lies beyond the two stored titles, so the reported title can't come from titles().
  EXPECT_EQ(clicks->seen, (std::vector<ScrollTitleClicks::Seen>{{kMany[1], 1, 0}, {kMany[3], 3, 1}}));
  EXPECT_EQ(strip->titles(), (std::vector<std::string>{"全部", "集合"}));
}

}  // namespace
}  // namespace zelvo
