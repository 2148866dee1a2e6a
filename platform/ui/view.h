#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/drawing_context.h"
#include "platform/ui/layer.h"
#include "platform/ui/responder.h"
#include "platform/ui/touch.h"

namespace zelvo::platform {

class UIGestureRecognizer;
class UIViewController;
class UIWindow;

enum class UIViewContentMode {
  ScaleToFill = 0, ScaleAspectFit, ScaleAspectFill, Redraw, Center, Top, Bottom, Left, Right,
  TopLeft, TopRight, BottomLeft, BottomRight,
};

enum UIViewAutoresizing : unsigned {
  UIViewAutoresizingNone = 0,
  UIViewAutoresizingFlexibleLeftMargin = 1,
  UIViewAutoresizingFlexibleWidth = 2,
  UIViewAutoresizingFlexibleRightMargin = 4,
  UIViewAutoresizingFlexibleTopMargin = 8,
  UIViewAutoresizingFlexibleHeight = 16,
  UIViewAutoresizingFlexibleBottomMargin = 32,
};

// Options of UIView::animateWithDuration, with the platform's bit values.
enum UIViewAnimationOptions : unsigned {
  UIViewAnimationOptionAllowUserInteraction = 1 << 1,
  UIViewAnimationOptionBeginFromCurrentState = 1 << 2,
  UIViewAnimationOptionRepeat = 1 << 3,
  UIViewAnimationOptionAutoreverse = 1 << 4,
  UIViewAnimationOptionCurveEaseInOut = 0 << 16,
  UIViewAnimationOptionCurveEaseIn = 1 << 16,
  UIViewAnimationOptionCurveEaseOut = 2 << 16,
  UIViewAnimationOptionCurveLinear = 3 << 16,
  // Of transitionFromView and transitionWithView.
  UIViewAnimationOptionShowHideTransitionViews = 1 << 8,
  UIViewAnimationOptionTransitionNone = 0 << 20,
  UIViewAnimationOptionTransitionFlipFromLeft = 1 << 20,
  UIViewAnimationOptionTransitionFlipFromRight = 2 << 20,
  UIViewAnimationOptionTransitionCrossDissolve = 5 << 20,
  UIViewAnimationOptionTransitionFlipFromTop = 6 << 20,
  UIViewAnimationOptionTransitionFlipFromBottom = 7 << 20,
};

// The platform's tint colour when no view on the way up sets one.
UIColor defaultTintColor();

// A rectangle of the view tree. A view owns its layer, its subviews and its gesture
// recognisers; the superview is a back link the superview clears, so subviews may be added
// while a view is still being constructed. Geometry, alpha, colours and clipping live on the
// layer, so animating a view animates its layer.
class UIView : public UIResponder, public CALayerDelegate {
 public:
  UIView();
  explicit UIView(const CGRect& frame);
  ~UIView() override;

  CALayer& layer() const { return *layer_; }
  const std::shared_ptr<CALayer>& sharedLayer() const { return layer_; }

  // Geometry. frame is in the superview's coordinates; bounds in the view's own (its origin
  // shifts the content, as scrolling does); center is the layer's position.
  virtual CGRect frame() const { return layer_->frame(); }
  virtual void setFrame(const CGRect& frame);
  CGRect bounds() const { return layer_->bounds(); }
  virtual void setBounds(const CGRect& bounds);
  CGPoint center() const { return layer_->position(); }
  void setCenter(CGPoint center) { layer_->setPosition(center); }
  CGAffineTransform transform() const { return layer_->transform(); }
  void setTransform(const CGAffineTransform& t) { layer_->setTransform(t); }

  // Looks.
  double alpha() const { return layer_->opacity(); }
  void setAlpha(double alpha) { layer_->setOpacity(alpha); }
  bool isHidden() const { return layer_->isHidden(); }
  virtual void setHidden(bool hidden) { layer_->setHidden(hidden); }
  const std::optional<UIColor>& backgroundColor() const { return backgroundColor_; }
  virtual void setBackgroundColor(std::optional<UIColor> color);
  bool clipsToBounds() const { return layer_->masksToBounds(); }
  void setClipsToBounds(bool clips) { layer_->setMasksToBounds(clips); }
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque) { opaque_ = opaque; }
  UIViewContentMode contentMode() const { return contentMode_; }
  virtual void setContentMode(UIViewContentMode mode);
  // The tint: the view's own, else the superview's, else the platform's blue.
  UIColor tintColor() const;
  bool hasOwnTintColor() const { return tintColor_.has_value(); }
  virtual void setTintColor(std::optional<UIColor> color);
  // Told when the tint this view shows changed (its own or an inherited one).
  virtual void tintColorDidChange() {}

  // Interaction and identity.
  bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
  virtual void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
  // While a finger is on an exclusive-touch view no other view of the window gets a new touch,
  // and while one is on another view an exclusive-touch view gets none.
  bool isExclusiveTouch() const { return exclusiveTouch_; }
  void setExclusiveTouch(bool exclusive) { exclusiveTouch_ = exclusive; }
  std::int64_t tag() const { return tag_; }
  void setTag(std::int64_t tag) { tag_ = tag; }
  unsigned autoresizingMask() const { return autoresizingMask_; }
  void setAutoresizingMask(unsigned mask) { autoresizingMask_ = mask; }
  bool autoresizesSubviews() const { return autoresizesSubviews_; }
  void setAutoresizesSubviews(bool value) { autoresizesSubviews_ = value; }

  // The tree.
  std::shared_ptr<UIView> superview() const;
  UIView* superviewPointer() const { return superview_; }
  const std::vector<std::shared_ptr<UIView>>& subviews() const { return subviews_; }
  UIWindow* window() const;
  void addSubview(const std::shared_ptr<UIView>& view);
  // Makes a view of type T from the arguments and adds it on top, for builder code:
  // `auto title = addSubview<UILabel>(CGRect{15, 0, 200, 44});`.
  template <class T, class... Args>
  std::shared_ptr<T> addSubview(Args&&... args) {
    auto view = std::make_shared<T>(std::forward<Args>(args)...);
    addSubview(view);
    return view;
  }
  void insertSubview(const std::shared_ptr<UIView>& view, std::size_t index);
  void insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling);
  void insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling);
  void bringSubviewToFront(const UIView* view);
  void sendSubviewToBack(const UIView* view);
  // Overridable: a view that observes something of its own ends it here.
  virtual void removeFromSuperview();
  bool isDescendantOfView(const UIView* view) const;
  // This view or the first descendant (depth first) with the tag.
  std::shared_ptr<UIView> viewWithTag(std::int64_t tag);

  // Hooks of tree changes.
  virtual void willMoveToSuperview(UIView* newSuperview) {}
  virtual void didMoveToSuperview() {}
  virtual void willMoveToWindow(UIWindow* newWindow) {}
  virtual void didMoveToWindow() {}
  virtual void didAddSubview(UIView* subview) {}
  virtual void willRemoveSubview(UIView* subview) {}

  // Layout. setNeedsLayout asks for layoutSubviews at the end of the run loop's turn.
  virtual void layoutSubviews() {}
  void setNeedsLayout();
  bool needsLayout() const { return needsLayout_; }
  // Lays out this view, when it asked for it, and then every subview that did.
  void layoutIfNeeded();
  virtual CGSize sizeThatFits(CGSize size) const { return bounds().size; }
  void sizeToFit();

  // Drawing: drawRect draws into the current context when the layer displays; a view that
  // draws calls setNeedsDisplay whenever what it draws changes.
  void setNeedsDisplay() { layer_->setNeedsDisplay(); }
  virtual void drawRect(const CGRect& rect) {}
  // The part of the bounds drawRect reaches, when a view knows it is less than all of them.
  virtual std::optional<CGRect> drawnPart() const { return std::nullopt; }
  // Before a screenshot: a view whose pixels come from elsewhere (a web view's page) brings the
  // present ones into its layer, holding the main thread while that takes.
  virtual void updateContentsForScreenshot() {}

  // Coordinates. A null view stands for the window's coordinates.
  CGPoint convertPointToView(CGPoint point, const UIView* view) const;
  CGPoint convertPointFromView(CGPoint point, const UIView* view) const;
  CGRect convertRectToView(const CGRect& rect, const UIView* view) const;
  CGRect convertRectFromView(const CGRect& rect, const UIView* view) const;

  // Hit testing: the deepest visible, interactive view under the point (in this view's
  // coordinates), front subviews first.
  virtual std::shared_ptr<UIView> hitTest(CGPoint point, const UIEvent* event);
  virtual bool pointInside(CGPoint point, const UIEvent* event) const;
  // Whether the view takes its touches itself (controls, scroll views), so that a container's
  // tap recogniser should leave them to it.
  virtual bool handlesTouchesItself() const { return false; }

  // Gesture recognisers, held by the view.
  void addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer);
  void removeGestureRecognizer(const UIGestureRecognizer* recognizer);
  const std::vector<std::shared_ptr<UIGestureRecognizer>>& gestureRecognizers() const { return recognizers_; }
  // Whether a recogniser (of this view or an ancestor) may begin with a touch on this view.
  virtual bool gestureRecognizerShouldBegin(UIGestureRecognizer& recognizer) { return true; }

  // Animations on the run loop's clock. Inside `animations` every animatable change becomes an
  // animation from what is on screen to the new value (the model value changes at once);
  // `completion` runs once all of them have ended, with false when any was removed or replaced.
  static void animateWithDuration(double duration, double delay, unsigned options,
                                  std::function<void()> animations,
                                  std::function<void(bool finished)> completion = nullptr);
  static void animateWithDuration(double duration, std::function<void()> animations,
                                  std::function<void(bool finished)> completion = nullptr) {
    animateWithDuration(duration, 0, 0, std::move(animations), std::move(completion));
  }
  static void performWithoutAnimation(const std::function<void()>& changes);
  // Transitions on the run loop's clock: a flip turns the old look away and the new one in
  // (drawn flat, as a squeeze about the centre line), a cross-dissolve fades one into the other.
  // transitionFromView puts `to` in place of `from` in from's superview and takes `from` out
  // at the end (with ShowHideTransitionViews it hides `from` and shows `to` instead).
  static void transitionFromView(const std::shared_ptr<UIView>& from, const std::shared_ptr<UIView>& to,
                                 double duration, unsigned options,
                                 std::function<void(bool finished)> completion = nullptr);
  // The changes `animations` makes to the view are shown with the transition.
  static void transitionWithView(const std::shared_ptr<UIView>& view, double duration, unsigned options,
                                 std::function<void()> animations,
                                 std::function<void(bool finished)> completion = nullptr);
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();

  // The class's own name, without namespaces ("UIView", "UITableView"...).
  virtual std::string className() const;

  // The controller whose view this is.
  UIViewController* viewController() const { return viewController_; }
  UIResponder* nextResponder() const override;

  // The first responder of the view's window. Becoming it needs a window and
  // canBecomeFirstResponder, and first resigns the one before; a view that leaves its window
  // (or whose window hides) stops being it. The keyboard follows (keyboard.h).
  bool becomeFirstResponder() override;
  bool resignFirstResponder() override;
  bool isFirstResponder() const override;
  // Resigns the first responder when it is this view or one inside it; with `force` even when
  // it would not resign. True when none of them is first responder afterwards.
  bool endEditing(bool force);

  // CALayerDelegate.
  Action actionForLayer(CALayer& layer, const std::string& key) override;
  bool drawLayer(CALayer& layer, CGContext& context) override;
  std::optional<CGRect> drawnPartOfLayer(CALayer& layer) override;

 protected:
  // For views whose layer is a subclass (shape, gradient, text layers).
  UIView(const CGRect& frame, std::shared_ptr<CALayer> layer);
  // Told right after the view became or stopped being first responder, before the keyboard
  // moves.
  virtual void didBecomeFirstResponder() {}
  virtual void didResignFirstResponder() {}

 private:
  friend class UIViewController;
  friend class UIWindow;
  void insertSubviewAt(const std::shared_ptr<UIView>& view, std::size_t index);
  void detachFromSuperview(bool notify);
  void notifyWindowChange(UIWindow* oldWindow, UIWindow* newWindow, bool did);
  void boundsSizeChanged(CGSize oldSize);
  void propagateTintChange();
  void stopBeingFirstResponder(UIWindow& window);

  std::shared_ptr<CALayer> layer_;
  UIView* superview_ = nullptr;
  std::vector<std::shared_ptr<UIView>> subviews_;
  std::vector<std::shared_ptr<UIGestureRecognizer>> recognizers_;
  UIViewController* viewController_ = nullptr;
  UIResponder* controllerResponder_ = nullptr;
  std::optional<UIColor> backgroundColor_;
  std::optional<UIColor> tintColor_;
  UIViewContentMode contentMode_ = UIViewContentMode::ScaleToFill;
  bool opaque_ = true;
  bool userInteractionEnabled_ = true;
  bool exclusiveTouch_ = false;
  bool needsLayout_ = false;
  bool autoresizesSubviews_ = true;
  unsigned autoresizingMask_ = UIViewAutoresizingNone;
  std::int64_t tag_ = 0;
};

}  // namespace zelvo::platform
