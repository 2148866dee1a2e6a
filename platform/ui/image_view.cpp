/*
 * Chooses which of two images a view shows and works out where it falls in the bounds. The image
 * setters, the highlight setter and a tint change all go through updateContents, which stores the
 * result in the layer; imageFrame reads it back from there, so it measures what is on screen.
 */
#include "platform/ui/image_view.h"

#include <algorithm>

namespace zelvo::platform {

UIImageView::UIImageView(const CGRect& frame) : UIView(frame) { setUserInteractionEnabled(false); }

// The frame is computed before the body moves the image away; a null image gives an empty frame.
UIImageView::UIImageView(std::shared_ptr<const UIImage> image)
    : UIImageView(image ? CGRect{{0, 0}, image->size()} : CGRect{}) {
  setImage(std::move(image));
}

void UIImageView::setImage(std::shared_ptr<const UIImage> image) {
  image_ = std::move(image);
  updateContents();
}

void UIImageView::setHighlightedImage(std::shared_ptr<const UIImage> image) {
  highlightedImage_ = std::move(image);
  updateContents();
}

void UIImageView::setHighlighted(bool highlighted) {
  highlighted_ = highlighted;
  updateContents();
}

void UIImageView::updateContents() {
  // A highlighted view without a highlighted image keeps showing the normal one.
  auto shown = highlighted_ && highlightedImage_ ? highlightedImage_ : image_;
  if (shown && shown->renderingMode() == UIImageRenderingMode::AlwaysTemplate) {
    // The tint goes into a new image, so a later tint colour shows only after this runs again.
    shown = shown->imageWithTintColor(tintColor());
  }
  UIView::performWithoutAnimation([&] { layer().setContents(shown); });
}

CGRect UIImageView::imageFrame() const {
  CGRect b = bounds();
  auto image = displayedImage();
  if (!image) return {};
  CGSize s = image->size();
  double w = b.width(), h = b.height();
  switch (contentMode()) {
    case UIViewContentMode::ScaleToFill:
    case UIViewContentMode::Redraw:
      return b;
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
      // An image without area would divide by zero below.
      if (s.width <= 0 || s.height <= 0) return b;
      double sx = w / s.width, sy = h / s.height;
      // A 200x100 image in 100x100 bounds has ratios 0.5 and 1: fit takes 0.5 and gives 100x50 at
      // y 25, fill takes 1 and gives 200x100 at x -50.
      double k = contentMode() == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
      return CGRect::make(b.minX() + (w - s.width * k) / 2, b.minY() + (h - s.height * k) / 2, s.width * k,
                          s.height * k);
    }
    default:
      break;
  }
  // Starts centred at natural size; the modes below move only the axis they name, so Top stays
  // centred across.
  double x = b.minX() + (w - s.width) / 2, y = b.minY() + (h - s.height) / 2;
  switch (contentMode()) {
    case UIViewContentMode::Top: y = b.minY(); break;
    case UIViewContentMode::Bottom: y = b.maxY() - s.height; break;
    case UIViewContentMode::Left: x = b.minX(); break;
    case UIViewContentMode::Right: x = b.maxX() - s.width; break;
    case UIViewContentMode::TopLeft: x = b.minX(); y = b.minY(); break;
    case UIViewContentMode::TopRight: x = b.maxX() - s.width; y = b.minY(); break;
    case UIViewContentMode::BottomLeft: x = b.minX(); y = b.maxY() - s.height; break;
    case UIViewContentMode::BottomRight: x = b.maxX() - s.width; y = b.maxY() - s.height; break;
    default: break;
  }
  return CGRect::make(x, y, s.width, s.height);
}

CGSize UIImageView::sizeThatFits(CGSize) const { return image_ ? image_->size() : CGSize{}; }

}  // namespace zelvo::platform
