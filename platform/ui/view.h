#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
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
  static void setAnimationsEnabled(bool enabled);
  static bool areAnimationsEnabled();

  // The controller whose view this is.
  UIViewController* viewController() const { return viewController_; }
  UIResponder* nextResponder() const override;

  // CALayerDelegate.
  Action actionForLayer(CALayer& layer, const std::string& key) override;
  bool drawLayer(CALayer& layer, CGContext& context) override;

 protected:
  // For views whose layer is a subclass (shape, gradient, text layers).
  UIView(const CGRect& frame, std::shared_ptr<CALayer> layer);

 private:
  friend class UIViewController;
  void insertSubviewAt(const std::shared_ptr<UIView>& view, std::size_t index);
  void detachFromSuperview(bool notify);
  void notifyWindowChange(UIWindow* oldWindow, UIWindow* newWindow, bool did);
  void boundsSizeChanged(CGSize oldSize);
  void propagateTintChange();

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
