#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/foundation/geometry.h"
#include "platform/graphics/color.h"
#include "platform/graphics/image.h"
#include "platform/graphics/path.h"

namespace zelvo::platform {

// A value a layer keeps under a key: its own properties and the ones a subclass adds
// ("strokeEnd", "fastPointAngle" ...). std::monostate stands for nil.
using LayerValue = std::variant<std::monostate, double, bool, CGPoint, CGSize, CGRect, CGAffineTransform,
                                UIColor, std::shared_ptr<const UIImage>, CGPath, std::string,
                                std::vector<UIColor>, std::vector<double>>;

inline bool isNil(const LayerValue& v) { return std::holds_alternative<std::monostate>(v); }

// NSNumber-style readings: 0, NO or nothing for a value of another kind.
double layerDouble(const LayerValue& v);
bool layerBool(const LayerValue& v);
std::optional<UIColor> layerColor(const LayerValue& v);

// The value a fraction of the way from one value to another. Numbers, points, sizes,
// rectangles, transforms and colours interpolate; a nil colour counts as transparent; other
// kinds switch to the end value at the end.
LayerValue interpolate(const LayerValue& from, const LayerValue& to, double fraction);
// from + by, for the kinds that add.
LayerValue addValues(const LayerValue& from, const LayerValue& by);

}  // namespace zelvo::platform
