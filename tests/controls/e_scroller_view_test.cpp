/*
 * Tests an endless image carousel and a collection layout that settles on page boundaries. The
 * carousel surrounds its entries with a copy of the last one in front and of the first one behind,
 * so a swipe can run past either end and then jump to the real entry; page indexes therefore count
 * the copies, while the dots count entries. Simulated fingers move the strip and the clock is
 * advanced until it settles. The layout is first asked directly for its target offsets and then
 * through a real drag on a collection view.
 */
#include "src/controls/e_scroller_view.h"

#include <gtest/gtest.h>

#include "platform/graphics/cairo_context.h"
#include "platform/ui/image_view.h"
#include "platform/ui/web_image_manager.h"
#include "src/controls/paging_collection_view_flow_layout.h"
#include "tests/controls/popup_fixture.h"

namespace zelvo {
namespace {

using platform::CGPoint;
using platform::CGRect;
using platform::UIImageView;

// Keeps the reported index unchanged, so the tests see the page number among the copies and not an
// entry number.
class TapRecorder : public EScrollerViewDelegate {
 public:
  void EScrollerViewDidClicked(std::uint32_t index) override { taps.push_back(index); }
  std::vector<std::uint32_t> taps;
};

// The content is irrelevant: the loader test compares pointers to tell whether this very image
// reached a page.
std::shared_ptr<const platform::UIImage> picture() {
  platform::CairoContext drawing({8, 8}, false, 1);
  drawing.setFillColor(platform::UIColor::blackColor());
  drawing.fillRect(CGRect::make(0, 0, 8, 8));
  return drawing.makeImage();
}

class EScrollerViewTest : public testkit::PopupTest {
 protected:
  static constexpr double kWidth = 375;

  std::shared_ptr<EScrollerView> showCarousel(std::vector<std::string> entries) {
    auto carousel = std::make_shared<EScrollerView>(CGRect::make(0, 100, kWidth, 150), entries,
                                                    std::vector<std::string>{"一", "二"});
    carousel->setDelegate(recorder);
    show(carousel);
    return carousel;
  }
  // A quick finger across the strip; positive dx shows the page to the left.
  void swipe(double dx) {
    // The finger starts in the middle of the strip, which spans y 100 to 250. A dx of -200 is over
    // half of the 375-point page and takes 0.1 seconds, and the second that follows leaves time
    // for the page and the jump to settle.
    testkit::Finger finger(window(), CGPoint{187, 175});
    finger.moveBy(dx, 0, 0.1, 5);
    finger.lift();
    loop().advance(1);
  }
  static double offset(const EScrollerView& carousel) { return carousel.scrollView()->contentOffset().x; }
  // Relies on the page images being the scroll view's first subviews, in page order. at() throws
  // for a missing page, but the cast itself is unchecked.
  UIImageView& page(const EScrollerView& carousel, std::size_t i) {
    return static_cast<UIImageView&>(*carousel.scrollView()->subviews().at(i));
  }

  std::shared_ptr<TapRecorder> recorder = std::make_shared<TapRecorder>();
};

TEST_F(EScrollerViewTest, ThreeEntriesMakeFivePagesStartingOnTheFirst) {
  auto carousel = showCarousel({"a", "b", "c"});
  EXPECT_EQ(carousel->imageArray(), (std::vector<std::string>{"c", "a", "b", "c", "a"}));
  EXPECT_EQ(carousel->scrollView()->contentSize(), (platform::CGSize{5 * kWidth, 150}));
  // Page 0 is the copy of "c", so the first real entry sits one page width in.
  EXPECT_EQ(offset(*carousel), kWidth);
  EXPECT_EQ(page(*carousel, 3).frame(), CGRect::make(3 * kWidth, 0, kWidth, 150));
  EXPECT_EQ(page(*carousel, 3).tag(), 3);
  EXPECT_EQ(carousel->noteView()->frame(), CGRect::make(0, 150 - 33, kWidth, 33));
  EXPECT_EQ(carousel->pageControl()->frame(), CGRect::make((kWidth - 60) / 2, 12, 60, 20));
  EXPECT_EQ(carousel->pageControl()->numberOfPages(), 3);
  EXPECT_EQ(argb(carousel->pageControl()->pageIndicatorTintColor()), 0xFF0099FEu);
  // This count follows the second list, not the entries: three pictures with two strings give 2,
  // and the reload below without strings gives 0.
  EXPECT_EQ(carousel->getItemCount(), 2u);

  // A reload starts again on the first entry, with the darker, smaller dot strip.
  swipe(-200);
  carousel->reloadWithImageArray({"x", "y"}, std::nullopt, CGRect::make(0, 0, kWidth, 150));
  EXPECT_EQ(offset(*carousel), kWidth);
  EXPECT_EQ(carousel->pageControl()->currentPage(), 0);
  EXPECT_EQ(carousel->pageControl()->frame(), CGRect::make((kWidth - 50) / 2, 12, 50, 15));
  // Half of the 15-point height, which gives the strip fully rounded ends.
  EXPECT_EQ(carousel->pageControl()->layer().cornerRadius(), 7.5);
  EXPECT_EQ(carousel->getItemCount(), 0u);
  // The count shows that a reload does not pile new views on top of the old ones.
  EXPECT_EQ(carousel->subviews().size(), 2u);
}

// Three left swipes over three entries go from page 1 through 2 and 3 to page 4, the copy of the
// first, and end at page 1 with offset 375. One right swipe reaches page 0, the copy of the last,
// and ends at page 3 with offset 1125. A single entry has three identical pages, so either
// direction returns to page 1.
TEST_F(EScrollerViewTest, SwipesPastEitherEndJumpBackToTheRealEntry) {
  struct Case {
    std::vector<std::string> entries;
    std::vector<double> swipes;
    double endsAt;
    std::int64_t dot;
  } cases[] = {
      {{"a", "b", "c"}, {-200, -200, -200}, kWidth, 0},  // past e2 onto the copy of e0
      {{"a", "b", "c"}, {200}, 3 * kWidth, 2},           // back from e0 onto the copy of e2
      {{"a"}, {-200}, kWidth, 0},
      {{"a"}, {200}, kWidth, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entries.size() * 10 + c.swipes.size());
    auto carousel = showCarousel(c.entries);
    for (double dx : c.swipes) swipe(dx);
    EXPECT_EQ(offset(*carousel), c.endsAt);
    // The page index includes the leading copy and the dot does not: offset 1125 is page 3 but dot
    // 2.
    EXPECT_EQ(carousel->currentPageIndex(), static_cast<std::int32_t>(c.endsAt / kWidth));
    EXPECT_EQ(carousel->pageControl()->currentPage(), c.dot);
    carousel->removeFromSuperview();
  }
}

TEST_F(EScrollerViewTest, ATapReportsThePagesIndexAmongTheCopies) {
  auto carousel = showCarousel({"a", "b", "c"});
  testkit::tap(window(), CGPoint{100, 175});
  // Two swipes lead from page 1 to page 3, so the taps report 1 and 3 for the entries at 0 and 2.
  swipe(-200);
  swipe(-200);
  testkit::tap(window(), CGPoint{100, 175});
  EXPECT_EQ(recorder->taps, (std::vector<std::uint32_t>{1, 3}));
  // The carousel does not keep its delegate.
  std::weak_ptr<TapRecorder> weak = recorder;
  recorder.reset();
  EXPECT_TRUE(weak.expired());
}

TEST_F(EScrollerViewTest, WebAddressesGoToTheImageLoaderAndNamesToTheImages) {
  auto& cache = platform::WebImageManager::sharedManager().imageCache();
  auto loaded = picture();
  // Storing the picture under the exact entry string lets the page be filled from memory. The
  // pages are checked without advancing the clock, so a load that finished later would fail here.
  cache.storeImageInMemory("http://127.0.0.1:9/a.png", loaded);
  cache.storeImageInMemory("https://127.0.0.1:9/b.png", loaded);
  auto carousel = showCarousel({"http://127.0.0.1:9/a.png", "https://127.0.0.1:9/b.png", "item_right_arrow"});
  EXPECT_EQ(page(*carousel, 1).image(), loaded);
  EXPECT_EQ(page(*carousel, 2).image(), loaded);
  ASSERT_NE(page(*carousel, 3).image(), nullptr);
  EXPECT_EQ(page(*carousel, 3).image()->name(), "item_right_arrow");

  carousel->reloadWithImageArray({"https://127.0.0.1:9/b.png"}, std::nullopt, CGRect::make(0, 0, kWidth, 150));
  EXPECT_EQ(page(*carousel, 1).image(), loaded);
}

TEST_F(EScrollerViewTest, NoEntriesShowNoPages) {
  auto carousel = showCarousel({});
  EXPECT_TRUE(carousel->imageArray().empty());
  // The scroll view may own subviews that are not pages, so an image view in front is what is
  // ruled out.
  EXPECT_TRUE(carousel->scrollView()->subviews().empty() ||
              dynamic_cast<UIImageView*>(carousel->scrollView()->subviews().front().get()) == nullptr);
  EXPECT_EQ(carousel->pageControl()->numberOfPages(), 0);
  swipe(-200);
  EXPECT_EQ(offset(*carousel), 0);
}

TEST_F(EScrollerViewTest, CompareAsksWhetherEveryEntryIsKnown) {
  auto carousel = showCarousel({"a", "b", "c"});
  // Membership is what counts: {"c", "a", "a"} passes although it repeats "a", lacks "b" and has
  // another order. One unknown entry fails the whole list, and so does an absent list.
  struct Case {
    std::optional<std::vector<std::string>> given;
    bool expected;
  } cases[] = {
      {std::vector<std::string>{"c", "a", "a"}, true},
      {std::vector<std::string>{"a", "d"}, false},
      {std::nullopt, false},
  };
  for (const auto& c : cases) EXPECT_EQ(carousel->compareToImageArrayWith(c.given), c.expected);
}

class PagingLayoutTest : public testkit::PopupTest {
 protected:
  PagingLayoutTest() {
    layout->setItemSize({300, 200});
    layout->setMinimumInteritemSpacing(20);
    // Ten pages of 320 points. The size is set by hand so the view can scroll without cells, and
    // the targets used below stay well short of the end.
    view->setContentSize({3200, 200});
    show(view);
  }
  // Must be declared before the view, whose initializer uses it; members are built in declaration
  // order.
  std::shared_ptr<PagingCollectionViewFlowLayout> layout = std::make_shared<PagingCollectionViewFlowLayout>();
  std::shared_ptr<platform::UICollectionView> view =
      std::make_shared<platform::UICollectionView>(CGRect::make(0, 100, 375, 200), layout);
};

TEST_F(PagingLayoutTest, ReleasesSettleOnPageBoundaries) {
  EXPECT_EQ(layout->pageWidth(), 320);
  // At 400 the view is 1.25 pages in: velocity 0.5 rounds up to 640, -0.5 rounds down to 320, and
  // 0.1 is slow enough for the nearest page, 320. At 500, or 1.56 pages, the nearest is 640 in
  // either slow direction. At exactly 320 a fast release stays, since rounding up a whole page
  // changes nothing.
  struct Case {
    double offset;
    double velocity;
    double target;
  } cases[] = {
      {400, 0.5, 640}, {400, -0.5, 320}, {400, 0.1, 320}, {500, 0.1, 640}, {500, -0.1, 640}, {320, 0.5, 320},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.offset) + " at " + std::to_string(c.velocity));
    view->setContentOffset({c.offset, 0});
    // Measured from where the view is, whatever was proposed; the proposed y stays.
    EXPECT_EQ(layout->targetContentOffsetForProposedContentOffset({1234, 7}, {c.velocity, 0}),
              (CGPoint{c.target, 7}));
  }
}

TEST_F(PagingLayoutTest, TheViewAsksItsLayoutWhenADragIsReleased) {
  // Both drags start on page 1 and cover up to 100 points, which leaves page 1 the nearest. In 0.1
  // seconds the release is fast and goes on to 640; over 2 seconds it is slow and falls back to
  // 320.
  struct Case {
    double seconds;
    double settles;
  } cases[] = {{0.1, 640}, {2, 320}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.seconds);
    view->setContentOffset({320, 0});
    testkit::Finger finger(window(), CGPoint{300, 200});
    finger.moveBy(-100, 0, c.seconds, 20);
    finger.lift();
    loop().advance(1);
    EXPECT_EQ(view->contentOffset().x, c.settles);
  }
}

}  // namespace
}  // namespace zelvo
