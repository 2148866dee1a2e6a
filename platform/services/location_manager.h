#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/services/location.h"

namespace zelvo::platform {

enum class CLAuthorizationStatus {
  NotDetermined = 0,
  Restricted = 1,
  Denied = 2,
  AuthorizedAlways = 3,
  AuthorizedWhenInUse = 4,
};

class CLLocationManager;

// What a location manager tells its delegate, on the main queue. Every operation is optional.
class CLLocationManagerDelegate {
 public:
  virtual ~CLLocationManagerDelegate() = default;
  // The positions in the order they were taken; the last is the newest.
  virtual void locationManagerDidUpdateLocations(CLLocationManager& manager,
                                                 const std::vector<std::shared_ptr<const CLLocation>>& locations) {}
  virtual void locationManagerDidFailWithError(CLLocationManager& manager, const NSError& error) {}
  virtual void locationManagerDidFinishDeferredUpdatesWithError(CLLocationManager& manager,
                                                                const std::optional<NSError>& error) {}
  virtual void locationManagerDidChangeAuthorizationStatus(CLLocationManager& manager, CLAuthorizationStatus status) {}
};

// Asks the device's location service (location_service.h) for positions. Updates run from
// start to stop; each answer comes on a later turn of the main loop. A position reaches the
// delegate once the app is authorised and when it lies farther than the distance filter from
// the one delivered last; without a position, or with the permission refused, the manager
// fails with kCLErrorDenied.
class CLLocationManager : public std::enable_shared_from_this<CLLocationManager> {
 public:
  CLLocationManager() = default;
  ~CLLocationManager();

  static CLAuthorizationStatus authorizationStatus();
  static bool locationServicesEnabled();

  std::weak_ptr<CLLocationManagerDelegate> delegate() const { return delegate_; }
  void setDelegate(std::weak_ptr<CLLocationManagerDelegate> delegate) { delegate_ = std::move(delegate); }
  CLLocationDistance distanceFilter() const { return distanceFilter_; }
  void setDistanceFilter(CLLocationDistance metres) { distanceFilter_ = metres; }
  CLLocationAccuracy desiredAccuracy() const { return desiredAccuracy_; }
  void setDesiredAccuracy(CLLocationAccuracy accuracy) { desiredAccuracy_ = accuracy; }

  void requestWhenInUseAuthorization();
  void requestAlwaysAuthorization();
  void startUpdatingLocation();
  void stopUpdatingLocation();
  bool isUpdatingLocation() const { return updating_; }
  // The last position delivered to the delegate.
  const std::shared_ptr<const CLLocation>& location() const { return location_; }

 private:
  friend class LocationService;
  // Tells the delegate what the service has for it now: a position, a failure or nothing yet.
  void serve();
  void requestAuthorization(CLAuthorizationStatus granted);

  std::weak_ptr<CLLocationManagerDelegate> delegate_;
  CLLocationDistance distanceFilter_ = 0;
  CLLocationAccuracy desiredAccuracy_ = kCLLocationAccuracyBest;
  bool updating_ = false;
  std::shared_ptr<const CLLocation> location_;
};

// Names the place at a position, from the location service's places. Each request is one line
// in the "geocoding" outbox, the service being an outside one.
class CLGeocoder {
 public:
  using CLGeocodeCompletionHandler =
      std::function<void(const std::vector<std::shared_ptr<const CLPlacemark>>& placemarks,
                         const std::optional<NSError>& error)>;

  // Answers on a later turn: the nearest place within a few kilometres, or no place with
  // kCLErrorGeocodeFoundNoResult.
  void reverseGeocodeLocation(const std::shared_ptr<const CLLocation>& location, CLGeocodeCompletionHandler handler);
};

}  // namespace zelvo::platform
