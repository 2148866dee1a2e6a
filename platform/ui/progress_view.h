#pragma once

#include <memory>
#include <optional>

#include "platform/ui/view.h"

namespace zelvo::platform {

enum class UIProgressViewStyle { Default = 0, Bar = 1 };

// A thin bar, 2 points high whatever frame it is given: a grey track with the progress filled
// in from the left in the tint colour. An animated change slides the fill on the clock.
class UIProgressView : public UIView {
 public:
  static constexpr double kHeight = 2;
  // How long an animated change of the progress takes.
  static constexpr double kAnimationDuration = 0.25;

  explicit UIProgressView(UIProgressViewStyle style = UIProgressViewStyle::Default);
  explicit UIProgressView(const CGRect& frame);

  UIProgressViewStyle progressViewStyle() const { return style_; }
  void setProgressViewStyle(UIProgressViewStyle style);
  // 0 to 1; other values are clamped.
  double progress() const { return progress_; }
  void setProgress(double progress, bool animated = false);
  // Without colours of their own: the tint for the fill; light grey for the track (clear in the
  // bar style).
  UIColor progressTintColor() const;
  void setProgressTintColor(std::optional<UIColor> color);
  UIColor trackTintColor() const;
  void setTrackTintColor(std::optional<UIColor> color);

  // The track and its fill, for tests and for screens that read what is shown.
  const std::shared_ptr<UIView>& track() const { return track_; }
  const std::shared_ptr<UIView>& progressFill() const { return fill_; }

  void setFrame(const CGRect& frame) override;
  CGSize sizeThatFits(CGSize size) const override { return {size.width, kHeight}; }
  void layoutSubviews() override;
  void tintColorDidChange() override { updateColors(); }

 private:
  CGRect fillFrame() const;
  void updateColors();

  UIProgressViewStyle style_;
  double progress_ = 0;
  std::optional<UIColor> progressColor_;
  std::optional<UIColor> trackColor_;
  std::shared_ptr<UIView> track_ = std::make_shared<UIView>();
  std::shared_ptr<UIView> fill_ = std::make_shared<UIView>();
};

}  // namespace zelvo::platform
