/*
 * Plays the change from an old look to a new one as a flip or a cross dissolve, built from
 * ordinary UIView animations. One entry point swaps two views; the other changes a single view and
 * lays a snapshot of its old look over it as the outgoing side. Both put the views in place before
 * runTransition starts, and their cleanup closures take the outgoing view away before calling the
 * caller's completion.
 */
#include <memory>

#include "platform/ui/image_view.h"
#include "platform/ui/renderer.h"
#include "platform/ui/view.h"

namespace zelvo::platform {

namespace {

// A flip is drawn flat: the old look squeezes to its centre line and the new one grows from it.
constexpr double kFlat = 0.001;

enum class TransitionKind { None, FlipAcross, FlipUpright, Dissolve };

// Bits 20 to 22 hold one value, not separate flags, so the whole field is compared. Opposite
// directions share a kind because the flat flip looks the same both ways.
TransitionKind kindOf(unsigned options) {
  switch (options & (7u << 20)) {
    case UIViewAnimationOptionTransitionFlipFromLeft:
    case UIViewAnimationOptionTransitionFlipFromRight: return TransitionKind::FlipAcross;
    case UIViewAnimationOptionTransitionFlipFromTop:
    case UIViewAnimationOptionTransitionFlipFromBottom: return TransitionKind::FlipUpright;
    case UIViewAnimationOptionTransitionCrossDissolve: return TransitionKind::Dissolve;
    default: return TransitionKind::None;
  }
}

// A view 200 points wide shrinks to 0.2. A factor of zero would make the transform impossible to
// invert.
CGAffineTransform flattened(const CGAffineTransform& t, TransitionKind kind) {
  return kind == TransitionKind::FlipUpright ? t.scale(1, kFlat) : t.scale(kFlat, 1);
}

// Runs the transition of `outgoing` (what was shown) into `incoming` (what is shown after);
// both are in place already. `done` runs once, when the clock has passed the duration.
void runTransition(const std::shared_ptr<UIView>& outgoing, const std::shared_ptr<UIView>& incoming, double duration,
                   unsigned options, TransitionKind kind, std::function<void(bool)> done) {
  // Bits 16 and 17 carry the curve. A flip ignores it, easing in over its first half and out over
  // its second.
  unsigned curve = options & (3u << 16);
  if (kind == TransitionKind::Dissolve) {
    // The fade ends at the view's own alpha, so one set to 0.5 does not come out opaque.
    double alpha = incoming->alpha();
    UIView::performWithoutAnimation([&] { incoming->setAlpha(0); });
    UIView::animateWithDuration(duration, 0, curve, [&] {
      incoming->setAlpha(alpha);
      outgoing->setAlpha(0);
    }, std::move(done));
    return;
  }
  if (kind == TransitionKind::None) {
    UIView::animateWithDuration(duration, 0, curve, nullptr, std::move(done));
    return;
  }
  CGAffineTransform outgoingShape = outgoing->transform(), incomingShape = incoming->transform();
  // The incoming view stays flat through the first half; with a duration of 0.4 it starts to grow
  // at 0.2. The second half starts from a completion after this function has returned, so that
  // closure holds copies. done gets true only if both halves finished.
  UIView::performWithoutAnimation([&] { incoming->setTransform(flattened(incomingShape, kind)); });
  UIView::animateWithDuration(
      duration / 2, 0, UIViewAnimationOptionCurveEaseIn, [&] { outgoing->setTransform(flattened(outgoingShape, kind)); },
      [incoming, incomingShape, duration, done = std::move(done)](bool firstFinished) {
        UIView::animateWithDuration(
            duration / 2, 0, UIViewAnimationOptionCurveEaseOut, [&] { incoming->setTransform(incomingShape); },
            [firstFinished, done](bool finished) {
              if (done) done(firstFinished && finished);
            });
      });
}

}  // namespace

void UIView::transitionFromView(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to, double duration,
                                unsigned options, std::function<void(bool)> completion) {
  if (!from || !to || from == to) {
    if (completion) completion(false);
    return;
  }
  bool showHide = options & UIViewAnimationOptionShowHideTransitionViews;
  auto container = from->superview();
  // With show and hide, the incoming view is only unhidden and has to be in the hierarchy already.
  if (showHide) {
    to->setHidden(false);
  } else if (container && to->superviewPointer() != container.get()) {
    container->insertSubviewAbove(to, from.get());
  }
  // Without a container nothing is drawn, but the cleanup and completion still follow after the
  // duration.
  auto kind = container ? kindOf(options) : TransitionKind::None;
  // Saved because the transition leaves the outgoing view flat or transparent, and the caller may
  // use it again. The values go back only after it is hidden or removed, so the old look does not
  // flash up.
  CGAffineTransform shape = from->transform();
  double alpha = from->alpha();
  runTransition(from, to, duration, options, kind, [from, showHide, shape, alpha, completion](bool finished) {
    if (showHide) {
      from->setHidden(true);
    } else {
      from->removeFromSuperview();
    }
    UIView::performWithoutAnimation([&] {
      from->setTransform(shape);
      from->setAlpha(alpha);
    });
    if (completion) completion(finished);
  });
}

void UIView::transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                                std::function<void()> animations, std::function<void(bool)> completion) {
  auto superview = view ? view->superview() : nullptr;
  auto kind = kindOf(options);
  // The changes apply at once here, and the completion still waits for the duration, or for zero
  // seconds when there is no view.
  if (!superview || kind == TransitionKind::None) {
    performWithoutAnimation([&] {
      if (animations) animations();
    });
    animateWithDuration(view ? duration : 0, 0, 0, nullptr, std::move(completion));
    return;
  }
  // The old look stays on a picture over the view while the view takes its new look.
  auto picture = std::make_shared<UIImageView>(snapshotView(*view));
  // Bounds, centre and transform are copied separately because a frame does not describe a
  // transformed view. Touches are left to the real view underneath.
  performWithoutAnimation([&] {
    picture->setBounds(CGRect{{0, 0}, view->bounds().size});
    picture->setCenter(view->center());
    picture->setTransform(view->transform());
    picture->setUserInteractionEnabled(false);
  });
  superview->insertSubviewAbove(picture, view.get());
  // Runs after the snapshot is taken and placed, so the picture keeps the old look while the view
  // below takes its final one.
  performWithoutAnimation([&] {
    if (animations) animations();
  });
  runTransition(picture, view, duration, options, kind, [picture, completion](bool finished) {
    picture->removeFromSuperview();
    if (completion) completion(finished);
  });
}

}  // namespace zelvo::platform
