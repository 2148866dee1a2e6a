/*
 * Shifts a position by an offset that depends on where it lies. Two polynomials with sine terms
 * give the offset in metres north and east of the position, and transformToMars divides these by
 * the length of a degree at that latitude before adding them.
 */
#include "src/outside/location_decoder.h"

#include <cmath>

namespace zelvo {

namespace {
constexpr double kPi = 3.141592653589793;
constexpr double kA = 6378245.0;
constexpr double kEE = 0.006693421622965943;
// This equals kA * (1 - kEE), so it must change together with either of them.
constexpr double kAOneMinusEE = 6335552.717000426;

// The root term takes the whole part of x, not x itself.
double wholeRoot(double x) { return std::sqrt(std::fabs(std::trunc(x))); }

double waves(double x) { return (20 * std::sin(6 * x * kPi) + 20 * std::sin(2 * x * kPi)) * 2 / 3; }
}  // namespace

// At x = 0 and y = 0 the roots and sines vanish and -100 remains: 100 metres to the south.
double LocationDecoder::transformLatWithX(double x, double y) {
  double result = -100 + 2 * x + 3 * y + 0.2 * y * y + 0.1 * x * y + 0.2 * wholeRoot(x);
  result += waves(x);
  result += (20 * std::sin(y * kPi) + 40 * std::sin(y / 3 * kPi)) * 2 / 3;
  result += (160 * std::sin(y / 12 * kPi) + 320 * std::sin(y * kPi / 30)) * 2 / 3;
  return result;
}

// At x = 0 and y = 0 this gives 300, that is 300 metres to the east.
double LocationDecoder::transformLonWithX(double x, double y) {
  double result = 300 + x + 2 * y + 0.1 * x * x + 0.1 * x * y + 0.1 * wholeRoot(x);
  result += waves(x);
  result += (20 * std::sin(x * kPi) + 40 * std::sin(x / 3 * kPi)) * 2 / 3;
  result += (150 * std::sin(x / 12 * kPi) + 300 * std::sin(x / 30 * kPi)) * 2 / 3;
  return result;
}

// The bounds form a plain rectangle in degrees, not a border, so neighbouring areas inside it are
// shifted too.
bool LocationDecoder::outOfChina(const platform::CLLocation& location) {
  const auto c = location.coordinate();
  return c.longitude < 72.004 || c.longitude > 137.8347 || c.latitude < 0.8293 || c.latitude > 55.8271;
}

std::shared_ptr<const platform::CLLocation> LocationDecoder::transformToMars(
    const std::shared_ptr<const platform::CLLocation>& location) {
  // A null position comes back as null; the test must precede the dereference.
  if (!location || outOfChina(*location)) return location;
  const double lat = location->coordinate().latitude;
  const double lon = location->coordinate().longitude;
  double dLat = transformLatWithX(lon - 105, lat - 35);
  double dLon = transformLonWithX(lon - 105, lat - 35);
  const double radLat = lat / 180 * kPi;
  const double magic = 1 - kEE * std::sin(radLat) * std::sin(radLat);
  const double sqrtMagic = std::sqrt(magic);
  // The divisor is the meridian's radius of curvature times pi. At latitude 35 and longitude 105 a
  // degree is about 110,942 metres, so -100 becomes about -0.0009 degrees.
  dLat = dLat * 180 / (kAOneMinusEE / (magic * sqrtMagic) * kPi);
  // Circles of latitude shrink with the cosine: at the same point a degree is about 91,290 metres,
  // and 300 becomes about 0.0033. The bounds keep the cosine well above zero.
  dLon = dLon * 180 / (kA / sqrtMagic * std::cos(radLat) * kPi);
  return std::make_shared<const platform::CLLocation>(lat + dLat, lon + dLon);
}

}  // namespace zelvo
