#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gestures.h"
#include "platform/ui/page_control.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/view.h"

namespace zelvo {

class EScrollerViewDelegate {
 public:
  virtual ~EScrollerViewDelegate() = default;
  // The tapped page's index among the image entries, wrap copies included.
  virtual void EScrollerViewDidClicked(std::uint32_t index) {}
};

// A carousel of pictures, one a page, that wraps round: the strip holds a copy of the last entry
// before the first and of the first after the last, and jumps to the real one when a swipe stops
// on a copy. Dots along the bottom show the page. It moves only when swiped. An entry with a web
// address is loaded from the network; any other names one of the app's images. No entries, no
// pages.
class EScrollerView : public platform::UIView {
 public:
  using Titles = std::optional<std::vector<std::string>>;

  static constexpr double kNoteHeight = 33;
  static constexpr std::uint32_t kDotColor = 0x99FE;

  EScrollerView(const platform::CGRect& frameRect, const std::vector<std::string>& imageArray, Titles titleArray);

  // Builds the strip and dots again from new entries, at e0; the carousel's frame stays.
  void reloadWithImageArray(const std::vector<std::string>& imageArray, Titles titleArray,
                            const platform::CGRect& rect);
  // Whether every entry given is among the carousel's (in any order); no when there is no array.
  bool compareToImageArrayWith(const std::optional<std::vector<std::string>>& images) const;
  std::size_t getItemCount() const { return titleArray_ ? titleArray_->size() : 0; }
  const Titles& getTitleArray() const { return titleArray_; }

  void scrollViewDidScroll(platform::UIScrollView& scrollView);
  void scrollViewDidEndDecelerating(platform::UIScrollView& scrollView);
  void imagePressed(platform::UIGestureRecognizer& recognizer);

  const platform::CGRect& viewSize() const { return viewSize_; }
  const std::shared_ptr<platform::UIScrollView>& scrollView() const { return scrollView_; }
  const std::vector<std::string>& imageArray() const { return imageArray_; }
  const std::shared_ptr<platform::UIPageControl>& pageControl() const { return pageControl_; }
  const std::shared_ptr<platform::UIView>& noteView() const { return noteView_; }
  std::int32_t currentPageIndex() const { return currentPageIndex_; }
  std::shared_ptr<EScrollerViewDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<EScrollerViewDelegate> delegate) { delegate_ = std::move(delegate); }

 private:
  // The carousel is its strip's delegate through this (a scroll view holds its delegate weakly).
  class Paging;
  void build(const std::vector<std::string>& images, Titles titles, const platform::CGRect& rect, bool reload);

  std::shared_ptr<Paging> paging_;
  platform::CGRect viewSize_;
  std::shared_ptr<platform::UIScrollView> scrollView_;
  std::vector<std::string> imageArray_;
  Titles titleArray_;
  std::shared_ptr<platform::UIPageControl> pageControl_;
  std::shared_ptr<platform::UIView> noteView_;
  std::int32_t currentPageIndex_ = 0;
  std::weak_ptr<EScrollerViewDelegate> delegate_;
};

}  // namespace zelvo
