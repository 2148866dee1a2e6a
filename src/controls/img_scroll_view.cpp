/*
 * Holds one image view in a zooming scroll view and works out, from the picture's proportions, the
 * rectangle where it fits whole and the zoom at which it fills the view. An owner supplies the
 * image and the thumbnail rectangle first, then moves the picture between the two places. Zoom
 * callbacks pass through a small helper object that hands over the image view and has it
 * recentred.
 */
#include "src/controls/img_scroll_view.h"

namespace zelvo {

using platform::CGRect;

// Refers back to the view by plain reference, since the view owns this object and a shared pointer
// back would form a cycle.
class ImgScrollView::Zooming : public platform::UIScrollViewDelegate {
 public:
  explicit Zooming(ImgScrollView& owner) : owner_(owner) {}
  std::shared_ptr<platform::UIView> viewForZoomingInScrollView(platform::UIScrollView&) override {
    return owner_.imgView_;
  }
  void scrollViewDidZoom(platform::UIScrollView&) override { owner_.scrollViewDidZoom(); }

 private:
  ImgScrollView& owner_;
};

ImgScrollView::ImgScrollView(const CGRect& frame)
    : UIScrollView(frame), zooming_(std::make_shared<Zooming>(*this)) {
  setShowsHorizontalScrollIndicator(false);
  setShowsVerticalScrollIndicator(false);
  setBouncesZoom(true);
  setBackgroundColor(platform::UIColor::clearColor());
  setDelegate(zooming_);
  setMinimumZoomScale(1);
  imgView_ = std::make_shared<platform::UIImageView>();
  imgView_->setClipsToBounds(true);
  imgView_->setContentMode(platform::UIViewContentMode::ScaleAspectFill);
  addSubview(imgView_);
}

ImgScrollView::~ImgScrollView() { delegate_.reset(); }

void ImgScrollView::setContentWithFrame(const CGRect& rect) {
  imgView_->setFrame(rect);
  initRect_ = rect;
}

void ImgScrollView::setImage(std::shared_ptr<const platform::UIImage> image) {
  if (!image) return;
  imgView_->setImage(image);
  imgSize_ = image->size();
  const double viewWidth = frame().width();
  const double viewHeight = frame().height();
  // The ratios in single precision, as the fitted sizes.
  const float widthRatio = static_cast<float>(viewWidth / imgSize_.width);
  const float heightRatio = static_cast<float>(viewHeight / imgSize_.height);
  // The smaller ratio decides the fit. In a 320 by 480 view a 100 by 200 picture has ratios 3.2
  // and 2.4, so it becomes about 240 wide at x 40, with a maximum zoom of 320 / 240, about 1.33. A
  // 400 by 200 picture takes the other branch: 160 high at y 160, maximum zoom 3.
  if (widthRatio > heightRatio) {
    const double fittedWidth = static_cast<float>(heightRatio * imgSize_.width);
    setMaximumZoomScale(viewWidth / fittedWidth);
    scaleOriginRect_ = CGRect::make(viewWidth / 2 - fittedWidth / 2, 0, fittedWidth, viewHeight);
  } else {
    const double fittedHeight = static_cast<float>(widthRatio * imgSize_.height);
    setMaximumZoomScale(viewHeight / fittedHeight);
    scaleOriginRect_ = CGRect::make(0, viewHeight / 2 - fittedHeight / 2, viewWidth, fittedHeight);
  }
}

void ImgScrollView::setAnimationRect() { imgView_->setFrame(scaleOriginRect_); }

void ImgScrollView::rechangeInitRdct() {
  // Zoom is reset before the frame is set: zooming scales the image view by a transform, and the
  // zoom callback may move its centre, so the thumbnail frame must come last.
  setZoomScale(1);
  imgView_->setFrame(initRect_);
}

void ImgScrollView::scrollViewDidZoom() {
  const auto content = contentSize();
  const auto size = bounds().size;
  // Each axis is handled alone. In a 320-wide view, content 200 wide is centred at 160, the view's
  // middle, and content 640 wide at 320, its own middle.
  const double x = content.width > size.width ? content.width : size.width;
  const double y = content.height > size.height ? content.height : size.height;
  imgView_->setCenter({x / 2, y / 2});
}

void ImgScrollView::touchesEnded(const platform::TouchSet&, platform::UIEvent*) {
  if (auto d = i_delegate()) d->tapImageViewTappedWithObject(*this);
}

}  // namespace zelvo
