/*
 * Lays a copy of the picture over the original's place on the window and works on that copy while
 * the original stays hidden. expandWithImageView records the starting frame and corner radius and
 * installs the recognisers; dismiss uses those records for the way back. In between,
 * cachedTransform_ holds the placement saved when a pan or pinch ended, and a running gesture
 * shows that transform combined with its own total change, so steps do not pile up. Pan and pinch
 * share cachedBeganLocation_, and a turn reaches the picture only through the pinch handler.
 */
#include "src/controls/expandable_image_browser.h"

#include "platform/ui/layer.h"
#include "platform/ui/view.h"
#include "src/controls/overlay_support.h"

namespace zelvo {

using platform::CGAffineTransform;
using platform::CGPoint;
using platform::CGRect;
using platform::UIGestureRecognizer;

namespace {

enum class Kind { Pan, Pinch, Rotation, Other };

// Sorts by dynamic type; both taps come out as Other, which keeps them from running beside the
// moving gestures.
Kind kindOf(const UIGestureRecognizer& recognizer) {
  if (dynamic_cast<const platform::UIPanGestureRecognizer*>(&recognizer)) return Kind::Pan;
  if (dynamic_cast<const platform::UIPinchGestureRecognizer*>(&recognizer)) return Kind::Pinch;
  if (dynamic_cast<const platform::UIRotationGestureRecognizer*>(&recognizer)) return Kind::Rotation;
  return Kind::Other;
}

// True between the first recognised movement and the end of the gesture; pinchAction uses it to
// tell a live turn from a finished one.
bool running(const UIGestureRecognizer& recognizer) {
  return recognizer.state() == UIGestureRecognizer::State::Began ||
         recognizer.state() == UIGestureRecognizer::State::Changed;
}

}  // namespace

class ExpandableImageBrowser::Gestures : public platform::UIGestureRecognizerDelegate {
 public:
  bool gestureRecognizerShouldBegin(UIGestureRecognizer&) override { return true; }
  bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
                                                                           UIGestureRecognizer& other) override {
    const Kind mine = kindOf(recognizer), theirs = kindOf(other);
    // Pan with pinch gives true; pan with a second pan, or pan with a tap, gives false.
    return mine != Kind::Other && theirs != Kind::Other && mine != theirs;
  }
};

ExpandableImageBrowser::ExpandableImageBrowser() : gestures_(std::make_shared<Gestures>()) {
  setBackgroundColor(platform::UIColor::clearColor());
}

ExpandableImageBrowser::~ExpandableImageBrowser() = default;

void ExpandableImageBrowser::expandWithImageView(const std::shared_ptr<platform::UIImageView>& imageView) {
  if (!imageView || !imageView->superview() || !imageView->window()) return;
  const auto& image = imageView->image();
  // The width is a divisor further down, so a picture without one is turned away before anything
  // has been changed.
  if (!image || image->size().width <= 0) return;
  auto window = lastWindow();
  if (!window) return;

  setBackgroundColor(platform::UIColor::clearColor());
  cachedTransform_ = CGAffineTransform::identity();
  cachedImageView_ = imageView;
  // Hidden so that the picture seems to leave its place rather than be doubled; the completion in
  // dismiss shows it again.
  imageView->setHidden(true);
  const auto& source = imageView->frame();
  // A frame is given in the superview's coordinates, so the superview does the conversion; a null
  // target means the window's coordinates.
  const CGPoint origin = imageView->superview()->convertPointToView(source.origin, nullptr);
  cachedRect_ = CGRect{origin, source.size};

  expandedImageView_ = std::make_shared<platform::UIImageView>(cachedRect_);
  expandedImageView_->setImage(image);
  expandedImageView_->setContentMode(imageView->contentMode());
  expandedImageView_->layer().setMasksToBounds(true);
  expandedImageView_->layer().setBackgroundColor(imageView->layer().backgroundColor());
  platform::CATransaction::begin();
  // Layer changes can animate by themselves; with actions disabled the copy takes the original's
  // rounding at once.
  platform::CATransaction::setDisableActions(true);
  cachedImageCornerRadius_ = imageView->layer().cornerRadius();
  expandedImageView_->layer().setCornerRadius(cachedImageCornerRadius_);
  platform::CATransaction::commit();

  setFrame(window->bounds());
  addSubview(expandedImageView_);
  // From here the window shares ownership, so the caller may let its own pointer go. The viewer
  // must already be held by a shared_ptr.
  window->addSubview(sharedAs<UIView>());
  expandedImageView_->layer().setCornerRadius(0);

  const double width = bounds().width();
  // Fits the width and centres the height: in a 400 by 800 window a 1000 by 500 picture becomes
  // 400 by 200 at y = 300. A 500 by 1500 one becomes 400 by 1200 at y = -200, cut equally at top
  // and bottom.
  const double height = width / image->size().width * image->size().height;
  const CGRect grown = CGRect::make(0, (bounds().height() - height) / 2, width, height);
  auto copy = expandedImageView_;
  UIView::animateWithDuration(kAnimationDuration, [this, copy, grown] {
    copy->setFrame(grown);
    setBackgroundColor(platform::UIColor::blackColor());
    copy->layer().setBackgroundColor(platform::UIColor::clearColor());
  });
  addGestures();
}

void ExpandableImageBrowser::addGestures() {
  auto self = weak_from_this();
  auto pan = std::make_shared<platform::UIPanGestureRecognizer>();
  pan->addTarget(self, [this](UIGestureRecognizer& r) { panAction(static_cast<platform::UIPanGestureRecognizer&>(r)); });
  pan->setMaximumNumberOfTouches(2);
  pan->setDelegate(gestures_);
  auto pinch = std::make_shared<platform::UIPinchGestureRecognizer>();
  pinch->addTarget(self, [this](UIGestureRecognizer& r) { pinchAction(static_cast<platform::UIPinchGestureRecognizer&>(r)); });
  pinch->setDelegate(gestures_);
  // Kept as a member, unlike the others, because pinchAction has to ask for its state.
  rotation_ = std::make_shared<platform::UIRotationGestureRecognizer>();
  rotation_->addTarget(
      self, [this](UIGestureRecognizer& r) { rotationAction(static_cast<platform::UIRotationGestureRecognizer&>(r)); });
  rotation_->setDelegate(gestures_);
  auto singleTap = std::make_shared<platform::UITapGestureRecognizer>();
  singleTap->addTarget(self, [this](UIGestureRecognizer&) { doSingleTap(); });
  auto doubleTap = std::make_shared<platform::UITapGestureRecognizer>();
  doubleTap->setNumberOfTapsRequired(2);
  doubleTap->addTarget(self, [this](UIGestureRecognizer&) { doDoubleTap(); });
  // The single tap closes the viewer, so it waits until a second tap can no longer come.
  singleTap->requireGestureRecognizerToFail(doubleTap);
  for (const std::shared_ptr<UIGestureRecognizer>& recognizer :
       {std::shared_ptr<UIGestureRecognizer>(pan), std::shared_ptr<UIGestureRecognizer>(pinch),
        std::shared_ptr<UIGestureRecognizer>(rotation_), std::shared_ptr<UIGestureRecognizer>(singleTap),
        std::shared_ptr<UIGestureRecognizer>(doubleTap)}) {
    addGestureRecognizer(recognizer);
  }
}

void ExpandableImageBrowser::panAction(platform::UIPanGestureRecognizer& recognizer) {
  if (!expandedImageView_) return;
  switch (recognizer.state()) {
    case UIGestureRecognizer::State::Began:
      // Touches are measured in the viewer, which stays still; measured in the moving copy, the
      // distance would shift along with it.
      cachedBeganLocation_ = recognizer.locationOfTouch(0, this);
      break;
    case UIGestureRecognizer::State::Changed: {
      const CGPoint at = recognizer.locationOfTouch(0, this);
      // The shift is applied after the saved transform, so it is not scaled or turned: on a
      // picture at twice its size, a finger going from (100, 100) to (130, 90) moves it by exactly
      // (30, -10).
      expandedImageView_->setTransform(cachedTransform_.concat(
          CGAffineTransform::makeTranslation(at.x - cachedBeganLocation_.x, at.y - cachedBeganLocation_.y)));
      break;
    }
    case UIGestureRecognizer::State::Ended:
    case UIGestureRecognizer::State::Failed:
      // The next gesture builds on this; without it the picture would spring back to its earlier
      // placement.
      cachedTransform_ = expandedImageView_->transform();
      break;
    default:
      break;
  }
}

void ExpandableImageBrowser::pinchAction(platform::UIPinchGestureRecognizer& recognizer) {
  if (!expandedImageView_) return;
  CGPoint centre = recognizer.locationOfTouch(0, this);
  // A pinch may go on with one finger lifted, and then there is no touch 1 to ask for. Fingers at
  // (100, 200) and (300, 400) give the centre (200, 300).
  if (recognizer.numberOfTouches() >= 2) {
    const CGPoint second = recognizer.locationOfTouch(1, this);
    centre = {(centre.x + second.x) / 2, (centre.y + second.y) / 2};
  }
  cachedScale_ = recognizer.scale();
  switch (recognizer.state()) {
    case UIGestureRecognizer::State::Began:
      cachedBeganLocation_ = centre;
      // The saved transform holds any earlier turn already; only a turn under way adds to it.
      if (!rotation_ || !running(*rotation_)) cachedRotation_ = 0;
      break;
    case UIGestureRecognizer::State::Changed: {
      // The saved offset is taken out before scaling and turning and put back at the end;
      // otherwise they would act on it too. With a saved tx of 50, a scale of 2 and a centre moved
      // 10 to the right, tx ends as 10 + 50 = 60, not 110.
      CGAffineTransform turned = cachedTransform_;
      turned.tx = 0;
      turned.ty = 0;
      turned = turned.concat(CGAffineTransform::makeScale(cachedScale_, cachedScale_))
                   .concat(CGAffineTransform::makeRotation(cachedRotation_))
                   .concat(CGAffineTransform::makeTranslation(centre.x - cachedBeganLocation_.x,
                                                              centre.y - cachedBeganLocation_.y))
                   .concat(CGAffineTransform::makeTranslation(cachedTransform_.tx, cachedTransform_.ty));
      expandedImageView_->setTransform(turned);
      break;
    }
    case UIGestureRecognizer::State::Ended:
    case UIGestureRecognizer::State::Failed:
      cachedTransform_ = expandedImageView_->transform();
      break;
    default:
      break;
  }
}

void ExpandableImageBrowser::rotationAction(platform::UIRotationGestureRecognizer& recognizer) {
  // Only stores the angle; the picture turns when pinchAction next handles a change.
  cachedRotation_ = recognizer.rotation();
}

void ExpandableImageBrowser::dismiss() {
  // Covers a viewer that was never opened and one whose copy has already been taken away.
  if (!superview() || !expandedImageView_ || !expandedImageView_->superview()) return;
  platform::CATransaction::begin();
  platform::CATransaction::setDisableActions(true);
  expandedImageView_->layer().setCornerRadius(cachedImageCornerRadius_);
  platform::CATransaction::commit();

  auto copy = expandedImageView_;
  auto source = cachedImageView_;
  const CGRect home = cachedRect_;
  // Held weakly, so the completion can still show the original and remove the copy if the viewer
  // has gone by then.
  auto self = weakAs<UIResponder>();
  UIView::animateWithDuration(
      kAnimationDuration,
      [this, copy, source, home] {
        // The transform goes back to identity before the frame is set, since a frame is not
        // meaningful under any other transform.
        copy->setTransform(CGAffineTransform::identity());
        copy->setFrame(home);
        copy->setBackgroundColor(source ? source->backgroundColor() : std::nullopt);
        setBackgroundColor(platform::UIColor::clearColor());
      },
      [self, copy, source](bool) {
        // The original reappears before the copy goes, which leaves no empty moment in its place.
        if (source) source->setHidden(false);
        copy->removeFromSuperview();
        if (auto viewer = self.lock()) std::static_pointer_cast<UIView>(viewer)->removeFromSuperview();
      });
}

}  // namespace zelvo
