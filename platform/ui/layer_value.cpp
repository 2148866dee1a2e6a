/*
 * Reads layer values as plain numbers, flags or colours, and blends or adds two of them for
 * animation. Blending first replaces a nil end with a zero or a transparent colour to suit the
 * other end, then blends component by component when both ends are of one kind. Pairs that cannot
 * be blended hold the start value until `t` reaches 1 and then jump to the end value.
 */
#include "platform/ui/layer_value.h"

#include <optional>

namespace zelvo::platform {

// A flag counts as 1 or 0. Nil and every other kind give 0, so the caller cannot tell a missing
// number from a real zero.
double layerDouble(const LayerValue& v) {
  if (auto* d = std::get_if<double>(&v)) return *d;
  if (auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  return 0;
}

// Any number other than 0 is true, fractions and negatives included.
bool layerBool(const LayerValue& v) {
  if (auto* b = std::get_if<bool>(&v)) return *b;
  if (auto* d = std::get_if<double>(&v)) return *d != 0;
  return false;
}

std::optional<UIColor> layerColor(const LayerValue& v) {
  if (auto* c = std::get_if<UIColor>(&v)) return *c;
  return std::nullopt;
}

namespace {

double lerp(double a, double b, double t) { return a + (b - a) * t; }

CGPoint lerp(CGPoint a, CGPoint b, double t) { return {lerp(a.x, b.x, t), lerp(a.y, b.y, t)}; }
CGSize lerp(CGSize a, CGSize b, double t) { return {lerp(a.width, b.width, t), lerp(a.height, b.height, t)}; }

UIColor lerp(const UIColor& a, const UIColor& b, double t) {
  // Two greys stay in the grey space, with `red()` supplying the white level. A grey mixed with
  // any other colour is blended as RGBA.
  if (a.space() == UIColor::Space::Grey && b.space() == UIColor::Space::Grey) {
    return UIColor::colorWithWhite(lerp(a.red(), b.red(), t), lerp(a.alpha(), b.alpha(), t));
  }
  return UIColor::colorWithRGBA(lerp(a.red(), b.red(), t), lerp(a.green(), b.green(), t),
                                lerp(a.blue(), b.blue(), t), lerp(a.alpha(), b.alpha(), t));
}

}  // namespace

namespace {
// The value nil stands for when the other end is of a kind that has a zero.
std::optional<LayerValue> zeroLike(const LayerValue& v) {
  if (std::holds_alternative<double>(v)) return LayerValue(0.0);
  if (std::holds_alternative<CGPoint>(v)) return LayerValue(CGPoint{});
  if (std::holds_alternative<CGSize>(v)) return LayerValue(CGSize{});
  if (std::holds_alternative<CGRect>(v)) return LayerValue(CGRect{});
  if (std::holds_alternative<CGAffineTransform>(v)) return LayerValue(CGAffineTransform{});
  // Colours have no zero here because `interpolate` fades them by alpha instead.
  return std::nullopt;
}
}  // namespace

LayerValue interpolate(const LayerValue& from, const LayerValue& to, double t) {
  // From nil to 10 at 0.3 starts at 0 and gives 3. The call repeats once at most, since both ends
  // then have the same kind.
  if (isNil(from) && !isNil(to)) {
    if (auto zero = zeroLike(to)) return interpolate(*zero, to, t);
  }
  if (isNil(to) && !isNil(from)) {
    if (auto zero = zeroLike(from)) return interpolate(from, *zero, t);
  }
  // Fades in from the same colour at alpha 0, so only the alpha changes and the hue does not drift
  // on the way.
  if (isNil(from) && std::holds_alternative<UIColor>(to)) {
    return lerp(std::get<UIColor>(to).colorWithAlphaComponent(0), std::get<UIColor>(to), t);
  }
  if (std::holds_alternative<UIColor>(from) && isNil(to)) {
    auto c = std::get<UIColor>(from);
    return lerp(c, c.colorWithAlphaComponent(0), t);
  }
  // Past this line both ends hold the same kind, which the `std::get` below relies on to not
  // throw.
  if (from.index() != to.index()) return t < 1 ? from : to;
  return std::visit(
      [&](const auto& a) -> LayerValue {
        using T = std::decay_t<decltype(a)>;
        const T& b = std::get<T>(to);
        if constexpr (std::is_same_v<T, double> || std::is_same_v<T, CGPoint> || std::is_same_v<T, CGSize> ||
                      std::is_same_v<T, UIColor>) {
          return lerp(a, b, t);
        } else if constexpr (std::is_same_v<T, CGRect>) {
          return CGRect{lerp(a.origin, b.origin, t), lerp(a.size, b.size, t)};
        } else if constexpr (std::is_same_v<T, CGAffineTransform>) {
          // The entries are blended one by one, not as an angle: a half turn from the identity has
          // a and d at 0 midway. Animating "transform.rotation" blends the angle as a number.
          return CGAffineTransform{lerp(a.a, b.a, t), lerp(a.b, b.b, t), lerp(a.c, b.c, t),
                                   lerp(a.d, b.d, t), lerp(a.tx, b.tx, t), lerp(a.ty, b.ty, t)};
        } else if constexpr (std::is_same_v<T, std::vector<double>>) {
          // Lists of different lengths have no pairing of elements, so they switch at the end.
          if (a.size() != b.size()) return t < 1 ? LayerValue(a) : LayerValue(b);
          std::vector<double> out(a.size());
          for (std::size_t i = 0; i < a.size(); ++i) out[i] = lerp(a[i], b[i], t);
          return out;
        } else if constexpr (std::is_same_v<T, std::vector<UIColor>>) {
          if (a.size() != b.size()) return t < 1 ? LayerValue(a) : LayerValue(b);
          std::vector<UIColor> out;
          for (std::size_t i = 0; i < a.size(); ++i) out.push_back(lerp(a[i], b[i], t));
          return out;
        } else {
          // Flags, strings, images and paths have no in-between: `hidden` going from false to true
          // stays false until `t` is 1.
          return t < 1 ? LayerValue(a) : LayerValue(b);
        }
      },
      from);
}

// Different kinds give `by` alone, also when `from` is nil. So do kinds without a sum here, such
// as rectangles and colours.
LayerValue addValues(const LayerValue& from, const LayerValue& by) {
  if (from.index() != by.index()) return by;
  if (auto* a = std::get_if<double>(&from)) return *a + std::get<double>(by);
  if (auto* a = std::get_if<CGPoint>(&from)) {
    auto b = std::get<CGPoint>(by);
    return CGPoint{a->x + b.x, a->y + b.y};
  }
  if (auto* a = std::get_if<CGSize>(&from)) {
    auto b = std::get<CGSize>(by);
    return CGSize{a->width + b.width, a->height + b.height};
  }
  // Transforms add up by concatenation, where order matters: `from` is the left operand.
  if (auto* a = std::get_if<CGAffineTransform>(&from)) return a->concat(std::get<CGAffineTransform>(by));
  return by;
}

}  // namespace zelvo::platform
