/*
 * Turns a list of picture names or addresses into a row of side-by-side pages and keeps the page
 * dots in step with the scrolling. Construction and reloading both go through build, which
 * replaces the views, the titles and the strip together. After that the scroll view reports
 * through Paging: a scroll step recomputes currentPageIndex_, and the end of a swipe reads that
 * index to decide whether to jump. Indices and page tags count positions in the strip, so the
 * first real picture is 1.
 */
#include "src/controls/e_scroller_view.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "src/core/model/color_tool.h"
#include "src/core/ui/image_async.h"

namespace zelvo {

using platform::CGRect;
using platform::UIView;

// Holds a plain reference to the carousel, so it must not be called once its owner is gone.
// paging_ keeps it alive, as the scroll view does not.
class EScrollerView::Paging : public platform::UIScrollViewDelegate {
 public:
  explicit Paging(EScrollerView& owner) : owner_(owner) {}
  void scrollViewDidScroll(platform::UIScrollView& scrollView) override { owner_.scrollViewDidScroll(scrollView); }
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) override {
    owner_.scrollViewDidEndDecelerating(scrollView);
  }

 private:
  EScrollerView& owner_;
};

namespace {

// The match is case-sensitive and looks at the prefix only; an entry that fails it goes to
// imageNamed.
bool isWebAddress(const std::string& entry) { return entry.starts_with("http://") || entry.starts_with("https://"); }

}  // namespace

// paging_ has to exist before the body runs, because build hands it to the new scroll view.
EScrollerView::EScrollerView(const CGRect& frameRect, const std::vector<std::string>& imageArray, Titles titleArray)
    : UIView(frameRect), paging_(std::make_shared<Paging>(*this)) {
  build(imageArray, std::move(titleArray), frameRect, false);
}

void EScrollerView::reloadWithImageArray(const std::vector<std::string>& imageArray, Titles titleArray,
                                         const CGRect& rect) {
  // The old views leave first: build only adds, so they would otherwise stay beneath the new ones.
  if (scrollView_) scrollView_->removeFromSuperview();
  if (noteView_) noteView_->removeFromSuperview();
  build(imageArray, std::move(titleArray), rect, true);
}

void EScrollerView::build(const std::vector<std::string>& images, Titles titles, const CGRect& rect, bool reload) {
  setUserInteractionEnabled(true);
  titleArray_ = std::move(titles);
  imageArray_.clear();
  // Entries a, b, c become c, a, b, c, a, and a single entry a becomes a, a, a. The check keeps
  // back() and front() off an empty vector.
  if (!images.empty()) {
    imageArray_.push_back(images.back());
    imageArray_.insert(imageArray_.end(), images.begin(), images.end());
    imageArray_.push_back(images.front());
  }
  viewSize_ = rect;
  currentPageIndex_ = 0;
  const double width = rect.width();
  const double height = rect.height();
  const auto pages = static_cast<double>(imageArray_.size());

  scrollView_ = std::make_shared<platform::UIScrollView>(CGRect::make(0, 0, width, height));
  scrollView_->setPagingEnabled(true);
  scrollView_->setContentSize({pages * width, height});
  scrollView_->setShowsHorizontalScrollIndicator(false);
  scrollView_->setShowsVerticalScrollIndicator(false);
  scrollView_->setScrollsToTop(false);
  scrollView_->setDelegate(paging_);
  for (std::size_t i = 0; i < imageArray_.size(); ++i) {
    auto page = std::make_shared<platform::UIImageView>(
        CGRect::make(static_cast<double>(i) * width, 0, width, height));
    page->setTag(static_cast<std::int64_t>(i));
    const auto& entry = imageArray_[i];
    if (!isWebAddress(entry)) {
      page->setImage(platform::UIImage::imageNamed(entry));
    } else if (reload) {
      ImageAsync::defaultImageLoader().setImage(page, entry, nullptr);
    } else {
      ImageAsync::defaultImageLoader().setImage(page, entry);
    }
    // Image views ignore touches by default, so without this the tap below would not fire.
    page->setUserInteractionEnabled(true);
    auto tap = std::make_shared<platform::UITapGestureRecognizer>();
    tap->addTarget([this](platform::UIGestureRecognizer& r) { imagePressed(r); });
    page->addGestureRecognizer(tap);
    scrollView_->addSubview(page);
  }
  // Offset 0 is the copy of the last entry; the first real one lies a page further on.
  if (!imageArray_.empty()) scrollView_->setContentOffset({width, 0});
  addSubview(scrollView_);

  noteView_ = std::make_shared<UIView>(CGRect::make(0, bounds().height() - kNoteHeight, bounds().width(), kNoteHeight));
  const auto entries = static_cast<double>(images.size());
  // Copies get no dot, so three entries give 3 * 10 + 30 = 60; in a carousel 320 wide the dots
  // start at (320 - 60) / 2 = 130.
  const double dotsWidth = entries * 10 + 30;
  pageControl_ = std::make_shared<platform::UIPageControl>(
      CGRect::make((frame().width() - dotsWidth) / 2, 12, dotsWidth, reload ? 15 : 20));
  pageControl_->setNumberOfPages(static_cast<std::int64_t>(images.size()));
  pageControl_->setCurrentPage(0);
  pageControl_->setPageIndicatorTintColor(ColorTool::colorFromHex(kDotColor));
  if (reload) {
    pageControl_->setBackgroundColor(platform::UIColor::colorWithWhite(0, 0.4));
    // Half the height of 15 used on a reload, which rounds the ends of the backing fully.
    pageControl_->layer().setCornerRadius(7.5);
  }
  noteView_->addSubview(pageControl_);
  addSubview(noteView_);
}

bool EScrollerView::compareToImageArrayWith(const std::optional<std::vector<std::string>>& images) const {
  if (!images) return false;
  // Searching the strip with its copies gives the same answer as searching the entries. Counts are
  // not compared, and an empty list yields true.
  return std::all_of(images->begin(), images->end(), [this](const std::string& entry) {
    return std::find(imageArray_.begin(), imageArray_.end(), entry) != imageArray_.end();
  });
}

void EScrollerView::scrollViewDidScroll(platform::UIScrollView& scrollView) {
  const double width = scrollView.frame().width();
  if (width <= 0) return;
  // Rounds to the nearest page: at width 320, offset 479 gives floor(0.997) + 1 = 1 and offset 480
  // gives floor(1) + 1 = 2.
  currentPageIndex_ = static_cast<std::int32_t>(std::floor((scrollView.contentOffset().x - width / 2) / width)) + 1;
  if (pageControl_) pageControl_->setCurrentPage(currentPageIndex_ - 1);
}

void EScrollerView::scrollViewDidEndDecelerating(platform::UIScrollView& scrollView) {
  if (imageArray_.empty()) return;
  const double width = scrollView.frame().width();
  const auto last = static_cast<std::int32_t>(imageArray_.size()) - 1;
  // With three entries last is 4: stopping on 0 moves to offset 3 * width, stopping on 4 moves to
  // width. Both targets show the same picture as the copy, so the jump is not seen.
  if (currentPageIndex_ == 0) {
    scrollView.setContentOffset({static_cast<double>(last - 1) * width, 0});
  } else if (currentPageIndex_ == last) {
    scrollView.setContentOffset({width, 0});
  }
}

void EScrollerView::imagePressed(platform::UIGestureRecognizer& recognizer) {
  if (!recognizer.view()) return;
  if (auto d = delegate()) d->EScrollerViewDidClicked(static_cast<std::uint32_t>(recognizer.view()->tag()));
}

}  // namespace zelvo
