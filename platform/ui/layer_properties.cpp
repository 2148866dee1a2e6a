/*
 * Maps key-path strings onto the fields of a layer's property record, for reading and for writing,
 * and derives the layer's geometry from those fields. Both directions turn the path into an enum
 * value through one lookup table and switch on it; a path the table does not know goes to the
 * `extra` map. Paths such as "position.x" or "transform.scale" have no storage of their own: they
 * are worked out from the whole field and written back into it. The list of animatable keys is a
 * separate set, so a new property has to be entered in both places.
 */
#include "platform/ui/layer_properties.h"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace zelvo::platform {

namespace {

std::optional<UIColor> optionalColor(const LayerValue& v) { return layerColor(v); }

// An unset colour becomes the empty value, which writes back as unset, so copying a property by
// key keeps "no colour" apart from a clear colour.
LayerValue colorValue(const std::optional<UIColor>& c) {
  if (c) return *c;
  return std::monostate{};
}

}  // namespace

namespace {

// The built-in properties by key path; any other key is one of `extra`. Layers set and read
// their properties by key thousands of times a screen, so the path is looked up once, not
// compared with each name in turn.
enum class Key {
  // A new built-in property needs a value here, a row in the table below and a case in both
  // `value` and `setValue`. Without the table row its path resolves to `Extra`, and the field is
  // never reached by key.
  Opacity, Position, PositionX, PositionY, Bounds, BoundsSize, BoundsOrigin, BoundsWidth, BoundsHeight,
  AnchorPoint, Transform, TransformScale, TransformScaleX, TransformScaleY, TransformRotation,
  TransformTranslation, TransformTranslationX, TransformTranslationY, BackgroundColor, CornerRadius,
  BorderWidth, BorderColor, Hidden, MasksToBounds, Contents, ContentsGravity, ContentsScale, ShadowColor,
  ShadowOpacity, ShadowOffset, ShadowRadius, ShadowPath, Extra
};

Key keyOf(const std::string& path) {
  // Built once, on the first call. The views point at string literals, which live as long as the
  // program; a key made from a temporary string would dangle.
  static const std::unordered_map<std::string_view, Key> keys = {
      {"opacity", Key::Opacity},
      {"position", Key::Position},
      {"position.x", Key::PositionX},
      {"position.y", Key::PositionY},
      {"bounds", Key::Bounds},
      {"bounds.size", Key::BoundsSize},
      {"bounds.origin", Key::BoundsOrigin},
      {"bounds.size.width", Key::BoundsWidth},
      {"bounds.size.height", Key::BoundsHeight},
      {"anchorPoint", Key::AnchorPoint},
      {"transform", Key::Transform},
      {"transform.scale", Key::TransformScale},
      {"transform.scale.x", Key::TransformScaleX},
      {"transform.scale.y", Key::TransformScaleY},
      {"transform.rotation", Key::TransformRotation},
      {"transform.rotation.z", Key::TransformRotation},
      {"transform.translation", Key::TransformTranslation},
      {"transform.translation.x", Key::TransformTranslationX},
      {"transform.translation.y", Key::TransformTranslationY},
      {"backgroundColor", Key::BackgroundColor},
      {"cornerRadius", Key::CornerRadius},
      {"borderWidth", Key::BorderWidth},
      {"borderColor", Key::BorderColor},
      {"hidden", Key::Hidden},
      {"masksToBounds", Key::MasksToBounds},
      {"contents", Key::Contents},
      {"contentsGravity", Key::ContentsGravity},
      {"contentsScale", Key::ContentsScale},
      {"shadowColor", Key::ShadowColor},
      {"shadowOpacity", Key::ShadowOpacity},
      {"shadowOffset", Key::ShadowOffset},
      {"shadowRadius", Key::ShadowRadius},
      {"shadowPath", Key::ShadowPath},
  };
  // The lookup views the caller's string without copying it. An unknown path is no error: it means
  // the key belongs to `extra`.
  const auto found = keys.find(path);
  return found == keys.end() ? Key::Extra : found->second;
}

}  // namespace

LayerValue LayerProperties::value(const std::string& key) const {
  switch (keyOf(key)) {
    case Key::Opacity:
      return opacity;
    case Key::Position:
      return position;
    case Key::PositionX:
      return position.x;
    case Key::PositionY:
      return position.y;
    case Key::Bounds:
      return bounds;
    case Key::BoundsSize:
      return bounds.size;
    case Key::BoundsOrigin:
      return bounds.origin;
    case Key::BoundsWidth:
      return bounds.size.width;
    case Key::BoundsHeight:
      return bounds.size.height;
    case Key::AnchorPoint:
      return anchorPoint;
    case Key::Transform:
      return transform;
    // One number has to stand for both axes, and the x scale is taken. With scales of 2 and 3 this
    // reads 2, and writing that 2 back under "transform.scale" makes both axes 2.
    case Key::TransformScale:
    case Key::TransformScaleX:
      return transform.scaleX();
    case Key::TransformScaleY:
      return transform.scaleY();
    case Key::TransformRotation:
      return transform.rotation();
    // The offset travels as a CGSize, and the setter accepts only that kind for this key, so a
    // CGPoint would be ignored there.
    case Key::TransformTranslation:
      return CGSize{transform.tx, transform.ty};
    case Key::TransformTranslationX:
      return transform.tx;
    case Key::TransformTranslationY:
      return transform.ty;
    case Key::BackgroundColor:
      return colorValue(backgroundColor);
    case Key::CornerRadius:
      return cornerRadius;
    case Key::BorderWidth:
      return borderWidth;
    case Key::BorderColor:
      return borderColor;
    case Key::Hidden:
      return hidden;
    case Key::MasksToBounds:
      return masksToBounds;
    // No image is reported as the empty value, not as a null pointer inside the variant, so a
    // caller need test for only one kind of nothing.
    case Key::Contents:
      if (contents) return contents;
      return std::monostate{};
    case Key::ContentsGravity:
      return contentsGravity;
    case Key::ContentsScale:
      return contentsScale;
    case Key::ShadowColor:
      return shadowColor;
    case Key::ShadowOpacity:
      return shadowOpacity;
    case Key::ShadowOffset:
      return shadowOffset;
    case Key::ShadowRadius:
      return shadowRadius;
    case Key::ShadowPath:
      if (shadowPath) return *shadowPath;
      return std::monostate{};
    case Key::Extra:
      break;
  }
  // Uses `find` because a read must not add an entry. A key that was never set and one that was
  // set to nil both read as the empty value.
  auto it = extra.find(key);
  return it == extra.end() ? LayerValue{} : it->second;
}

// What a value of the wrong kind does depends on the field. Points, sizes, rectangles, transforms
// and the gravity string keep what they had; numbers and flags go through `layerDouble` and
// `layerBool`, where nil becomes 0 or false; optional fields are cleared. No action, notification
// or redraw happens here.
void LayerProperties::setValue(const std::string& key, const LayerValue& v) {
  // Changes one part of the transform by reading the others out of the matrix and composing a new
  // one. Setting the rotation of a matrix scaled by 2 and moved by 10 along x calls compose(2, 2,
  // angle, 10, 0). Five numbers cannot describe a shear, so a shear in the old matrix is not
  // carried over.
  auto rebuild = [&](double sx, double sy, double angle, double tx, double ty) {
    transform = CGAffineTransform::compose(sx, sy, angle, tx, ty);
  };
  switch (keyOf(key)) {
    case Key::Opacity:
      opacity = layerDouble(v);
      break;
    case Key::Position:
      if (auto* p = std::get_if<CGPoint>(&v)) position = *p;
      break;
    case Key::PositionX:
      position.x = layerDouble(v);
      break;
    case Key::PositionY:
      position.y = layerDouble(v);
      break;
    case Key::Bounds:
      if (auto* r = std::get_if<CGRect>(&v)) bounds = *r;
      break;
    case Key::BoundsSize:
      if (auto* s = std::get_if<CGSize>(&v)) bounds.size = *s;
      break;
    case Key::BoundsOrigin:
      if (auto* p = std::get_if<CGPoint>(&v)) bounds.origin = *p;
      break;
    case Key::BoundsWidth:
      bounds.size.width = layerDouble(v);
      break;
    case Key::BoundsHeight:
      bounds.size.height = layerDouble(v);
      break;
    case Key::AnchorPoint:
      if (auto* p = std::get_if<CGPoint>(&v)) anchorPoint = *p;
      break;
    case Key::Transform:
      if (auto* t = std::get_if<CGAffineTransform>(&v)) transform = *t;
      break;
    case Key::TransformScale: {
      const double s = layerDouble(v);
      rebuild(s, s, transform.rotation(), transform.tx, transform.ty);
      break;
    }
    case Key::TransformScaleX:
      rebuild(layerDouble(v), transform.scaleY(), transform.rotation(), transform.tx, transform.ty);
      break;
    case Key::TransformScaleY:
      rebuild(transform.scaleX(), layerDouble(v), transform.rotation(), transform.tx, transform.ty);
      break;
    case Key::TransformRotation:
      rebuild(transform.scaleX(), transform.scaleY(), layerDouble(v), transform.tx, transform.ty);
      break;
    // Translation sits in its own two matrix entries, so it is written directly and the scale,
    // rotation and any shear stay exactly as they were.
    case Key::TransformTranslation:
      if (auto* s = std::get_if<CGSize>(&v)) {
        transform.tx = s->width;
        transform.ty = s->height;
      }
      break;
    case Key::TransformTranslationX:
      transform.tx = layerDouble(v);
      break;
    case Key::TransformTranslationY:
      transform.ty = layerDouble(v);
      break;
    case Key::BackgroundColor:
      backgroundColor = optionalColor(v);
      break;
    case Key::CornerRadius:
      cornerRadius = layerDouble(v);
      break;
    case Key::BorderWidth:
      borderWidth = layerDouble(v);
      break;
    // This field always holds a colour, so nil turns it clear; it does not bring back the black
    // that a new record starts with. The shadow colour follows the same rule.
    case Key::BorderColor:
      borderColor = optionalColor(v).value_or(UIColor::clearColor());
      break;
    case Key::Hidden:
      hidden = layerBool(v);
      break;
    case Key::MasksToBounds:
      masksToBounds = layerBool(v);
      break;
    // Anything but an image clears the contents. The part is dropped as well because it says where
    // the previous image lay within the bounds, and a new image would otherwise be confined to
    // that area. Code that draws only part of the bounds must therefore set the part after the
    // contents.
    case Key::Contents: {
      auto* image = std::get_if<std::shared_ptr<const UIImage>>(&v);
      contents = image ? *image : nullptr;
      contentsPart.reset();
      break;
    }
    case Key::ContentsGravity:
      if (auto* s = std::get_if<std::string>(&v)) contentsGravity = *s;
      break;
    case Key::ContentsScale:
      contentsScale = layerDouble(v);
      break;
    case Key::ShadowColor:
      shadowColor = optionalColor(v).value_or(UIColor::clearColor());
      break;
    case Key::ShadowOpacity:
      shadowOpacity = layerDouble(v);
      break;
    case Key::ShadowOffset:
      if (auto* o = std::get_if<CGSize>(&v)) shadowOffset = *o;
      break;
    case Key::ShadowRadius:
      shadowRadius = layerDouble(v);
      break;
    case Key::ShadowPath: {
      auto* path = std::get_if<CGPath>(&v);
      shadowPath = path ? std::optional<CGPath>(*path) : std::nullopt;
      break;
    }
    // Nil removes the entry instead of storing it, so the map holds only keys that have a value.
    case Key::Extra:
      if (isNil(v)) {
        extra.erase(key);
      } else {
        extra[key] = v;
      }
      break;
  }
}

// Moves the anchor point to the origin, applies the transform there, then moves it to the
// position; in another order, scaling and rotation would not turn about the anchor. Take bounds of
// 100 by 50 at the origin, a centred anchor, position (200, 100) and a scale of 2: the corner (0,
// 0) goes to (-50, -25), then (-100, -50), then (100, 50). The bounds origin is part of the
// anchor, so changing it shifts what is inside the layer while the frame stays put.
CGAffineTransform LayerProperties::toSuperlayer() const {
  double ax = bounds.origin.x + anchorPoint.x * bounds.width();
  double ay = bounds.origin.y + anchorPoint.y * bounds.height();
  return CGAffineTransform::makeTranslation(-ax, -ay)
      .concat(transform)
      .concat(CGAffineTransform::makeTranslation(position.x, position.y));
}

// Worked out on each call and stored nowhere, so it follows a change to the bounds, anchor,
// transform or position.
CGRect LayerProperties::frame() const { return toSuperlayer().apply(bounds); }

// Matches whole paths, not prefixes, so each sub-path is listed by itself. The gravity and scale
// of the contents are built-in properties yet answer false, while the shape, gradient and text
// keys answer true although their values live in `extra`.
bool isBuiltInAnimatableKey(const std::string& key) {
  static const std::unordered_set<std::string_view> keys = {
      "opacity", "position", "position.x", "position.y", "bounds", "bounds.size", "bounds.origin",
      "bounds.size.width", "bounds.size.height", "anchorPoint", "transform", "transform.scale",
      "transform.scale.x", "transform.scale.y", "transform.rotation", "transform.rotation.z",
      "transform.translation", "transform.translation.x", "transform.translation.y", "backgroundColor",
      "cornerRadius", "borderWidth", "borderColor", "hidden", "contents", "masksToBounds",
      "shadowColor", "shadowOpacity", "shadowOffset", "shadowRadius", "shadowPath",
      // shape and gradient layers
      "path", "fillColor", "strokeColor", "lineWidth", "strokeStart", "strokeEnd", "colors", "locations",
      "startPoint", "endPoint", "foregroundColor", "fontSize"};
  return keys.count(key) != 0;
}

}  // namespace zelvo::platform
