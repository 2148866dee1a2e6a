#pragma once

#include <memory>

#include "platform/services/location.h"

namespace zelvo {

// WGS-84 positions into the GCJ-02 coordinates maps in China use (the published transform on the
// Krasovsky ellipsoid).
class LocationDecoder {
 public:
  // A new position with the converted coordinates only; outside China the same object.
  static std::shared_ptr<const platform::CLLocation> transformToMars(
      const std::shared_ptr<const platform::CLLocation>& location);
  // Beyond the bounds the transform covers; a position on a bound counts as inside.
  static bool outOfChina(const platform::CLLocation& location);
  // The raw offsets, from x = longitude - 105 and y = latitude - 35.
  static double transformLatWithX(double x, double y);
  static double transformLonWithX(double x, double y);
};

}  // namespace zelvo
