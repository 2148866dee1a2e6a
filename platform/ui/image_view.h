#pragma once

#include <memory>

#include "platform/graphics/image.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

// Shows an image by its content mode. A template image is shown in the view's tint colour.
class UIImageView : public UIView {
 public:
  UIImageView() : UIImageView(CGRect{}) {}
  explicit UIImageView(const CGRect& frame);
  // Sized to the image.
  explicit UIImageView(std::shared_ptr<const UIImage> image);

  const std::shared_ptr<const UIImage>& image() const { return image_; }
  void setImage(std::shared_ptr<const UIImage> image);
  const std::shared_ptr<const UIImage>& highlightedImage() const { return highlightedImage_; }
  void setHighlightedImage(std::shared_ptr<const UIImage> image);
  bool isHighlighted() const { return highlighted_; }
  void setHighlighted(bool highlighted);

  // The image on screen: the (highlighted) image, tinted when it is a template.
  std::shared_ptr<const UIImage> displayedImage() const { return layer().contents(); }
  // Where the image lies in the bounds under the content mode.
  CGRect imageFrame() const;

  CGSize sizeThatFits(CGSize size) const override;
  void tintColorDidChange() override { updateContents(); }

 private:
  void updateContents();
  std::shared_ptr<const UIImage> image_;
  std::shared_ptr<const UIImage> highlightedImage_;
  bool highlighted_ = false;
};

}  // namespace zelvo::platform
