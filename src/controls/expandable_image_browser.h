#pragma once

#include <memory>

#include "platform/ui/gestures.h"
#include "platform/ui/image_view.h"
#include "platform/ui/scroll_view.h"

namespace zelvo {

// A picture shown full screen, grown in 0.3 s out of the image view it sits in onto a black
// window-sized viewer: one or two fingers move it, a pinch scales it and a two-finger turn turns
// it, without limits; a single tap (once no second tap follows) shrinks it back into its place
// and removes the viewer. Its scrolling is not used. Each viewer serves one opening; while open,
// the window holds it.
class ExpandableImageBrowser : public platform::UIScrollView {
 public:
  static constexpr double kAnimationDuration = 0.3;

  ExpandableImageBrowser();
  ~ExpandableImageBrowser() override;

  // Nothing opens from a view that is not on a window or has no picture.
  void expandWithImageView(const std::shared_ptr<platform::UIImageView>& imageView);
  void dismiss();
  void doSingleTap() { dismiss(); }
  // Only there so that a double tap is not taken for a single one.
  void doDoubleTap() {}

  void panAction(platform::UIPanGestureRecognizer& recognizer);
  void pinchAction(platform::UIPinchGestureRecognizer& recognizer);
  void rotationAction(platform::UIRotationGestureRecognizer& recognizer);

  const std::shared_ptr<platform::UIImageView>& cachedImageView() const { return cachedImageView_; }
  const std::shared_ptr<platform::UIImageView>& expandedImageView() const { return expandedImageView_; }
  const platform::CGRect& cachedRect() const { return cachedRect_; }
  double cachedImageCornerRadius() const { return cachedImageCornerRadius_; }
  const platform::CGAffineTransform& cachedTransform() const { return cachedTransform_; }
  platform::CGPoint cachedBeganLocation() const { return cachedBeganLocation_; }
  double cachedScale() const { return cachedScale_; }
  double cachedRotation() const { return cachedRotation_; }

 private:
  // The recognisers' delegate (they hold it weakly): any of pan, pinch and rotation run together.
  class Gestures;
  void addGestures();

  std::shared_ptr<Gestures> gestures_;
  std::shared_ptr<platform::UIRotationGestureRecognizer> rotation_;
  std::shared_ptr<platform::UIImageView> cachedImageView_;
  std::shared_ptr<platform::UIImageView> expandedImageView_;
  platform::CGRect cachedRect_;
  double cachedImageCornerRadius_ = 0;
  platform::CGAffineTransform cachedTransform_;
  platform::CGPoint cachedBeganLocation_;
  double cachedScale_ = 1;
  double cachedRotation_ = 0;
};

}  // namespace zelvo
