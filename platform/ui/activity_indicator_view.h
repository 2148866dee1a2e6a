#pragma once

#include <memory>
#include <optional>

#include "platform/ui/spokes_layer.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

enum class UIActivityIndicatorViewStyle { WhiteLarge = 0, White = 1, Gray = 2 };

// The busy spinner: 37 points across in the large style, 20 in the others, white or grey
// unless given a colour. It starts stopped, and hides while stopped unless told otherwise.
class UIActivityIndicatorView : public UIView {
 public:
  explicit UIActivityIndicatorView(UIActivityIndicatorViewStyle style = UIActivityIndicatorViewStyle::White);
  explicit UIActivityIndicatorView(const CGRect& frame);

  UIActivityIndicatorViewStyle activityIndicatorViewStyle() const { return style_; }
  void setActivityIndicatorViewStyle(UIActivityIndicatorViewStyle style);
  // The spokes' colour: the one set, else the style's.
  UIColor color() const;
  void setColor(std::optional<UIColor> color);
  bool hidesWhenStopped() const { return hidesWhenStopped_; }
  void setHidesWhenStopped(bool hides);

  void startAnimating();
  void stopAnimating();
  bool isAnimating() const { return animating_; }

  CGSize sizeThatFits(CGSize size) const override;
  void layoutSubviews() override;

 private:
  void updateColor();

  UIActivityIndicatorViewStyle style_;
  std::optional<UIColor> color_;
  bool hidesWhenStopped_ = true;
  bool animating_ = false;
  std::shared_ptr<SpokesLayer> spokes_ = std::make_shared<SpokesLayer>();
};

}  // namespace zelvo::platform
