#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace zelvo {

class TitlePageControl;
class UIDataGestureRecognizer;

class TitlePageControlDelegate {
 public:
  virtual ~TitlePageControlDelegate() = default;
  virtual void titlePageControl(TitlePageControl& control, std::int64_t position) = 0;
};

// A row of equally wide page titles: the current one in the tint colour with a 2-point bar under
// its text, the others in the normal colour, a green dot beside the titles of unread pages and a
// line in the separator colour along the bottom. A tap tells the delegate; the owner moves the
// bar with switchToPosition when its pages follow.
class TitlePageControl : public platform::UIView {
 public:
  static constexpr std::uint32_t kTint = 0xFF0099FE;
  static constexpr std::uint32_t kNormal = 0xFF666666;
  static constexpr std::uint32_t kDotColor = 0xFF00C12C;
  static constexpr double kBarHeight = 2;
  static constexpr double kSlideDuration = 0.4;

  TitlePageControl(const std::vector<std::string>& titles, const platform::CGRect& frame);

  const std::vector<std::string>& titles() const { return titles_; }
  const std::vector<std::shared_ptr<platform::UILabel>>& titleViews() const { return titleViews_; }
  const std::shared_ptr<platform::UIView>& bottomBar() const { return bottomBar_; }
  std::int64_t indicatorFlags() const { return indicatorFlags_; }
  void setIndicatorFlags(std::int64_t flags);
  const platform::UIColor& normalColor() const { return normalColor_; }
  void setNormalColor(const platform::UIColor& color);
  const std::optional<platform::UIColor>& separatorColor() const { return separatorColor_; }
  void setSeparatorColor(std::optional<platform::UIColor> color);
  // Held weakly: the screen that holds the strip is usually its delegate.
  std::shared_ptr<TitlePageControlDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<TitlePageControlDelegate> delegate) { delegate_ = std::move(delegate); }
  std::int32_t recordedPosition() const { return recordedPosition_; }
  // The text rectangle of each title, in the strip's coordinates.
  const std::vector<platform::CGRect>& cachedTitleFrame() const { return cachedTitleFrame_; }

  void setTintColor(std::optional<platform::UIColor> color) override;
  // Positions outside the titles are ignored.
  void switchToPosition(std::int64_t position);
  void drawRect(const platform::CGRect& rect) override;

 private:
  void titleViewClick(UIDataGestureRecognizer& recognizer);
  void recolour(std::size_t selected, const platform::UIColor& selectedColor, const platform::UIColor& others);

  std::vector<std::string> titles_;
  std::vector<std::shared_ptr<platform::UILabel>> titleViews_;
  std::shared_ptr<platform::UIView> bottomBar_;
  std::int64_t indicatorFlags_ = 0;
  platform::UIColor normalColor_;
  std::optional<platform::UIColor> separatorColor_;
  std::weak_ptr<TitlePageControlDelegate> delegate_;
  std::int32_t recordedPosition_ = 0;
  std::vector<platform::CGRect> cachedTitleFrame_;
};

}  // namespace zelvo
