#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/gestures.h"
#include "platform/ui/label.h"
#include "platform/ui/scroll_view.h"

namespace zelvo {

class ScrollTitlePageControl;

// Also the strip's scroll view delegate: it hears the scrolling too.
class ScrollTitlePageControlDelegate : public platform::UIScrollViewDelegate {
 public:
  virtual void scrollTitlePageControl(ScrollTitlePageControl& control, const std::string& title,
                                      std::int64_t index) {}
};

// A horizontally scrolling strip of white text titles, each at least a fifth of (width − 100),
// 20 points apart; the highlighted one is opaque and the others at 0.6. It reports taps on a
// title and moves its highlight and scroll on request; it knows nothing of the pages it names.
class ScrollTitlePageControl : public platform::UIScrollView {
 public:
  static constexpr double kFontSize = 16;
  static constexpr double kGap = 20;
  static constexpr double kDimmedAlpha = 0.6;

  // No titles, labels or tap handling until the first setTitles.
  explicit ScrollTitlePageControl(const platform::CGRect& frame = {});
  ScrollTitlePageControl(const std::vector<std::string>& titles, const platform::CGRect& frame);

  const std::vector<std::string>& titles() const { return titles_; }
  void setTitles(std::vector<std::string> titles);
  // Rebuilds the labels for the rectangle's size: the highlight goes back to 0, the colour to white.
  void reconfigTitles(const std::vector<std::string>& titles, const platform::CGRect& frame);
  void setAllTitlesColor(const platform::UIColor& color);
  // Scrolls the title as near the centre as the content allows; nothing while all titles fit.
  void moveToItem(std::int64_t index, bool animated);
  // The offset is not used: the highlight jumps to the page's title.
  void moveCursorToPage(std::int64_t page, double offset);

  const std::vector<std::shared_ptr<platform::UILabel>>& titleViews() const { return titleViews_; }
  const std::vector<platform::CGRect>& boundCaches() const { return boundCaches_; }
  std::int64_t cursorPosition() const { return cursorPosition_; }
  void setCursorPosition(std::int64_t position) { cursorPosition_ = position; }
  std::int32_t selectedPosition() const { return selectedPosition_; }
  std::shared_ptr<ScrollTitlePageControlDelegate> titleDelegate() const;

 private:
  void singleTapGestureCaptured(platform::UIGestureRecognizer& recognizer);

  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<platform::UILabel>> titleViews_;
  std::vector<platform::CGRect> boundCaches_;
  // The titles the labels and their rectangles were made from, which a tap reports.
  std::vector<std::string> boundTitles_;
  std::int64_t cursorPosition_ = 0;
  std::int32_t selectedPosition_ = 0;
  std::shared_ptr<platform::UITapGestureRecognizer> tap_;
};

}  // namespace zelvo
