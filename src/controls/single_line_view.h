#pragma once

#include <cstdint>
#include <memory>

#include "platform/ui/view.h"

namespace zelvo {

// One separator line of width 1 in a 0xAARRGGBB colour: along the top edge when horizontal,
// down the left edge otherwise. Half of it lies inside the view, so half a point shows.
class SingleLineView : public platform::UIView {
 public:
  using platform::UIView::UIView;
  // A separator as the popups lay them: the line in the colour over a clear background.
  static std::shared_ptr<SingleLineView> separator(const platform::CGRect& frame, bool horizontal, std::uint32_t argb);

  bool direction() const { return direction_; }
  void setDirection(bool horizontal);
  std::int32_t color() const { return color_; }
  void setColor(std::int32_t argb);
  void setUIColor(const platform::UIColor& color);

  void drawRect(const platform::CGRect& rect) override;

 private:
  bool direction_ = false;
  std::int32_t color_ = 0;
};

}  // namespace zelvo
