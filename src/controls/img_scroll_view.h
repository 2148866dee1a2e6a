#pragma once

#include <memory>

#include "platform/graphics/image.h"
#include "platform/ui/image_view.h"
#include "platform/ui/scroll_view.h"

namespace zelvo {

class ImgScrollView;

class ImgScrollViewDelegate {
 public:
  virtual ~ImgScrollViewDelegate() = default;
  virtual void tapImageViewTappedWithObject(ImgScrollView& view) = 0;
};

// One picture full screen to pinch and zoom, with the two rectangles its owner animates between:
// the thumbnail it grows out of (setContentWithFrame, rechangeInitRdct) and its fitted place at
// zoom 1 (setAnimationRect). A recognised pinch or pan cancels the view's touches, so a touch
// that ends here is a plain tap, and it tells the delegate.
class ImgScrollView : public platform::UIScrollView {
 public:
  explicit ImgScrollView(const platform::CGRect& frame);
  ~ImgScrollView() override;

  // Places the picture at the thumbnail's rectangle and keeps it.
  void setContentWithFrame(const platform::CGRect& rect);
  // Shows the picture and fits it into the view; a null image changes nothing. The picture's
  // place does not change.
  void setImage(std::shared_ptr<const platform::UIImage> image);
  // The picture to its fitted place, inside the owner's animation.
  void setAnimationRect();
  // Zoom 1, and the picture back onto the thumbnail, inside the owner's animation.
  void rechangeInitRdct();

  const std::shared_ptr<platform::UIImageView>& imgView() const { return imgView_; }
  const platform::CGRect& scaleOriginRect() const { return scaleOriginRect_; }
  platform::CGSize imgSize() const { return imgSize_; }
  const platform::CGRect& initRect() const { return initRect_; }
  std::shared_ptr<ImgScrollViewDelegate> i_delegate() const { return delegate_.lock(); }
  void setI_delegate(std::weak_ptr<ImgScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

  void touchesEnded(const platform::TouchSet& touches, platform::UIEvent* event) override;

 private:
  // The view is its own scroll-view delegate, through this (a delegate is held weakly).
  class Zooming;
  // Keeps the zoomed picture centred where it is smaller than the view.
  void scrollViewDidZoom();

  std::shared_ptr<Zooming> zooming_;
  std::shared_ptr<platform::UIImageView> imgView_;
  platform::CGRect scaleOriginRect_;
  platform::CGSize imgSize_;
  platform::CGRect initRect_;
  std::weak_ptr<ImgScrollViewDelegate> delegate_;
};

}  // namespace zelvo
