#include "platform/ui/layer_properties.h"

#include <set>

namespace zelvo::platform {

namespace {

std::optional<UIColor> optionalColor(const LayerValue& v) { return layerColor(v); }

LayerValue colorValue(const std::optional<UIColor>& c) {
  if (c) return *c;
  return std::monostate{};
}

}  // namespace

LayerValue LayerProperties::value(const std::string& key) const {
  if (key == "opacity") return opacity;
  if (key == "position") return position;
  if (key == "position.x") return position.x;
  if (key == "position.y") return position.y;
  if (key == "bounds") return bounds;
  if (key == "bounds.size") return bounds.size;
  if (key == "bounds.origin") return bounds.origin;
  if (key == "bounds.size.width") return bounds.size.width;
  if (key == "bounds.size.height") return bounds.size.height;
  if (key == "anchorPoint") return anchorPoint;
  if (key == "transform") return transform;
  if (key == "transform.scale" || key == "transform.scale.x") return transform.scaleX();
  if (key == "transform.scale.y") return transform.scaleY();
  if (key == "transform.rotation" || key == "transform.rotation.z") return transform.rotation();
  if (key == "transform.translation") return CGSize{transform.tx, transform.ty};
  if (key == "transform.translation.x") return transform.tx;
  if (key == "transform.translation.y") return transform.ty;
  if (key == "backgroundColor") return colorValue(backgroundColor);
  if (key == "cornerRadius") return cornerRadius;
  if (key == "borderWidth") return borderWidth;
  if (key == "borderColor") return borderColor;
  if (key == "hidden") return hidden;
  if (key == "masksToBounds") return masksToBounds;
  if (key == "contents") {
    if (contents) return contents;
    return std::monostate{};
  }
  if (key == "contentsGravity") return contentsGravity;
  if (key == "contentsScale") return contentsScale;
  if (key == "shadowColor") return shadowColor;
  if (key == "shadowOpacity") return shadowOpacity;
  if (key == "shadowOffset") return shadowOffset;
  if (key == "shadowRadius") return shadowRadius;
  if (key == "shadowPath") {
    if (shadowPath) return *shadowPath;
    return std::monostate{};
  }
  auto it = extra.find(key);
  return it == extra.end() ? LayerValue{} : it->second;
}

void LayerProperties::setValue(const std::string& key, const LayerValue& v) {
  auto rebuild = [&](double sx, double sy, double angle, double tx, double ty) {
    transform = CGAffineTransform::compose(sx, sy, angle, tx, ty);
  };
  if (key == "opacity") {
    opacity = layerDouble(v);
  } else if (key == "position") {
    if (auto* p = std::get_if<CGPoint>(&v)) position = *p;
  } else if (key == "position.x") {
    position.x = layerDouble(v);
  } else if (key == "position.y") {
    position.y = layerDouble(v);
  } else if (key == "bounds") {
    if (auto* r = std::get_if<CGRect>(&v)) bounds = *r;
  } else if (key == "bounds.size") {
    if (auto* s = std::get_if<CGSize>(&v)) bounds.size = *s;
  } else if (key == "bounds.origin") {
    if (auto* p = std::get_if<CGPoint>(&v)) bounds.origin = *p;
  } else if (key == "bounds.size.width") {
    bounds.size.width = layerDouble(v);
  } else if (key == "bounds.size.height") {
    bounds.size.height = layerDouble(v);
  } else if (key == "anchorPoint") {
    if (auto* p = std::get_if<CGPoint>(&v)) anchorPoint = *p;
  } else if (key == "transform") {
    if (auto* t = std::get_if<CGAffineTransform>(&v)) transform = *t;
  } else if (key == "transform.scale") {
    double s = layerDouble(v);
    rebuild(s, s, transform.rotation(), transform.tx, transform.ty);
  } else if (key == "transform.scale.x") {
    rebuild(layerDouble(v), transform.scaleY(), transform.rotation(), transform.tx, transform.ty);
  } else if (key == "transform.scale.y") {
    rebuild(transform.scaleX(), layerDouble(v), transform.rotation(), transform.tx, transform.ty);
  } else if (key == "transform.rotation" || key == "transform.rotation.z") {
    rebuild(transform.scaleX(), transform.scaleY(), layerDouble(v), transform.tx, transform.ty);
  } else if (key == "transform.translation") {
    if (auto* s = std::get_if<CGSize>(&v)) {
      transform.tx = s->width;
      transform.ty = s->height;
    }
  } else if (key == "transform.translation.x") {
    transform.tx = layerDouble(v);
  } else if (key == "transform.translation.y") {
    transform.ty = layerDouble(v);
  } else if (key == "backgroundColor") {
    backgroundColor = optionalColor(v);
  } else if (key == "cornerRadius") {
    cornerRadius = layerDouble(v);
  } else if (key == "borderWidth") {
    borderWidth = layerDouble(v);
  } else if (key == "borderColor") {
    borderColor = optionalColor(v).value_or(UIColor::clearColor());
  } else if (key == "hidden") {
    hidden = layerBool(v);
  } else if (key == "masksToBounds") {
    masksToBounds = layerBool(v);
  } else if (key == "contents") {
    auto* image = std::get_if<std::shared_ptr<const UIImage>>(&v);
    contents = image ? *image : nullptr;
    contentsPart.reset();
  } else if (key == "contentsGravity") {
    if (auto* s = std::get_if<std::string>(&v)) contentsGravity = *s;
  } else if (key == "contentsScale") {
    contentsScale = layerDouble(v);
  } else if (key == "shadowColor") {
    shadowColor = optionalColor(v).value_or(UIColor::clearColor());
  } else if (key == "shadowOpacity") {
    shadowOpacity = layerDouble(v);
  } else if (key == "shadowOffset") {
    if (auto* o = std::get_if<CGSize>(&v)) shadowOffset = *o;
  } else if (key == "shadowRadius") {
    shadowRadius = layerDouble(v);
  } else if (key == "shadowPath") {
    auto* path = std::get_if<CGPath>(&v);
    shadowPath = path ? std::optional<CGPath>(*path) : std::nullopt;
  } else if (isNil(v)) {
    extra.erase(key);
  } else {
    extra[key] = v;
  }
}

CGAffineTransform LayerProperties::toSuperlayer() const {
  double ax = bounds.origin.x + anchorPoint.x * bounds.width();
  double ay = bounds.origin.y + anchorPoint.y * bounds.height();
  return CGAffineTransform::makeTranslation(-ax, -ay)
      .concat(transform)
      .concat(CGAffineTransform::makeTranslation(position.x, position.y));
}

CGRect LayerProperties::frame() const { return toSuperlayer().apply(bounds); }

bool isBuiltInAnimatableKey(const std::string& key) {
  static const std::set<std::string> keys = {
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
