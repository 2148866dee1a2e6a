#pragma once

#include <cstdint>
#include <optional>

#include "platform/ui/control.h"

namespace zelvo::platform {

// A row of page dots, 7 points across and 16 apart, centred in the bounds: the current page's
// dot in one colour, the others in another. A tap left or right of the dots' middle turns one
// page that way and sends value changed.
class UIPageControl : public UIControl {
 public:
  UIPageControl() : UIPageControl(CGRect{}) {}
  explicit UIPageControl(const CGRect& frame);

  std::int64_t numberOfPages() const { return numberOfPages_; }
  void setNumberOfPages(std::int64_t count);
  // Kept within 0 … numberOfPages − 1.
  std::int64_t currentPage() const { return currentPage_; }
  void setCurrentPage(std::int64_t page);
  bool hidesForSinglePage() const { return hidesForSinglePage_; }
  void setHidesForSinglePage(bool hides);
  // Without a colour of their own: white at a fifth for the pages, white for the current one.
  UIColor pageIndicatorTintColor() const;
  void setPageIndicatorTintColor(std::optional<UIColor> color);
  UIColor currentPageIndicatorTintColor() const;
  void setCurrentPageIndicatorTintColor(std::optional<UIColor> color);

  // Where each dot is drawn, in the view's coordinates.
  CGRect rectForPage(std::int64_t page) const;
  static CGSize sizeForNumberOfPages(std::int64_t count);
  CGSize sizeThatFits(CGSize size) const override { return sizeForNumberOfPages(numberOfPages_); }

  void touchesEnded(const TouchSet& touches, UIEvent* event) override;
  void drawRect(const CGRect& rect) override;
  // The row of dots.
  std::optional<CGRect> drawnPart() const override;

 private:
  bool showsDots() const { return numberOfPages_ > (hidesForSinglePage_ ? 1 : 0); }

  std::int64_t numberOfPages_ = 0;
  std::int64_t currentPage_ = 0;
  bool hidesForSinglePage_ = false;
  std::optional<UIColor> pageColor_;
  std::optional<UIColor> currentPageColor_;
};

}  // namespace zelvo::platform
