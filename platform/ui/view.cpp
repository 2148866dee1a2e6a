/*
 * Keeps a tree of views in step with a parallel tree of layers, and carries window, tint, layout
 * and first-responder changes through it. Subviews are held by shared pointers while superview_ is
 * a plain back link, so adding or removing a view must update the vector, the link and the layer
 * together. The insertion calls go through insertSubviewAt, removal through detachFromSuperview. A
 * size change marks the view for layout and resizes its subviews through setFrame, which repeats
 * the process one level down. Hooks may alter the tree, so several methods hold a reference, copy
 * the child list or check a life token.
 */
#include "platform/ui/view.h"

#include <algorithm>
#include <typeinfo>

#include "platform/foundation/class_name.h"
#include "platform/graphics/screen_metrics.h"
#include "platform/ui/animation_context.h"
#include "platform/ui/gesture_recognizer.h"
#include "platform/ui/keyboard.h"
#include "platform/ui/update_cycle.h"
#include "platform/ui/view_controller.h"
#include "platform/ui/window.h"

namespace zelvo::platform {

UIColor defaultTintColor() { return UIColor::colorWithRGBA(0, 122 / 255.0, 1, 1); }

UIView::UIView() : UIView(CGRect{}) {}

UIView::UIView(const CGRect& frame) : UIView(frame, std::make_shared<CALayer>()) {}

// A null layer is replaced by a plain one, so layer_ can be dereferenced everywhere else. The
// frame goes straight to the layer, not through setFrame, so construction requests no layout.
UIView::UIView(const CGRect& frame, std::shared_ptr<CALayer> layer) : layer_(std::move(layer)) {
  if (!layer_) layer_ = std::make_shared<CALayer>();
  layer_->setDelegate(this);
  layer_->setContentsScale(mainScreenScale());
  layer_->setFrame(frame);
}

UIView::~UIView() {
  // Subviews, recognisers and the layer are shared and may outlive this view, so their raw
  // pointers back to it are cleared. The delegate is cleared only if it is still this view.
  for (auto& view : subviews_) view->superview_ = nullptr;
  for (auto& recognizer : recognizers_) recognizer->view_ = nullptr;
  if (layer_->delegate() == this) layer_->setDelegate(nullptr);
}

void UIView::setFrame(const CGRect& frame) {
  // Compares bounds rather than frames, so a mere move asks for no layout and resizes no subviews.
  CGSize old = bounds().size;
  layer_->setFrame(frame);
  if (bounds().size != old) boundsSizeChanged(old);
}

void UIView::setBounds(const CGRect& bounds) {
  CGSize old = this->bounds().size;
  layer_->setBounds(bounds);
  if (bounds.size != old) boundsSizeChanged(old);
}

// Runs after the layer already has its new size; the old size is passed in because the subviews'
// margins must be measured against it. The layout request comes first, so it is made even when
// autoresizing is off.
void UIView::boundsSizeChanged(CGSize old) {
  setNeedsLayout();
  if (!autoresizesSubviews_) return;
  CGSize now = bounds().size;
  double dw = now.width - old.width, dh = now.height - old.height;
  for (auto& sub : subviews_) {
    unsigned m = sub->autoresizingMask_;
    if (m == UIViewAutoresizingNone) continue;
    CGRect f = sub->frame();
    // The change is shared among the flexible parts in proportion to their sizes.
    auto share = [](double delta, bool a, double sa, bool b, double sb, bool c, double sc, double* out) {
      double total = (a ? sa : 0) + (b ? sb : 0) + (c ? sc : 0);
      int count = a + b + c;
      // With no flexible part on this axis all shares stay zero, so the subview keeps its origin
      // and size there.
      out[0] = out[1] = out[2] = 0;
      if (count == 0) return;
      // Proportions are undefined when the flexible parts add up to nothing, so the change is
      // split evenly. A zero-width subview with only flexible width, in a parent growing from 0 to
      // 100, becomes 100 wide.
      if (total <= 0) {
        if (a) out[0] = delta / count;
        if (b) out[1] = delta / count;
        if (c) out[2] = delta / count;
        return;
      }
      if (a) out[0] = delta * sa / total;
      if (b) out[1] = delta * sb / total;
      if (c) out[2] = delta * sc / total;
    };
    double h[3], v[3];
    // Say the parent grows from 100 to 180 and the subview has x 20, width 60 and right margin 20,
    // with width and right margin flexible. The change of 80 is shared 60 to 20, giving width 120
    // and leaving a right margin of 40.
    share(dw, m & UIViewAutoresizingFlexibleLeftMargin, f.minX(), m & UIViewAutoresizingFlexibleWidth, f.width(),
          m & UIViewAutoresizingFlexibleRightMargin, old.width - f.maxX(), h);
    share(dh, m & UIViewAutoresizingFlexibleTopMargin, f.minY(), m & UIViewAutoresizingFlexibleHeight, f.height(),
          m & UIViewAutoresizingFlexibleBottomMargin, old.height - f.maxY(), v);
    // The shares of the right and bottom margins, h[2] and v[2], are not applied: those margins
    // are simply what remains. The virtual setFrame lets the subview resize its own subviews in
    // turn.
    sub->setFrame(CGRect::make(f.minX() + h[0], f.minY() + v[0], f.width() + h[1], f.height() + v[1]));
  }
}

void UIView::setBackgroundColor(std::optional<UIColor> color) {
  backgroundColor_ = color;
  layer_->setBackgroundColor(std::move(color));
}

void UIView::setContentMode(UIViewContentMode mode) {
  contentMode_ = mode;
  // Indexed by the numeric value of UIViewContentMode, so the entries must stay in the enum's
  // order. Redraw, at index 3, shares the resize gravity with ScaleToFill and differs by
  // redisplaying on a bounds change.
  static const char* gravities[] = {kCAGravityResize,  kCAGravityResizeAspect, kCAGravityResizeAspectFill,
                                    kCAGravityResize,  kCAGravityCenter,       kCAGravityTop,
                                    kCAGravityBottom,  kCAGravityLeft,         kCAGravityRight,
                                    kCAGravityTopLeft, kCAGravityTopRight,     kCAGravityBottomLeft,
                                    kCAGravityBottomRight};
  layer_->setContentsGravity(gravities[static_cast<int>(mode)]);
  layer_->setNeedsDisplayOnBoundsChange(mode == UIViewContentMode::Redraw);
}

UIColor UIView::tintColor() const {
  for (const UIView* v = this; v; v = v->superview_) {
    if (v->tintColor_) return *v->tintColor_;
  }
  return defaultTintColor();
}

void UIView::setTintColor(std::optional<UIColor> color) {
  tintColor_ = std::move(color);
  propagateTintChange();
}

// A subview with its own tint stops the walk for its whole subtree, since nothing below it
// inherits from here.
void UIView::propagateTintChange() {
  tintColorDidChange();
  for (auto& sub : subviews_) {
    if (!sub->tintColor_) sub->propagateTintChange();
  }
}

std::shared_ptr<UIView> UIView::superview() const {
  return superview_ ? superview_->sharedAs<UIView>() : nullptr;
}

UIWindow* UIView::window() const {
  // The walk starts at the view itself, so a window is its own window.
  for (const UIView* v = this; v; v = v->superview_) {
    if (auto* w = dynamic_cast<const UIWindow*>(v)) return const_cast<UIWindow*>(w);
  }
  return nullptr;
}

void UIView::addSubview(const std::shared_ptr<UIView>& view) { insertSubviewAt(view, subviews_.size()); }

void UIView::insertSubview(const std::shared_ptr<UIView>& view, std::size_t index) { insertSubviewAt(view, index); }

void UIView::insertSubviewAbove(const std::shared_ptr<UIView>& view, const UIView* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  if (it == subviews_.end()) return addSubview(view);
  std::size_t index = static_cast<std::size_t>(it - subviews_.begin()) + 1;
  // When the view is already a subview, insertSubviewAt erases it first, which moves later
  // siblings down by one. In [A, B, C], putting A above B starts with index 2; A sits before that,
  // so it becomes 1 and the result is [B, A, C].
  if (view && view->superview_ == this) {
    auto current = std::find(subviews_.begin(), subviews_.end(), view) - subviews_.begin();
    if (static_cast<std::size_t>(current) < index) --index;
  }
  insertSubviewAt(view, index);
}

void UIView::insertSubviewBelow(const std::shared_ptr<UIView>& view, const UIView* sibling) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == sibling; });
  // An unknown sibling puts the view at the back, whereas insertSubviewAbove puts it at the front.
  if (it == subviews_.end()) return insertSubviewAt(view, 0);
  std::size_t index = static_cast<std::size_t>(it - subviews_.begin());
  if (view && view->superview_ == this) {
    auto current = std::find(subviews_.begin(), subviews_.end(), view) - subviews_.begin();
    if (static_cast<std::size_t>(current) < index) --index;
  }
  insertSubviewAt(view, index);
}

void UIView::insertSubviewAt(const std::shared_ptr<UIView>& view, std::size_t index) {
  // Refuses null, the view itself and any of its ancestors, because a cycle would make the walks
  // up superview_ endless.
  if (!view || view.get() == this || isDescendantOfView(view.get())) return;
  auto keep = view;
  if (view->superview_ == this) {
    // Only the order changes.
    subviews_.erase(std::find(subviews_.begin(), subviews_.end(), view));
    // Clamped after the erase, since the vector is now one shorter: moving a view to index 3 of
    // three lands at 2, the end.
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
  } else {
    // Both windows are read before anything moves, as window() follows superview_. The "will"
    // hooks then run while the view is still in its old place, and the "did" hooks once the vector
    // and back link are set.
    UIWindow* oldWindow = view->window();
    UIWindow* newWindow = window();
    view->willMoveToSuperview(this);
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, false);
    if (view->superview_) view->detachFromSuperview(true);
    index = std::min(index, subviews_.size());
    subviews_.insert(subviews_.begin() + static_cast<std::ptrdiff_t>(index), view);
    view->superview_ = this;
    view->didMoveToSuperview();
    if (oldWindow != newWindow) view->notifyWindowChange(oldWindow, newWindow, true);
    didAddSubview(view.get());
    // The inherited tint may differ under the new superview, so the view and its inheriting
    // subviews are told.
    view->propagateTintChange();
    view->setNeedsLayout();
    setNeedsLayout();
  }
  auto pos = std::find(subviews_.begin(), subviews_.end(), view);
  // The layer is placed relative to the next subview's layer rather than by index, so the result
  // does not depend on this layer holding only subviews' layers.
  if (pos + 1 != subviews_.end()) {
    layer_->insertSublayerBelow(view->layer_, (*(pos + 1))->layer_.get());
  } else {
    layer_->addSublayer(view->layer_);
  }
}

void UIView::detachFromSuperview(bool notify) {
  UIView* parent = superview_;
  if (!parent) return;
  if (notify) parent->willRemoveSubview(this);
  auto it = std::find_if(parent->subviews_.begin(), parent->subviews_.end(), [&](auto& v) { return v.get() == this; });
  // The parent's vector may hold the last reference, so this one keeps the view alive while its
  // layer and back link are still to be updated.
  std::shared_ptr<UIView> keep;
  if (it != parent->subviews_.end()) {
    keep = *it;
    parent->subviews_.erase(it);
  }
  layer_->removeFromSuperlayer();
  superview_ = nullptr;
  parent->setNeedsLayout();
}

void UIView::removeFromSuperview() {
  if (!superview_) return;
  // Keeps the view alive past detachFromSuperview, whose own reference ends on return, so the
  // "did" hooks below can still run.
  auto keep = weak_from_this().lock();
  UIWindow* oldWindow = window();
  willMoveToSuperview(nullptr);
  if (oldWindow) notifyWindowChange(oldWindow, nullptr, false);
  detachFromSuperview(true);
  didMoveToSuperview();
  if (oldWindow) notifyWindowChange(oldWindow, nullptr, true);
}

void UIView::notifyWindowChange(UIWindow* oldWindow, UIWindow* newWindow, bool did) {
  // First-responder status is dropped in the "will" pass, while the view is still attached.
  // Afterwards window() would no longer lead to the window that records it.
  if (!did && oldWindow && oldWindow->firstResponder_.lock().get() == this) stopBeingFirstResponder(*oldWindow);
  if (did) {
    didMoveToWindow();
  } else {
    willMoveToWindow(newWindow);
  }
  // Iterates over a copy because the hooks may add or remove subviews.
  auto children = subviews_;
  for (auto& sub : children) sub->notifyWindowChange(oldWindow, newWindow, did);
}

void UIView::bringSubviewToFront(const UIView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  // A copy is needed: insertSubviewAt takes the pointer by reference and erases from this same
  // vector.
  auto keep = *it;
  insertSubviewAt(keep, subviews_.size());
}

void UIView::sendSubviewToBack(const UIView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(), [&](auto& v) { return v.get() == view; });
  if (it == subviews_.end()) return;
  auto keep = *it;
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), keep);
  layer_->insertSublayer(keep->layer_, 0);
}

bool UIView::isDescendantOfView(const UIView* view) const {
  for (const UIView* v = this; v; v = v->superview_) {
    if (v == view) return true;
  }
  return false;
}

std::shared_ptr<UIView> UIView::viewWithTag(std::int64_t tag) {
  // The search includes this view, and tags default to 0, so looking for 0 returns an untagged
  // view itself.
  if (tag_ == tag) return sharedAs<UIView>();
  for (auto& sub : subviews_) {
    if (auto found = sub->viewWithTag(tag)) return found;
  }
  return nullptr;
}

void UIView::setNeedsLayout() {
  // The flag limits registration with the update cycle to once until layoutIfNeeded clears it.
  if (needsLayout_) return;
  needsLayout_ = true;
  UpdateCycle::shared().viewNeedsLayout(*this);
}

void UIView::layoutIfNeeded() {
  // The controller's callbacks and layoutSubviews can release the view, so the token is checked
  // after each before touching members again.
  auto life = lifeToken();
  if (needsLayout_) {
    // Cleared before the callbacks, so a setNeedsLayout made during layout registers a new pass
    // instead of being swallowed.
    needsLayout_ = false;
    // A controller's root view tells its controller around its own layout.
    if (viewController_) viewController_->viewWillLayoutSubviews();
    if (life.expired()) return;
    layoutSubviews();
    if (life.expired()) return;
    if (viewController_) viewController_->viewDidLayoutSubviews();
    if (life.expired()) return;
  }
  // Subviews are visited even when this view needed no layout, since one of them may have asked on
  // its own.
  auto children = subviews_;
  for (auto& sub : children) sub->layoutIfNeeded();
}

void UIView::sizeToFit() {
  CGSize size = sizeThatFits(bounds().size);
  CGRect f = frame();
  setFrame(CGRect::make(f.minX(), f.minY(), size.width, size.height));
}

CGPoint UIView::convertPointToView(CGPoint point, const UIView* view) const {
  return layer_->convertPointToLayer(point, view ? view->layer_.get() : nullptr);
}

CGPoint UIView::convertPointFromView(CGPoint point, const UIView* view) const {
  return layer_->convertPointFromLayer(point, view ? view->layer_.get() : nullptr);
}

namespace {
// Gives the upright box around four converted corners, because a transform may turn the rectangle.
// A 100 by 50 rectangle turned by a quarter comes out as 50 by 100.
CGRect boxOf(CGPoint a, CGPoint b, CGPoint c, CGPoint d) {
  double x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
  double y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
  return CGRect::make(x0, y0, x1 - x0, y1 - y0);
}
}  // namespace

CGRect UIView::convertRectToView(const CGRect& r, const UIView* view) const {
  return boxOf(convertPointToView(r.origin, view), convertPointToView({r.maxX(), r.minY()}, view),
               convertPointToView({r.minX(), r.maxY()}, view), convertPointToView({r.maxX(), r.maxY()}, view));
}

CGRect UIView::convertRectFromView(const CGRect& r, const UIView* view) const {
  return boxOf(convertPointFromView(r.origin, view), convertPointFromView({r.maxX(), r.minY()}, view),
               convertPointFromView({r.minX(), r.maxY()}, view), convertPointFromView({r.maxX(), r.maxY()}, view));
}

std::shared_ptr<UIView> UIView::hitTest(CGPoint point, const UIEvent* event) {
  if (!userInteractionEnabled_ || isHidden() || alpha() < 0.01) return nullptr;
  // Tested before the subviews, so a subview reaching outside these bounds gets no touches there
  // unless pointInside is overridden.
  if (!pointInside(point, event)) return nullptr;
  auto children = subviews_;
  // The last subview is the frontmost, hence the reverse order. The first one to return a hit
  // wins, and this view answers only when none does.
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    auto& sub = *it;
    CGPoint local = layer_->convertPointToLayer(point, sub->layer_.get());
    if (auto hit = sub->hitTest(local, event)) return hit;
  }
  return sharedAs<UIView>();
}

bool UIView::pointInside(CGPoint point, const UIEvent*) const { return bounds().contains(point); }

void UIView::addGestureRecognizer(const std::shared_ptr<UIGestureRecognizer>& recognizer) {
  if (!recognizer) return;
  if (recognizer->view_ == this) return;
  // A recogniser has one view at a time, so adding it here takes it from the previous one, which
  // also resets it.
  if (recognizer->view_) recognizer->view_->removeGestureRecognizer(recognizer.get());
  recognizers_.push_back(recognizer);
  recognizer->view_ = this;
}

void UIView::removeGestureRecognizer(const UIGestureRecognizer* recognizer) {
  auto it = std::find_if(recognizers_.begin(), recognizers_.end(), [&](auto& r) { return r.get() == recognizer; });
  if (it == recognizers_.end()) return;
  auto keep = *it;
  recognizers_.erase(it);
  keep->view_ = nullptr;
  keep->reset();
}

std::string UIView::className() const { return NSStringFromClass(typeid(*this)); }

bool UIView::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  UIWindow* window = this->window();
  if (!window || !canBecomeFirstResponder()) return false;
  // Declared before the old responder resigns, so its scope spans both the resignation and the
  // takeover.
  Keyboard::Change change;
  if (auto current = window->firstResponderView(); current && !current->resignFirstResponder()) return false;
  auto life = lifeToken();
  window->firstResponder_ = sharedAs<UIView>();
  didBecomeFirstResponder();
  // False when didBecomeFirstResponder led to this view's destruction.
  return !life.expired();
}

bool UIView::resignFirstResponder() {
  if (!isFirstResponder()) return true;
  if (!canResignFirstResponder()) return false;
  stopBeingFirstResponder(*window());
  return true;
}

void UIView::stopBeingFirstResponder(UIWindow& window) {
  Keyboard::Change change;
  window.firstResponder_.reset();
  didResignFirstResponder();
}

bool UIView::isFirstResponder() const {
  UIWindow* window = this->window();
  return window && window->firstResponder_.lock().get() == this;
}

bool UIView::endEditing(bool force) {
  UIWindow* window = this->window();
  auto current = window ? window->firstResponderView() : nullptr;
  if (!current || !current->isDescendantOfView(this)) return true;
  if (current->resignFirstResponder()) return true;
  if (!force) return false;
  // Skips canResignFirstResponder, which is how force overrides a refusal.
  current->stopBeingFirstResponder(*window);
  return true;
}

UIResponder* UIView::nextResponder() const {
  if (controllerResponder_) return controllerResponder_;
  return superview_;
}

CALayerDelegate::Action UIView::actionForLayer(CALayer& layer, const std::string& key) {
  if (&layer != layer_.get()) return {};
  // These keys change at once even inside an animation block. An empty Action is returned only for
  // layers other than the view's own.
  if (!isBuiltInAnimatableKey(key) || key == "hidden" || key == "masksToBounds" || key == "contents") {
    return {true, nullptr};
  }
  if (viewAnimationsSuppressed()) return {true, nullptr};
  if (auto* block = currentViewAnimationBlock()) return {true, block->makeAnimation(key)};
  return {true, nullptr};
}

bool UIView::drawLayer(CALayer& layer, CGContext& context) {
  drawRect(bounds());
  return true;
}

std::optional<CGRect> UIView::drawnPartOfLayer(CALayer& layer) {
  if (&layer != layer_.get()) return std::nullopt;
  return drawnPart();
}

}  // namespace zelvo::platform
