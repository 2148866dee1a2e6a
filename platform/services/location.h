/*
 * Holds the values the location classes pass around: a coordinate, a position with its time, and a
 * named place. Positions and places have no setters, so one object can be shared through pointers
 * to const. A place refers to its position by such a pointer.
 */
#pragma once

#include <cfloat>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/clock.h"
#include "platform/foundation/error.h"

namespace zelvo::platform {

// Degrees, in WGS-84 unless a caller converted them.
struct CLLocationCoordinate2D {
  double latitude = 0;
  double longitude = 0;

  // Compares both doubles exactly, so positions a rounding error apart are unequal; for nearness
  // use CLLocation's distance.
  bool operator==(const CLLocationCoordinate2D&) const = default;
};

using CLLocationDistance = double;
using CLLocationAccuracy = double;
// As a distance filter this lets only a manager's first position through, since no later distance
// exceeds it.
inline constexpr CLLocationDistance CLLocationDistanceMax = DBL_MAX;
// A negative marker, not a number of metres.
inline constexpr CLLocationAccuracy kCLLocationAccuracyBest = -1;

inline constexpr const char* kCLErrorDomain = "kCLErrorDomain";
// Numbered as in Core Location, hence the gap between 1 and 8.
enum CLError : std::int64_t {
  kCLErrorLocationUnknown = 0,
  kCLErrorDenied = 1,
  kCLErrorGeocodeFoundNoResult = 8,
};

// A position the location service reported (or one a caller made from coordinates).
class CLLocation {
 public:
  // Explicit, so that a bare coordinate does not silently become a position stamped with the
  // present time. The clock is read even when a timestamp is given, because value_or evaluates its
  // argument first.
  explicit CLLocation(CLLocationCoordinate2D coordinate, CLLocationDistance altitude = 0,
                      CLLocationAccuracy horizontalAccuracy = 0, std::optional<WallTime> timestamp = std::nullopt)
      : coordinate_(coordinate),
        altitude_(altitude),
        horizontalAccuracy_(horizontalAccuracy),
        timestamp_(timestamp.value_or(clock().wallNow())) {}
  // Altitude and accuracy become 0 and the time is now.
  CLLocation(double latitude, double longitude) : CLLocation(CLLocationCoordinate2D{latitude, longitude}) {}

  CLLocationCoordinate2D coordinate() const { return coordinate_; }
  CLLocationDistance altitude() const { return altitude_; }
  CLLocationAccuracy horizontalAccuracy() const { return horizontalAccuracy_; }
  WallTime timestamp() const { return timestamp_; }
  // Metres along the earth's surface to the other position.
  CLLocationDistance distanceFromLocation(const CLLocation& other) const;

 private:
  CLLocationCoordinate2D coordinate_;
  CLLocationDistance altitude_;
  CLLocationAccuracy horizontalAccuracy_;
  WallTime timestamp_;
};

// A place the reverse geocoder named: province, city and district.
class CLPlacemark {
 public:
  CLPlacemark(std::shared_ptr<const CLLocation> location, std::optional<std::string> administrativeArea,
              std::optional<std::string> locality, std::optional<std::string> subLocality)
      : location_(std::move(location)),
        administrativeArea_(std::move(administrativeArea)),
        locality_(std::move(locality)),
        subLocality_(std::move(subLocality)) {}

  const std::shared_ptr<const CLLocation>& location() const { return location_; }
  // nullopt means that this part of the name is unknown, which differs from an empty string.
  const std::optional<std::string>& administrativeArea() const { return administrativeArea_; }
  const std::optional<std::string>& locality() const { return locality_; }
  const std::optional<std::string>& subLocality() const { return subLocality_; }

 private:
  // Shared ownership: the position lives at least as long as the placemark.
  std::shared_ptr<const CLLocation> location_;
  std::optional<std::string> administrativeArea_;
  std::optional<std::string> locality_;
  std::optional<std::string> subLocality_;
};

}  // namespace zelvo::platform
