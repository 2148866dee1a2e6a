#pragma once

#include <memory>

#include "platform/ui/view.h"

namespace zelvo {

// Hands every touch inside it to another view, wherever that view lies; its own subviews never
// take touches, and without a receiving view every touch falls through to what lies beneath.
class TouchPassThroughView : public platform::UIView {
 public:
  using platform::UIView::UIView;

  std::shared_ptr<platform::UIView> passView() const { return passView_.lock(); }
  // Held weakly: the receiving view belongs to its own superview.
  void setPassView(std::weak_ptr<platform::UIView> view) { passView_ = std::move(view); }

  std::shared_ptr<platform::UIView> hitTest(platform::CGPoint point, const platform::UIEvent* event) override;

 private:
  std::weak_ptr<platform::UIView> passView_;
};

}  // namespace zelvo
