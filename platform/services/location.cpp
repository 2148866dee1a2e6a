/*
 * Computes the great-circle distance between two coordinates, leaving altitude and accuracy out.
 */
#include "platform/services/location.h"

#include <cmath>

namespace zelvo::platform {

CLLocationDistance CLLocation::distanceFromLocation(const CLLocation& other) const {
  // The haversine distance on a sphere of the earth's mean radius.
  constexpr double kEarthRadius = 6371000;
  constexpr double kRadians = 3.141592653589793 / 180;
  const double lat1 = coordinate_.latitude * kRadians, lat2 = other.coordinate_.latitude * kRadians;
  const double dLat = lat2 - lat1;
  const double dLon = (other.coordinate_.longitude - coordinate_.longitude) * kRadians;
  const double h = std::sin(dLat / 2) * std::sin(dLat / 2) + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
  // Rounding can lift h just above 1 for opposite points, where asin would give NaN; the cap
  // prevents that. One degree of latitude gives about 111195 m.
  return 2 * kEarthRadius * std::asin(std::sqrt(std::min(1.0, h)));
}

}  // namespace zelvo::platform
