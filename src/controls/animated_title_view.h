#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/view.h"

namespace zelvo {

// A navigation-bar title: a centred title, a hidden subtitle whose right end meets the title's,
// and an optional small arrow right of the title. Showing the subtitle slides the title left and
// the subtitle out to its right while the arrow fades; hiding runs back. Every layout puts the
// view back at rest. Texts and arrow take the view's tint.
class AnimatedTitleView : public platform::UIView {
 public:
  static constexpr double kDefaultTitleSize = 18;
  static constexpr double kSlideDuration = 0.3;

  // With no frame the centre stays at (0, 0) until a frame is set.
  AnimatedTitleView();
  explicit AnimatedTitleView(const platform::CGRect& frame);

  void setFrame(const platform::CGRect& frame) override;
  void setTintColor(std::optional<platform::UIColor> color) override;

  double titleSize() const { return titleSize_; }
  void setTitleSize(double size);
  // Both none changes nothing; otherwise both are stored (a none replaces a text) and laid out.
  void setTitle(std::optional<std::string> title, std::optional<std::string> subtitle);
  // Title width plus subtitle width, by the title's height; the arrow is not counted.
  platform::CGSize getFitSize() const;
  // Turning it off leaves an arrow that exists where it is.
  void setArrow(bool show);
  // 0 up, 1 down, 2 and 3 sideways; other values show the image unturned.
  void setArrowDirection(std::int32_t direction);
  void animateShowSubtitle();
  void animateHideSubtitle();

  const std::optional<std::string>& title() const { return title_; }
  const std::optional<std::string>& subtitle() const { return subtitle_; }
  const std::shared_ptr<platform::UILabel>& titleView() const { return titleView_; }
  const std::shared_ptr<platform::UILabel>& subtitleView() const { return subtitleView_; }
  const std::shared_ptr<platform::UIImageView>& arrowView() const { return arrowView_; }
  std::int32_t currentDirection() const { return currentDirection_; }

 private:
  void makeArrow();
  platform::CGRect arrowFrame() const;
  void applyArrowImage();
  void slide(double titleX, double subtitleX, double subtitleAlpha, double arrowAlpha);

  std::optional<std::string> title_;
  std::optional<std::string> subtitle_;
  double titleSize_ = kDefaultTitleSize;
  std::shared_ptr<platform::UILabel> titleView_;
  std::shared_ptr<platform::UILabel> subtitleView_;
  std::shared_ptr<platform::UIImageView> arrowView_;
  bool arrowShow_ = false;
  std::int32_t currentDirection_ = 0;
  platform::CGPoint centerPoint_{};
  platform::CGSize cachedTitleSize_{};
  platform::CGSize cachedSubtitleSize_{};
  double cachedTitleNormalX_ = 0;
  double cachedTitleMovedX_ = 0;
  double cachedSubtitleNormalX_ = 0;
  double cachedSubtitleMovedX_ = 0;
};

// A plain holder of a title for a navigation bar: a label and a 30-point arrow under it.
class BaseNavigationBarTitle {
 public:
  BaseNavigationBarTitle();
  BaseNavigationBarTitle(const std::string& title, const platform::CGRect& frame);

  const std::shared_ptr<platform::UIView>& view() const { return view_; }
  const std::shared_ptr<platform::UILabel>& subTitle() const { return subTitle_; }
  const std::shared_ptr<platform::UIImageView>& titleArrow() const { return titleArrow_; }

 private:
  std::shared_ptr<platform::UIView> view_;
  std::shared_ptr<platform::UILabel> subTitle_;
  std::shared_ptr<platform::UIImageView> titleArrow_;
};

}  // namespace zelvo
