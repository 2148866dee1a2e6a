#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/label.h"
#include "src/controls/control_container.h"

namespace zelvo {

// A tappable pill or rounded rectangle: the title label fills the button and carries the fill
// colour and the corners, while the button's own view stays unfilled. The font follows the
// height (half of it).
class RoundCornerButton : public ControlContainer {
 public:
  // For a button placed by a builder: dress it later with reinitWithTitle.
  explicit RoundCornerButton(const platform::CGRect& frame = {});
  RoundCornerButton(const std::string& title, double cornerRadius, const platform::UIColor& titleColor,
                    const platform::UIColor& backgroundColor, const platform::CGRect& frame);

  // The same dressing for a button that exists, at its current frame; any old label is replaced.
  void reinitWithTitle(const std::string& title, double cornerRadius, const platform::UIColor& titleColor,
                       const platform::UIColor& backgroundColor);

  const std::string& title() const { return title_; }
  void setTitle(const std::string& title);
  double cornerRadius() const { return cornerRadius_; }
  void setCornerRadius(double radius);
  const std::optional<platform::UIColor>& titleColor() const { return titleColor_; }
  void setTitleColor(const platform::UIColor& color);
  // The fill colour, which hides the view's own: the view itself is never filled.
  const std::optional<platform::UIColor>& backgroundColor() const { return fillColor_; }
  void setBackgroundColor(std::optional<platform::UIColor> color) override;
  const std::shared_ptr<platform::UILabel>& titleLabel() const { return titleLabel_; }

  void setFrame(const platform::CGRect& frame) override;

 private:
  void build(const std::string& title, double cornerRadius, const platform::UIColor& titleColor,
             const platform::UIColor& backgroundColor);
  platform::UILabel& ensureTitleLabel();
  void styleForHeight();

  std::string title_;
  double cornerRadius_ = 0;
  std::optional<platform::UIColor> titleColor_;
  std::optional<platform::UIColor> fillColor_;
  std::shared_ptr<platform::UILabel> titleLabel_;
};

}  // namespace zelvo
