/*
 * Keeps a tree of layers whose property values live in a model, animates changes to them and draws
 * the tree into a context. A value set by key goes into the model, then an action is asked for
 * and, if there is one, runs as an animation over the model. What is on screen is worked out on
 * demand by applying the running animations to a copy of the model, and rendering and new
 * animations both read that copy. Displaying fills a layer's contents picture once it is marked;
 * rendering then composes background, contents, sublayers and border. The transaction stack, the
 * change counter and the redraw ticker are shared by all layers.
 */
#include "platform/ui/layer.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"
#include "platform/graphics/image.h"
#include "platform/graphics/recording_context.h"
#include "platform/graphics/screen_metrics.h"
#include "platform/ui/animation_context.h"
#include "platform/ui/update_cycle.h"

namespace zelvo::platform {

// Redraws layers with animated display keys on every frame while those animations run.
class LayerRedrawTicker {
 public:
  static LayerRedrawTicker& shared() {
    static SharedInstance<LayerRedrawTicker> instance;
    return instance.get();
  }
  ~LayerRedrawTicker() {
    if (timer_) timer_->cancel();
  }

  // A layer is listed once however many animations it starts. The life check matters because a new
  // layer can be given the address of a destroyed one: the stale entry must not count as its own.
  // The first layer starts the timer, about 60 ticks a second.
  void add(CALayer& layer) {
    for (auto& e : layers_) {
      if (e.layer == &layer && !e.life.expired()) return;
    }
    layers_.push_back({layer.life_.token(), &layer});
    if (!timer_) {
      timer_ = RunLoop::main().scheduleTimer(std::chrono::nanoseconds(16'666'667), true, [] {
        LayerRedrawTicker::shared().tick();
      });
    }
  }

 private:
  // The layer is not owned. Its pointer may be followed only while the life token has not expired,
  // so each use tests the token first.
  struct Entry {
    std::weak_ptr<int> life;
    CALayer* layer;
  };
  void tick() {
    // Drawing can run code that adds a layer here and so moves the list's storage, hence the copy.
    // It can also destroy a layer further on, hence the test of each entry just before its use.
    auto entries = layers_;
    for (auto& e : entries) {
      if (e.life.expired()) continue;
      e.layer->setNeedsDisplay();
      e.layer->displayIfNeeded();
    }
    // Entries go only after the drawing, so a layer gets this tick's frame before it is dropped.
    // Once the list is empty the timer is reset, which is what lets a later add start a new one.
    std::erase_if(layers_, [](const Entry& e) { return e.life.expired() || !e.layer->animatesDisplayKey(); });
    if (layers_.empty() && timer_) {
      timer_->cancel();
      timer_.reset();
    }
  }
  std::vector<Entry> layers_;
  std::shared_ptr<Timer> timer_;
};

namespace {

// The animations a scope's completion block waits for.
struct CompletionGroup {
  std::function<void()> block;
  // Joined animations that have not stopped yet.
  int pending = 0;
  // Until the scope commits, a count of zero means little, as more animations may still join.
  bool committed = false;

  // With nothing to wait for, the block runs on the next turn, never inside the commit.
  void commit() {
    committed = true;
    if (pending == 0 && block) RunLoop::main().dispatchAsync(take());
  }
  // With two animations pending at the commit, the first stop leaves 1 and the second leaves 0 and
  // runs the block at once, in that same call. If both stop before the commit, the commit finds 0
  // and queues the block.
  void animationStopped() {
    --pending;
    if (committed && pending == 0 && block) take()();
  }
  // The block is emptied before it runs, so it runs at most once, even if it leads back to this
  // group. The explicit null is needed because a moved-from function is not sure to be empty.
  std::function<void()> take() {
    auto run = std::move(block);
    block = nullptr;
    return run;
  }
};

// One scope's settings. The completion group stays null until a block is set.
struct TransactionSettings {
  bool disableActions = false;
  double duration = 0.25;
  std::shared_ptr<CompletionGroup> completion;
};

// The bottom entry is the implicit scope. Commit refuses to pop it, so front() and back() can be
// used without a check for an empty stack.
std::vector<TransactionSettings>& transactions() {
  static std::vector<TransactionSettings> stack{TransactionSettings{}};
  return stack;
}

// Every open scope's group counts the animation until it stops.
void joinCompletionGroups(CAAnimation& animation) {
  // Groups are shared pointers because an animation can outlive its scope, which is popped at the
  // commit. Only groups present now count it: an animation added before its scope was given a
  // block is not waited for by that block.
  std::vector<std::shared_ptr<CompletionGroup>> groups;
  for (auto& scope : transactions()) {
    if (scope.completion) groups.push_back(scope.completion);
  }
  if (groups.empty()) return;
  for (auto& group : groups) ++group->pending;
  // The animation's own handler runs first, so its effects are in place when a completion block
  // runs.
  animation.didStop = [inner = std::move(animation.didStop), groups](bool finished) {
    if (inner) inner(finished);
    for (auto& group : groups) group->animationStopped();
  };
}

}  // namespace

// Duration and the actions switch carry over from the enclosing scope, the group does not: the
// inner commit would otherwise mark the outer group as committed while its scope is still open.
void CATransaction::begin() {
  TransactionSettings inner = transactions().back();
  inner.completion = nullptr;
  transactions().push_back(std::move(inner));
}
void CATransaction::commit() {
  // A commit without a matching begin is ignored, which keeps the implicit scope on the stack.
  if (transactions().size() <= 1) return;
  auto completion = std::move(transactions().back().completion);
  transactions().pop_back();
  if (completion) completion->commit();
}
void CATransaction::setCompletionBlock(std::function<void()> block) {
  auto& scope = transactions().back();
  // Setting a block again swaps the block but keeps the group, so animations already counted are
  // still waited for.
  if (scope.completion) {
    scope.completion->block = std::move(block);
    return;
  }
  scope.completion = std::make_shared<CompletionGroup>();
  scope.completion->block = std::move(block);
  if (transactions().size() == 1) {
    // The implicit scope ends with this turn of the run loop.
    RunLoop::main().dispatchAsync([group = scope.completion] {
      auto& base = transactions().front();
      if (base.completion == group) base.completion = nullptr;
      group->commit();
    });
  }
}
bool CATransaction::disableActions() { return transactions().back().disableActions; }
void CATransaction::setDisableActions(bool disable) { transactions().back().disableActions = disable; }
double CATransaction::animationDuration() { return transactions().back().duration; }
void CATransaction::setAnimationDuration(double seconds) { transactions().back().duration = seconds; }

namespace {
// Goes up with each noted change to a model value, the tree, the contents or the animations of any
// layer. Two equal readings mean that nothing was noted between them.
std::uint64_t layerChanges = 0;
}  // namespace

void CALayer::noteChange() { ++layerChanges; }
std::uint64_t CALayer::changeCount() { return layerChanges; }

CALayer::CALayer() { model_.contentsScale = 1; }

// Sublayers may have other owners and live on, so their pointer back to this layer has to be
// cleared.
CALayer::~CALayer() {
  for (auto& layer : sublayers_) layer->superlayer_ = nullptr;
  for (auto& running : animations_) {
    if (running.endTimer) running.endTimer->cancel();
  }
}

// The bounds keep their origin and take the new size, and the position is where the anchor point
// falls in the frame. A frame at (10, 20) of size 100 by 50 with the anchor at (0.5, 0.5) gives
// the position (60, 45). The two keys are set one by one, so each asks for its own action.
void CALayer::setFrame(const CGRect& frame) {
  CGRect b = model_.bounds;
  b.size = frame.size;
  setValueForKey("bounds", b);
  setValueForKey("position", CGPoint{frame.minX() + model_.anchorPoint.x * frame.width(),
                                     frame.minY() + model_.anchorPoint.y * frame.height()});
}

// No colour is passed on as an empty value, so clearing takes the same path as setting, action
// included.
void CALayer::setBackgroundColor(std::optional<UIColor> color) {
  setValueForKey("backgroundColor", color ? LayerValue(*color) : LayerValue{});
}

void CALayer::setContents(std::shared_ptr<const UIImage> image) {
  setValueForKey("contents", image ? LayerValue(std::move(image)) : LayerValue{});
}

namespace {

// Whether setting a key's old value again gives back exactly the properties it had: not for a
// picture (which drops the part its drawing took) or a part of the transform read from the rest.
bool restoresExactly(const std::string& key) {
  // A search that may match only at position 0 is a prefix test, so "transform.scale.x" is caught
  // along with "transform.scale".
  return key != "contents" && key.rfind("transform.scale", 0) != 0 && key.rfind("transform.rotation", 0) != 0;
}

}  // namespace

void CALayer::setValueForKey(const std::string& key, LayerValue value) {
  // Compared before the model changes; afterwards the sizes would always be equal.
  bool sizeChanged = false;
  if (key == "bounds") {
    if (auto* rect = std::get_if<CGRect>(&value)) sizeChanged = rect->size != model_.bounds.size;
  } else if (key == "bounds.size") {
    if (auto* size = std::get_if<CGSize>(&value)) sizeChanged = *size != model_.bounds.size;
  }
  // As on the platform, the action is asked for with the new model value in place while what is
  // on screen still shows the old one. With no animation running that is the model with the old
  // value, and it is made only if something asks for it.
  const bool lazily = animations_.empty() && !pendingPresentation_ && !pendingChange_ && restoresExactly(key);
  std::optional<LayerProperties> shownBefore;
  PendingChange change{&key, {}};
  if (lazily) {
    change.oldValue = model_.value(key);
  } else {
    shownBefore = presentationProperties();
  }
  model_.setValue(key, value);
  noteChange();
  // The delegate may set another key on this layer while it is asked for an action. That nested
  // call installs its own pending state, so each call puts back what it found.
  const LayerProperties* outerPresentation = pendingPresentation_;
  const PendingChange* outerChange = pendingChange_;
  if (lazily) {
    pendingChange_ = &change;
  } else {
    pendingPresentation_ = &*shownBefore;
  }
  auto action = actionForKey(key);
  pendingChange_ = outerChange;
  pendingPresentation_ = outerPresentation;
  if (action) {
    // On the lazy path the full copy is made only here, once an action is known to exist: the new
    // model with the one old value put back.
    if (!shownBefore) {
      shownBefore = model_;
      shownBefore->setValue(key, change.oldValue);
    }
    // The copy leaves the delegate's object untouched. The start is resolved here, from what was
    // on screen, because addAnimation reads the presentation again after the new value is in the
    // model.
    action = action->copy();
    action->resolveStart(*shownBefore);
    addAnimation(action, key);
  }
  if (needsDisplayForKey(key) || (sizeChanged && needsDisplayOnBoundsChange_)) setNeedsDisplay();
  didChangeValueForKey(key);
}

// A handled answer without an animation means that the change is not animated; the implicit action
// is asked for only when the delegate leaves the key unhandled.
std::shared_ptr<CAAnimation> CALayer::actionForKey(const std::string& key) {
  if (delegate_) {
    auto answer = delegate_->actionForLayer(*this, key);
    if (answer.handled) return answer.animation;
  }
  return implicitAction(key);
}

// The order of the tests decides who wins. An open view animation block comes before the
// transaction, so neither disabled actions nor being outside a window stops its animation. Without
// a block, a layer in a window gets a basic animation of the transaction's duration, 0.25 seconds
// unless changed.
std::shared_ptr<CAAnimation> CALayer::implicitAction(const std::string& key) {
  if (!isBuiltInAnimatableKey(key) || key == "hidden" || key == "masksToBounds") return nullptr;
  if (viewAnimationsSuppressed()) return nullptr;
  if (auto* block = currentViewAnimationBlock()) return block->makeAnimation(key);
  if (CATransaction::disableActions() || !isInWindowTree()) return nullptr;
  auto animation = CABasicAnimation::animationWithKeyPath(key);
  animation->duration = CATransaction::animationDuration();
  animation->timingFunction = CAMediaTimingFunction::functionWithName(CAMediaTimingFunction::Name::Default);
  return animation;
}

void CALayer::addSublayer(const std::shared_ptr<CALayer>& layer) { insertSublayer(layer, sublayers_.size()); }

void CALayer::insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index) {
  if (!layer || layer.get() == this) return;
  auto keep = layer;
  if (layer->superlayer_ == this) {
    auto it = std::find(sublayers_.begin(), sublayers_.end(), layer);
    auto old = static_cast<std::size_t>(it - sublayers_.begin());
    sublayers_.erase(it);
    // The index is meant for the list before the removal. Moving A in [A, B, C] to index 2 leaves
    // [B, C], and the index drops to 1, giving [B, A, C]. In the same way addSublayer's index, the
    // old size, becomes the new end.
    if (index > old) --index;
  } else {
    layer->removeFromSuperlayer();
  }
  index = std::min(index, sublayers_.size());
  sublayers_.insert(sublayers_.begin() + static_cast<std::ptrdiff_t>(index), layer);
  layer->superlayer_ = this;
  noteChange();
}

// Sublayers are drawn in list order, so index 0 is the bottom. That is where the layer goes when
// the sibling is not in this list; its counterpart for above falls back to the top.
void CALayer::insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
  if (it == sublayers_.end()) return insertSublayer(layer, 0);
  std::size_t index = static_cast<std::size_t>(it - sublayers_.begin());
  insertSublayer(layer, index);
}

void CALayer::insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling) {
  auto it = std::find_if(sublayers_.begin(), sublayers_.end(), [&](auto& l) { return l.get() == sibling; });
  if (it == sublayers_.end()) return addSublayer(layer);
  std::size_t index = static_cast<std::size_t>(it - sublayers_.begin()) + 1;
  insertSublayer(layer, index);
}

void CALayer::removeFromSuperlayer() {
  if (!superlayer_) return;
  auto* parent = superlayer_;
  superlayer_ = nullptr;
  auto& siblings = parent->sublayers_;
  auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& l) { return l.get() == this; });
  if (it != siblings.end()) {
    auto keep = *it;  // the erase may drop the last owner; let it go after the list is whole
    siblings.erase(it);
  }
  noteChange();
}

bool CALayer::isInWindowTree() const {
  for (const CALayer* l = this; l; l = l->superlayer_) {
    if (l->windowRoot_) return true;
  }
  return false;
}

namespace {

// The transform from a layer's coordinates to its tree's root, and the root.
CGAffineTransform toRoot(const CALayer* layer, const CALayer** root) {
  CGAffineTransform t;
  const CALayer* l = layer;
  while (l) {
    *root = l;
    // The root's own transform is left out, so results are in the root's own coordinates.
    if (!l->superlayer()) break;
    // Each superlayer's step is applied after the ones below it. Model values are used, so running
    // animations do not shift converted points.
    t = t.concat(l->modelProperties().toSuperlayer());
    l = l->superlayer();
  }
  return t;
}

}  // namespace

// The point goes up to the root and down into the other layer, so the two need a common root; a
// null layer stands for the root itself. With plain layers placed at x = 10 and x = 30 in the
// root, x = 5 becomes 15 there and then -15.
CGPoint CALayer::convertPointToLayer(CGPoint point, const CALayer* layer) const {
  const CALayer* rootA = nullptr;
  auto up = toRoot(this, &rootA);
  if (!layer) return up.apply(point);
  const CALayer* rootB = nullptr;
  auto other = toRoot(layer, &rootB);
  return other.invert().apply(up.apply(point));
}

CGPoint CALayer::convertPointFromLayer(CGPoint point, const CALayer* layer) const {
  if (!layer) {
    const CALayer* root = nullptr;
    return toRoot(this, &root).invert().apply(point);
  }
  return layer->convertPointToLayer(point, this);
}

void CALayer::setNeedsDisplay() {
  if (needsDisplay_) return;
  needsDisplay_ = true;
  UpdateCycle::shared().layerNeedsDisplay(*this);
}

// The flag is cleared before the drawing, so a request made while drawing marks the layer again
// and is not lost.
void CALayer::displayIfNeeded() {
  if (!needsDisplay_) return;
  needsDisplay_ = false;
  display();
}

void CALayer::display() {
  const CGRect bounds = model_.bounds;
  const double scale = model_.contentsScale > 0 ? model_.contentsScale : 1;
  // Where the drawing lands in the contents, in the drawing's coordinates: all of them, or the
  // part the delegate says it draws, widened to whole pixels so nothing is resampled.
  CGRect drawn{{0, 0}, bounds.size};
  std::optional<CGRect> part;
  // A part is kept as a fraction of the bounds, which needs contents that fill them, as the resize
  // gravity does, and sides that can be divided by.
  if (delegate_ && model_.contentsGravity == kCAGravityResize && bounds.width() > 0 && bounds.height() > 0) {
    if (auto asked = delegate_->drawnPartOfLayer(*this)) {
      const CGRect within = asked->offsetBy(-bounds.minX(), -bounds.minY()).intersection(drawn);
      // Edges move outwards to whole pixels. At scale 2 a part from 3.3 to 10.2 covers pixels 6.6
      // to 20.4, is widened to 6 and 21, and so runs from 3 to 10.5. The far edges are also held
      // to the bounds.
      const double left = std::floor(within.minX() * scale) / scale;
      const double top = std::floor(within.minY() * scale) / scale;
      const double right = std::min(bounds.width(), std::ceil(within.maxX() * scale) / scale);
      const double bottom = std::min(bounds.height(), std::ceil(within.maxY() * scale) / scale);
      drawn = within.isEmpty() ? CGRect{} : CGRect::make(left, top, right - left, bottom - top);
      part = CGRect::make(drawn.minX() / bounds.width(), drawn.minY() / bounds.height(),
                          drawn.width() / bounds.width(), drawn.height() / bounds.height());
    }
  }
  auto context = makeImageContext(drawn.size, false, scale);
  // Moves the part's corner to the picture's origin, so the drawing code can go on using the full
  // layer's coordinates.
  context->translateCTM(-drawn.minX(), -drawn.minY());
  UIGraphicsPushContext(context.get());
  drawInContext(*context);
  UIGraphicsPopContext();
  // Written straight into the model: going through setValueForKey would ask for an action on each
  // redraw.
  model_.contents = context->takeImage();
  model_.contentsPart = model_.contents ? part : std::nullopt;
  noteChange();
}

void CALayer::drawInContext(CGContext& context) {
  if (delegate_) delegate_->drawLayer(*this, context);
}

void CALayer::addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key) {
  if (!animation) return;
  auto copy = animation->copy();
  // Resolved before the old animation under this key is removed, so a replacement starts from
  // where that one has got to on screen.
  copy->resolveStart(presentationProperties());
  joinCompletionGroups(*copy);
  removeAnimation(key);
  double now = CACurrentMediaTime();
  double start = copy->beginTime > 0 ? copy->beginTime : now;
  Running running{nextAnimationId_++, key, copy, start, nullptr};
  double end = start + copy->activeDuration();
  // An endless animation gets no timer and stays until it is removed. The timer names the
  // animation by id, not key, so a late one cannot end a successor under the same key, and the
  // life token guards the raw pointer to the layer.
  if (std::isfinite(end)) {
    auto id = running.id;
    std::weak_ptr<int> life = life_.token();
    running.endTimer = RunLoop::main().scheduleTimer(seconds(std::max(0.0, end - now)), false, [life, this, id] {
      if (!life.expired()) animationDidEnd(id);
    });
  }
  animations_.push_back(std::move(running));
  noteChange();
  updateRedrawTicking();
}

// Both callers take the entry off the list first. A cut-short animation reports on a later turn,
// so its handler cannot run in the middle of the add or remove that stopped it.
void CALayer::detach(Running& running, bool finished) {
  noteChange();
  if (running.endTimer) running.endTimer->cancel();
  if (!running.animation->didStop) return;
  auto didStop = running.animation->didStop;
  if (finished) {
    didStop(true);
  } else {
    RunLoop::main().dispatchAsync([didStop] { didStop(false); });
  }
}

void CALayer::animationDidEnd(std::uint64_t id) {
  auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& r) { return r.id == id; });
  if (it == animations_.end()) return;
  it->endTimer.reset();
  noteChange();
  // The handler and the key paths are copied out because the erase may free the animation. The
  // handler is called last, when the list is settled, since it can change the layer's animations
  // itself.
  auto didStop = it->animation->didStop;
  std::vector<std::string> keys;
  it->animation->collectKeyPaths(keys);
  if (it->animation->removedOnCompletion) animations_.erase(it);
  // A layer whose display follows an animated key draws its final frame; any other keeps the
  // contents it was given (an image view's picture).
  if (std::any_of(keys.begin(), keys.end(), [this](const std::string& k) { return needsDisplayForKey(k); })) {
    setNeedsDisplay();
  }
  if (didStop) didStop(true);
}

void CALayer::removeAnimation(const std::string& key) {
  auto it = std::find_if(animations_.begin(), animations_.end(), [&](auto& r) { return r.key == key; });
  if (it == animations_.end()) return;
  Running running = std::move(*it);
  animations_.erase(it);
  detach(running, false);
}

void CALayer::removeAllAnimations() {
  auto all = std::move(animations_);
  animations_.clear();
  for (auto& running : all) detach(running, false);
}

std::shared_ptr<const CAAnimation> CALayer::animationForKey(const std::string& key) const {
  for (auto& r : animations_) {
    if (r.key == key) return r.animation;
  }
  return nullptr;
}

std::vector<std::string> CALayer::animationKeys() const {
  std::vector<std::string> keys;
  for (auto& r : animations_) keys.push_back(r.key);
  return keys;
}

bool CALayer::animatesDisplayKey() const {
  for (auto& r : animations_) {
    std::vector<std::string> keys;
    r.animation->collectKeyPaths(keys);
    for (auto& k : keys) {
      if (needsDisplayForKey(k)) return true;
    }
  }
  return false;
}

void CALayer::updateRedrawTicking() {
  if (animatesDisplayKey()) LayerRedrawTicker::shared().add(*this);
}

// The pending states exist only while setValueForKey asks for an action, and they come first so
// that the delegate sees the old value on screen.
LayerProperties CALayer::presentationProperties() const {
  if (pendingPresentation_) return *pendingPresentation_;
  if (pendingChange_) {
    LayerProperties shown = model_;
    shown.setValue(*pendingChange_->key, pendingChange_->oldValue);
    return shown;
  }
  if (animations_.empty()) return model_;
  LayerProperties shown = model_;
  double now = CACurrentMediaTime();
  // Applied in the order they were added, each to what the earlier ones left in the copy.
  for (auto& r : animations_) r.animation->applyAt(now - r.start, shown, model_);
  return shown;
}

// A snapshot of the properties and the name; it has no sublayers, delegate or animations and does
// not follow later changes.
std::shared_ptr<CALayer> CALayer::presentationLayer() const {
  auto copy = std::make_shared<CALayer>();
  copy->model_ = presentationProperties();
  copy->name_ = name_;
  return copy;
}

namespace {

// Where contents of a size go in the bounds by gravity.
CGRect placeContents(const CGRect& bounds, CGSize size, const std::string& gravity) {
  double w = bounds.width(), h = bounds.height();
  if (gravity == kCAGravityResize || size.width <= 0 || size.height <= 0) return bounds;
  if (gravity == kCAGravityResizeAspect || gravity == kCAGravityResizeAspectFill) {
    double sx = w / size.width, sy = h / size.height;
    // For a 20 by 20 picture in bounds of 100 by 50 the ratios are 5 and 2.5. Aspect takes 2.5, a
    // 50 by 50 picture 25 in from the left; aspect fill takes 5, a 100 by 100 picture reaching 25
    // past the top and bottom.
    double s = gravity == kCAGravityResizeAspect ? std::min(sx, sy) : std::max(sx, sy);
    double cw = size.width * s, ch = size.height * s;
    return CGRect::make(bounds.minX() + (w - cw) / 2, bounds.minY() + (h - ch) / 2, cw, ch);
  }
  // Centred first; a side named in the gravity then replaces that axis. "topLeft" changes both,
  // "top" only the vertical one.
  double x = bounds.minX() + (w - size.width) / 2, y = bounds.minY() + (h - size.height) / 2;
  if (gravity.find("left") != std::string::npos || gravity.find("Left") != std::string::npos) x = bounds.minX();
  if (gravity.find("right") != std::string::npos || gravity.find("Right") != std::string::npos) {
    x = bounds.maxX() - size.width;
  }
  if (gravity.rfind("top", 0) == 0) y = bounds.minY();
  if (gravity.rfind("bottom", 0) == 0) y = bounds.maxY() - size.height;
  return CGRect::make(x, y, size.width, size.height);
}

}  // namespace

// Animations kept on the list after their end do not count here, while ones waiting for a later
// start do.
bool CALayer::hasRunningAnimations() const {
  const double now = CACurrentMediaTime();
  for (auto& r : animations_) {
    if (now < r.start + r.animation->activeDuration()) return true;
  }
  return false;
}

// The result is in the layer's own coordinates. When the bounds clip, sublayers cannot reach
// outside and are skipped. Bounds of 100 by 100 at the origin with a shadow offset of (0, 2) and
// radius 4 grow by 12 around the shifted box: x from -12 to 112, y from -10 to 114.
CGRect CALayer::drawnBounds(const LayerProperties& shown) const {
  CGRect box = shown.bounds;
  if (!shown.masksToBounds) {
    for (auto& sub : sublayers_) {
      const LayerProperties subShown = sub->presentationProperties();
      if (subShown.hidden || subShown.opacity <= 0) continue;
      box = box.unionWith(subShown.toSuperlayer().apply(sub->drawnBounds(subShown)));
    }
  }
  if (shown.castsShadow()) {
    // The blur reaches about three times its radius.
    const CGRect caster = shown.shadowPath ? shown.shadowPath->boundingBox() : box;
    const double spread = 3 * std::max(0.0, shown.shadowRadius);
    box = box.unionWith(
        caster.offsetBy(shown.shadowOffset.width, shown.shadowOffset.height).insetBy(-spread, -spread));
  }
  return box;
}

namespace {

// The layer's shadow as the context's: its offset and blur follow the layer's transform on
// screen, as the layer's own drawing does.
void setLayerShadow(CGContext& context, const LayerProperties& shown) {
  // The offset goes through the matrix without its translation, and the blur grows by the square
  // root of the area change. Under a plain scale of 2, an offset of (0, 3) becomes (0, 6) and a
  // radius of 4 becomes a blur of 2 * 4 * 2 = 16.
  const CGAffineTransform m = context.getCTM();
  const CGSize o = shown.shadowOffset;
  const double scale = std::sqrt(std::abs(m.a * m.d - m.b * m.c));
  const double opacity = std::clamp(shown.shadowOpacity, 0.0, 1.0);
  context.setShadowWithColor({m.a * o.width + m.c * o.height, m.b * o.width + m.d * o.height},
                             2 * std::max(0.0, shown.shadowRadius) * scale,
                             shown.shadowColor.colorWithAlphaComponent(shown.shadowColor.alpha() * opacity));
}

// A pattern colour's fill of the context's path: its picture repeated from the top left corner of
// the bounds.
void renderPattern(CGContext& context, const CGRect& bounds, const UIImage& tile) {
  const CGSize size = tile.size();
  // A tile without width or height would keep the loops below from advancing.
  if (size.width <= 0 || size.height <= 0) return;
  context.saveGState();
  context.clip();
  for (double y = bounds.minY(); y < bounds.maxY(); y += size.height) {
    for (double x = bounds.minX(); x < bounds.maxX(); x += size.width) context.drawImage(CGRect{{x, y}, size}, tile);
  }
  context.restoreGState();
}

}  // namespace

void CALayer::renderInContext(CGContext& context) const {
  const LayerProperties shown = presentationProperties();
  if (shown.hidden || shown.opacity <= 0) return;
  const bool shadow = shown.castsShadow();
  // An opaque layer without a shadow needs no group and is drawn directly.
  if (shown.opacity >= 1 && !shadow) return render(context, shown);
  context.saveGState();
  context.setAlpha(context.gstate().alpha * shown.opacity);
  if (shadow) {
    setLayerShadow(context, shown);
    if (shown.shadowPath) {
      // The path casts the shadow; the layer is drawn without one.
      context.fillShadowOfPath(*shown.shadowPath);
      context.setShadowWithColor({}, 0, std::nullopt);
    }
  }
  // An opaque layer whose path has already cast the shadow also does without a group. Otherwise
  // the group makes the layer fade and cast its shadow as one picture, instead of each piece doing
  // so by itself.
  if (shown.opacity >= 1 && !context.gstate().shadow) {
    render(context, shown);
  } else {
    // The group needs no more room than the layer and its shadow draw in.
    context.clipToRect(drawnBounds(shown));
    context.beginTransparencyLayer();
    render(context, shown);
    context.endTransparencyLayer();
  }
  context.restoreGState();
}

namespace {

// Whether the transform only moves and stretches along the axes.
bool keepsAxes(const CGAffineTransform& m) { return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0; }

// Whether the rectangle's edges fall on whole device pixels: a fill that meets them there leaves
// no partly covered pixel at its edge for the drawing beneath to show through.
bool onWholePixels(const CGAffineTransform& m, const CGRect& rect) {
  // At a scale of 2 an edge at 10.5 lands on pixel 21 and passes, while one at 10.25 lands on 20.5
  // and fails. The tolerance absorbs rounding in the matrix.
  if (!keepsAxes(m)) return false;
  const CGRect device = m.apply(rect);
  auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
  return whole(device.minX()) && whole(device.minY()) && whole(device.maxX()) && whole(device.maxY());
}

bool holds(const CGRect& outer, const CGRect& inner) {
  return inner.minX() >= outer.minX() && inner.maxX() <= outer.maxX() && inner.minY() >= outer.minY() &&
         inner.maxY() <= outer.maxY();
}

// A pattern's picture can have clear pixels that the colour's alpha does not tell of, so patterns
// do not count.
bool fillsOpaquely(const std::optional<UIColor>& color) {
  return color && color->alpha() >= 1 && !color->patternImage();
}

}  // namespace

// The rectangle is in this layer's coordinates. False only means that cover is not established: a
// single background has to hold the whole rectangle, so two sublayers covering half each do not
// count, nor do contents pictures.
bool CALayer::coversOpaquely(const LayerProperties& shown, const CGRect& rect) const {
  // The rectangle comes through inverted transforms: a hair's rounding is no gap.
  constexpr double kRounding = 1e-6;
  if (shown.hidden || shown.opacity < 1 || shown.castsShadow() ||
      !holds(shown.bounds, rect.insetBy(kRounding, kRounding))) {
    return false;
  }
  if (fillsOpaquely(shown.backgroundColor) && shown.cornerRadius <= 0) return true;
  // A rounded clip leaves the corners to what lies beneath.
  if (shown.masksToBounds && shown.cornerRadius > 0) return false;
  for (auto& sub : sublayers_) {
    const LayerProperties subShown = sub->presentationProperties();
    const CGAffineTransform toSub = subShown.toSuperlayer();
    if (!keepsAxes(toSub)) continue;
    if (sub->coversOpaquely(subShown, toSub.invert().apply(rect))) return true;
  }
  return false;
}

void CALayer::render(CGContext& context, const LayerProperties& shown) const {
  context.saveGState();
  const CGRect b = shown.bounds;
  // A background that a sublayer covers opaquely is never seen, and is not filled. With the
  // bounds clipping, nothing drawn before that sublayer is seen either.
  std::size_t firstSublayer = 0;
  bool covered = false;
  // Under a rounded clip the corners' partly covered pixels show both.
  if (!(shown.masksToBounds && shown.cornerRadius > 0) && onWholePixels(context.getCTM(), b)) {
    // Searched from the top down, so the highest covering sublayer is found and the most drawing
    // is saved. The index is tested before it is lowered, so the unsigned count ends at 0 without
    // wrapping.
    for (std::size_t index = sublayers_.size(); index-- > 0 && !covered;) {
      const auto& sub = sublayers_[index];
      const LayerProperties subShown = sub->presentationProperties();
      const CGAffineTransform toSub = subShown.toSuperlayer();
      if (!keepsAxes(toSub)) continue;
      covered = sub->coversOpaquely(subShown, toSub.invert().apply(b));
      if (covered) firstSublayer = index;
    }
  }
  const bool hidesOwnDrawing = covered && shown.masksToBounds;
  // Without clipping, lower sublayers may stick out past the bounds and still be seen, so only the
  // background is skipped. With sublayer 2 covering, drawing starts at 2 if the bounds clip and at
  // 0 if not.
  if (!hidesOwnDrawing) firstSublayer = 0;
  if (!covered && shown.backgroundColor && shown.backgroundColor->alpha() > 0) {
    CGPath path;
    path.addRoundedRect(b, shown.cornerRadius);
    context.beginPath();
    context.addPath(path);
    if (const auto& tile = shown.backgroundColor->patternImage()) {
      renderPattern(context, b, *tile);
    } else {
      context.setFillColor(*shown.backgroundColor);
      context.fillPath();
    }
  }
  if (shown.masksToBounds) {
    CGPath clip;
    clip.addRoundedRect(b, shown.cornerRadius);
    context.beginPath();
    context.addPath(clip);
    context.clip();
  }
  if (shown.contents && !hidesOwnDrawing) {
    // The part that display stored is turned back into points: with bounds 200 wide at 0, a part
    // starting at 0.25 and 0.5 wide is placed at x = 50, 100 wide. Contents without a part are
    // placed by gravity.
    const CGRect place =
        shown.contentsPart
            ? CGRect::make(b.minX() + shown.contentsPart->minX() * b.width(), b.minY() + shown.contentsPart->minY() * b.height(),
                           shown.contentsPart->width() * b.width(), shown.contentsPart->height() * b.height())
            : placeContents(b, shown.contents->size(), shown.contentsGravity);
    context.drawImage(place, *shown.contents);
  }
  if (!hidesOwnDrawing) renderOwnContent(context, shown);
  for (std::size_t index = firstSublayer; index < sublayers_.size(); ++index) {
    const auto& sub = sublayers_[index];
    const LayerProperties subShown = sub->presentationProperties();
    if (subShown.hidden || subShown.opacity <= 0) continue;
    context.saveGState();
    context.concatCTM(subShown.toSuperlayer());
    // The direct way reuses the properties just worked out; renderInContext works them out again
    // and adds the alpha, shadow and group.
    if (subShown.opacity >= 1 && !subShown.castsShadow()) {
      sub->render(context, subShown);
    } else {
      sub->renderInContext(context);
    }
    context.restoreGState();
  }
  if (shown.borderWidth > 0) {
    context.setStrokeColor(shown.borderColor);
    context.setLineWidth(shown.borderWidth);
    CGPath border;
    // A stroke is centred on its path, so moving the path in by half the width puts the border's
    // outer edge on the bounds. Width 4 and corner radius 10 give an inset of 2 and a path radius
    // of 8. The border comes last and so lies over the sublayers.
    const double inset = shown.borderWidth / 2;
    border.addRoundedRect(b.insetBy(inset, inset), std::max(0.0, shown.cornerRadius - inset));
    context.beginPath();
    context.addPath(border);
    context.strokePath();
  }
  context.restoreGState();
}

}  // namespace zelvo::platform
