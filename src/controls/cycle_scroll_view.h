#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/foundation/run_loop.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace zelvo {

// An endless carousel of full-width pages. It keeps only the previous, the current and the next
// page, side by side in a paging scroll view three widths wide with the current one in the middle,
// and rebuilds them around the new current page whenever a neighbour is fully shown, wrapping at
// both ends. A repeating timer (default mode only, so it waits while a finger scrolls anything)
// slides it one page on each period. The timer holds the carousel weakly and ends with it, and
// with fewer than two pages it stays paused.
class CycleScrollView : public platform::UIView {
 public:
  using PageCount = std::function<std::int64_t()>;
  using PageView = std::function<std::shared_ptr<platform::UIView>(std::int64_t index)>;
  using PageAction = std::function<void(std::int64_t index)>;

  explicit CycleScrollView(const platform::CGRect& frame = {});
  // With a period above 0, the timer is made (paused).
  CycleScrollView(const platform::CGRect& frame, double animationDuration);
  ~CycleScrollView() override;

  std::int64_t currentPageIndex() const { return currentPageIndex_; }
  std::int64_t totalPageCount() const { return totalPageCount_; }
  // Previous, current, next, as placed.
  const std::vector<std::shared_ptr<platform::UIView>>& contentViews() const { return contentViews_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  // None until a period is set.
  const std::shared_ptr<platform::Timer>& animationTimer() const { return animationTimer_; }

  double animationDuration() const { return animationDuration_; }
  // A period above 0 replaces the timer with a new, paused one.
  void setAnimationDuration(double seconds);
  // Asks for the count at once; with pages, builds them and starts (two or more) or stops (one)
  // the auto-advance. No count at all leaves the pages and stops the auto-advance.
  void setTotalPagesCount(PageCount totalPagesCount);
  // The three setters below only store: the pages show a new view callback at their next rebuild.
  void setFetchContentViewAtIndex(PageView fetchContentViewAtIndex) {
    fetchContentViewAtIndex_ = std::move(fetchContentViewAtIndex);
  }
  void setTapActionBlock(PageAction tapActionBlock) { tapActionBlock_ = std::move(tapActionBlock); }
  void setPageDidChangeBlock(PageAction pageDidChangeBlock) { pageDidChangeBlock_ = std::move(pageDidChangeBlock); }

  // Back to page 0 with a fresh count (the last one without a count callback).
  void reloadData();
  // Holds the timer and puts the current page back in the middle at once.
  void pauseAutoScroll();
  // Slides the current page back to the middle and, with two or more pages, advances again one
  // period later.
  void resumeAutoScroll();

  void layoutSubviews() override;
  void setFrame(const platform::CGRect& frame) override;

 private:
  struct Relay : platform::UIScrollViewDelegate {
    explicit Relay(CycleScrollView& owner) : owner(owner) {}
    void scrollViewDidScroll(platform::UIScrollView&) override { owner.scrollViewDidScroll(); }
    void scrollViewWillBeginDragging(platform::UIScrollView&) override { owner.scrollViewWillBeginDragging(); }
    void scrollViewDidEndDragging(platform::UIScrollView&, bool) override { owner.scrollViewDidEndDragging(); }
    void scrollViewDidEndDecelerating(platform::UIScrollView&) override { owner.scrollViewDidEndDecelerating(); }
    CycleScrollView& owner;
  };

  bool advances() const { return totalPageCount_ > 1; }
  double pageWidth() const { return scrollView_->frame().size.width; }
  void showMiddlePage(bool animated);
  std::int64_t getValidNextPageIndexWithPageIndex(std::int64_t index) const;
  void setScrollViewContentDataSource();
  void configContentViews();
  void moveToPage(std::int64_t index);
  void animationTimerDidFired();
  void contentViewTapAction();
  void scrollViewDidScroll();
  void scrollViewWillBeginDragging();
  void scrollViewDidEndDragging();
  void scrollViewDidEndDecelerating();

  std::shared_ptr<Relay> relay_ = std::make_shared<Relay>(*this);
  std::int64_t currentPageIndex_ = 0;
  std::int64_t totalPageCount_ = 0;
  std::vector<std::shared_ptr<platform::UIView>> contentViews_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::shared_ptr<platform::Timer> animationTimer_;
  double animationDuration_ = 0;
  PageCount totalPagesCount_;
  PageView fetchContentViewAtIndex_;
  PageAction tapActionBlock_;
  PageAction pageDidChangeBlock_;
};

}  // namespace zelvo
