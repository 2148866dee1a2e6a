/*
 * Passes taps on a picture to a weakly held delegate, through a recogniser added when the delegate
 * is set.
 */
#include "src/controls/tap_image_view.h"

namespace zelvo {

TapImageView::TapImageView(const platform::CGRect& frame) : UIImageView(frame) {
  setClipsToBounds(true);
  setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  // Image views ignore touches by default, so without this no tap would arrive.
  setUserInteractionEnabled(true);
}

void TapImageView::setT_delegate(std::weak_ptr<TapImageViewDelegate> delegate) {
  delegate_ = std::move(delegate);
  // True for an empty pointer as well as for a delegate already destroyed.
  if (delegate_.expired()) {
    while (!gestureRecognizers().empty()) removeGestureRecognizer(gestureRecognizers().back().get());
    return;
  }
  auto tap = std::make_shared<platform::UITapGestureRecognizer>();
  tap->addTarget(weak_from_this(), [this](platform::UIGestureRecognizer& r) { tapped(r); });
  addGestureRecognizer(tap);
}

void TapImageView::tapped(platform::UIGestureRecognizer&) {
  if (auto d = t_delegate()) d->tappedWithObject(*this);
}

}  // namespace zelvo
