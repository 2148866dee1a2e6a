#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/life_token.h"
#include "platform/graphics/drawing_context.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer_properties.h"

namespace zelvo::platform {

class CALayer;
class RunLoop;
class Timer;

// What a layer asks its view. A view answers every action question for its own layer: inside an
// animation block with an animation, outside it with none.
class CALayerDelegate {
 public:
  virtual ~CALayerDelegate() = default;
  struct Action {
    bool handled = false;
    std::shared_ptr<CAAnimation> animation;
  };
  virtual Action actionForLayer(CALayer& layer, const std::string& key) { return {}; }
  // Draws the layer's content; answers false when the delegate draws nothing of its own.
  virtual bool drawLayer(CALayer& layer, CGContext& context) { return false; }
  // The part of the layer's bounds its drawing reaches, when that is less than all of them: the
  // rest shows nothing and takes no pixels.
  virtual std::optional<CGRect> drawnPartOfLayer(CALayer& layer) { return std::nullopt; }
};

// A layer of the render tree: geometry, opacity, colours, contents and sublayers, with
// animations that run on the run loop's clock. A layer owns its sublayers; its superlayer and
// its delegate are plain back links that their owners clear. Every key set through the
// key-value storage is observable under that key.
class CALayer : public std::enable_shared_from_this<CALayer>, public KeyValueObservable {
 public:
  CALayer();
  virtual ~CALayer();
  CALayer(const CALayer&) = delete;
  CALayer& operator=(const CALayer&) = delete;

  static std::shared_ptr<CALayer> layer() { return std::make_shared<CALayer>(); }

  // Geometry.
  CGRect bounds() const { return model_.bounds; }
  void setBounds(const CGRect& bounds) { setValueForKey("bounds", bounds); }
  CGPoint position() const { return model_.position; }
  void setPosition(CGPoint position) { setValueForKey("position", position); }
  CGPoint anchorPoint() const { return model_.anchorPoint; }
  void setAnchorPoint(CGPoint anchor) { setValueForKey("anchorPoint", anchor); }
  CGAffineTransform transform() const { return model_.transform; }
  void setTransform(const CGAffineTransform& t) { setValueForKey("transform", t); }
  CGAffineTransform affineTransform() const { return transform(); }
  void setAffineTransform(const CGAffineTransform& t) { setTransform(t); }
  CGRect frame() const { return model_.frame(); }
  // Sets bounds size and position (with the anchor point), as two property changes.
  virtual void setFrame(const CGRect& frame);

  // Looks.
  double opacity() const { return model_.opacity; }
  void setOpacity(double opacity) { setValueForKey("opacity", opacity); }
  bool isHidden() const { return model_.hidden; }
  void setHidden(bool hidden) { setValueForKey("hidden", hidden); }
  const std::optional<UIColor>& backgroundColor() const { return model_.backgroundColor; }
  void setBackgroundColor(std::optional<UIColor> color);
  double cornerRadius() const { return model_.cornerRadius; }
  void setCornerRadius(double radius) { setValueForKey("cornerRadius", radius); }
  double borderWidth() const { return model_.borderWidth; }
  void setBorderWidth(double width) { setValueForKey("borderWidth", width); }
  const UIColor& borderColor() const { return model_.borderColor; }
  void setBorderColor(const UIColor& color) { setValueForKey("borderColor", color); }
  bool masksToBounds() const { return model_.masksToBounds; }
  void setMasksToBounds(bool masks) { setValueForKey("masksToBounds", masks); }
  const std::shared_ptr<const UIImage>& contents() const { return model_.contents; }
  void setContents(std::shared_ptr<const UIImage> image);
  const std::string& contentsGravity() const { return model_.contentsGravity; }
  void setContentsGravity(std::string gravity) { setValueForKey("contentsGravity", std::move(gravity)); }
  double contentsScale() const { return model_.contentsScale; }
  void setContentsScale(double scale) { setValueForKey("contentsScale", scale); }
  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // The shadow, drawn blurred under the layer's whole drawing (its sublayers included), or under
  // the path when one is set. Off while the opacity is 0, which it is at first.
  const UIColor& shadowColor() const { return model_.shadowColor; }
  void setShadowColor(const UIColor& color) { setValueForKey("shadowColor", color); }
  double shadowOpacity() const { return model_.shadowOpacity; }
  void setShadowOpacity(double opacity) { setValueForKey("shadowOpacity", opacity); }
  CGSize shadowOffset() const { return model_.shadowOffset; }
  void setShadowOffset(CGSize offset) { setValueForKey("shadowOffset", offset); }
  double shadowRadius() const { return model_.shadowRadius; }
  void setShadowRadius(double radius) { setValueForKey("shadowRadius", radius); }
  const std::optional<CGPath>& shadowPath() const { return model_.shadowPath; }
  void setShadowPath(std::optional<CGPath> path) {
    setValueForKey("shadowPath", path ? LayerValue(std::move(*path)) : LayerValue{});
  }

  // Key-value storage: every property by its key path, and any key a subclass adds. Setting a
  // value stores it, then runs the key's action (asked for with the new value in the model and
  // the old one still in presentationLayer, so an animation can run from what is on screen to
  // the new value), and redraws the layer when needsDisplayForKey says so.
  LayerValue valueForKey(const std::string& keyPath) const { return model_.value(keyPath); }
  void setValueForKey(const std::string& keyPath, LayerValue value);
  double doubleForKey(const std::string& keyPath) const { return layerDouble(valueForKey(keyPath)); }
  const LayerProperties& modelProperties() const { return model_; }

  // The tree.
  CALayer* superlayer() const { return superlayer_; }
  const std::vector<std::shared_ptr<CALayer>>& sublayers() const { return sublayers_; }
  void addSublayer(const std::shared_ptr<CALayer>& layer);
  void insertSublayer(const std::shared_ptr<CALayer>& layer, std::size_t index);
  void insertSublayerBelow(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
  void insertSublayerAbove(const std::shared_ptr<CALayer>& layer, const CALayer* sibling);
  void removeFromSuperlayer();
  CALayerDelegate* delegate() const { return delegate_; }
  void setDelegate(CALayerDelegate* delegate) { delegate_ = delegate; }
  // Whether the layer is in the tree of a window (whose layer is a root the window marks).
  bool isInWindowTree() const;
  void setIsWindowRoot(bool root) { windowRoot_ = root; }

  // Converting points between layers of one tree (by their model geometry).
  CGPoint convertPointToLayer(CGPoint point, const CALayer* layer) const;
  CGPoint convertPointFromLayer(CGPoint point, const CALayer* layer) const;

  // Drawing. setNeedsDisplay asks for display() at the end of the run loop's turn (or at the next
  // displayIfNeeded). The default display draws drawInContext into an image of the bounds at the
  // contents scale and makes it the contents.
  virtual bool needsDisplayForKey(const std::string& key) const { return false; }
  void setNeedsDisplay();
  bool needsDisplay() const { return needsDisplay_; }
  void displayIfNeeded();
  virtual void display();
  virtual void drawInContext(CGContext& context);
  bool needsDisplayOnBoundsChange() const { return needsDisplayOnBoundsChange_; }
  void setNeedsDisplayOnBoundsChange(bool value) { needsDisplayOnBoundsChange_ = value; }

  // Actions: the animation that runs when a key changes. The default asks the delegate, then
  // animates built-in properties of a layer in a window's tree over the transaction's duration.
  virtual std::shared_ptr<CAAnimation> actionForKey(const std::string& key);

  // Animations. Adding copies the animation and replaces one under the same key; a replaced or
  // removed animation's didStop is told false on the next turn of the run loop.
  void addAnimation(const std::shared_ptr<CAAnimation>& animation, const std::string& key);
  void removeAnimation(const std::string& key);
  void removeAllAnimations();
  std::shared_ptr<const CAAnimation> animationForKey(const std::string& key) const;
  std::vector<std::string> animationKeys() const;
  bool hasAnimations() const { return !animations_.empty(); }

  // What is on screen now: the model with the running animations applied.
  LayerProperties presentationProperties() const;
  // A plain layer holding the presentation's values (subclass keys included, under their keys).
  std::shared_ptr<CALayer> presentationLayer() const;
  LayerValue presentationValueForKey(const std::string& keyPath) const {
    return presentationProperties().value(keyPath);
  }

  // Draws the layer and its sublayers as they show now into the context, in this layer's
  // coordinates: background, contents, own drawing, sublayers, border. A half-transparent
  // layer, or one that casts a shadow, is drawn as one group, so its parts do not show through
  // each other and the whole casts the shadow.
  void renderInContext(CGContext& context) const;

  // Whether an animation of the layer is running or waiting to start (one kept on after its
  // end does not count).
  bool hasRunningAnimations() const;
  // Grows with every change of any layer's model, tree, contents or animations, so a screen
  // can tell whether what it shows is the latest.
  static std::uint64_t changeCount();

  // Lives exactly as long as the layer; blocks scheduled for later hold it weakly.
  std::weak_ptr<int> lifeToken() const { return life_.token(); }

 protected:
  // Sets a value without an action or a redraw, for a subclass's initial values.
  void initValueForKey(const std::string& key, LayerValue value) {
    model_.setValue(key, std::move(value));
    noteChange();
  }
  // Draws what the layer type draws between its contents and its sublayers (shape, gradient,
  // text), from presentation values.
  virtual void renderOwnContent(CGContext& context, const LayerProperties& shown) const {}

 private:
  struct Running {
    std::uint64_t id;
    std::string key;
    std::shared_ptr<CAAnimation> animation;
    double start;
    std::shared_ptr<Timer> endTimer;
  };
  static void noteChange();
  void render(CGContext& context, const LayerProperties& shown) const;
  // The part of this layer's coordinates that it, its shadow and its visible sublayers draw in.
  CGRect drawnBounds(const LayerProperties& shown) const;
  // Whether the layer as shown paints every point of `rect` (in its coordinates) opaquely, by its
  // background or a sublayer's, each of them holding the whole rectangle.
  bool coversOpaquely(const LayerProperties& shown, const CGRect& rect) const;
  void detach(Running& running, bool finished);
  void animationDidEnd(std::uint64_t id);
  void updateRedrawTicking();
  bool animatesDisplayKey() const;
  std::shared_ptr<CAAnimation> implicitAction(const std::string& key);

  LayerProperties model_;
  std::string name_;
  CALayer* superlayer_ = nullptr;
  std::vector<std::shared_ptr<CALayer>> sublayers_;
  CALayerDelegate* delegate_ = nullptr;
  bool windowRoot_ = false;
  bool needsDisplay_ = false;
  bool needsDisplayOnBoundsChange_ = false;
  std::vector<Running> animations_;
  std::uint64_t nextAnimationId_ = 1;
  // What the screen shows while an action is being asked for (the change not yet drawn): the
  // properties, or the model with the changed key's old value.
  const LayerProperties* pendingPresentation_ = nullptr;
  struct PendingChange {
    const std::string* key;
    LayerValue oldValue;
  };
  const PendingChange* pendingChange_ = nullptr;
  // Blocks scheduled on the run loop hold this weakly, so they can tell the layer is gone.
  LifeToken life_;

  friend class LayerRedrawTicker;
};

// Settings of the implicit animations, as a stack of begin/commit scopes.
class CATransaction {
 public:
  static void begin();
  static void commit();
  // Runs once every animation added while this scope (or one inside it) was open has stopped,
  // finished or not, and the scope is committed; on the next turn of the run loop when there was
  // none. Outside any begin/commit the scope ends with this turn of the run loop. A later block
  // replaces an earlier one of the same scope.
  static void setCompletionBlock(std::function<void()> block);
  static bool disableActions();
  static void setDisableActions(bool disable);
  static double animationDuration();
  static void setAnimationDuration(double seconds);
};

}  // namespace zelvo::platform
