/*
 * Carries a manager's calls to the shared location service and the service's answers back to the
 * delegate. Starting enters the manager in the service's list; the service then calls serve() from
 * the main loop, which reports a failure, a new position or nothing. Waiting work holds managers
 * and delegates weakly, so it keeps neither alive.
 */
#include "platform/services/location_manager.h"

#include "platform/foundation/run_loop.h"
#include "platform/services/location_service.h"
#include "platform/services/outbox.h"

namespace zelvo::platform {

CLLocationManager::~CLLocationManager() = default;

CLAuthorizationStatus CLLocationManager::authorizationStatus() { return LocationService::shared().authorizationStatus(); }

bool CLLocationManager::locationServicesEnabled() { return true; }

void CLLocationManager::requestWhenInUseAuthorization() { requestAuthorization(CLAuthorizationStatus::AuthorizedWhenInUse); }

void CLLocationManager::requestAlwaysAuthorization() { requestAuthorization(CLAuthorizationStatus::AuthorizedAlways); }

void CLLocationManager::requestAuthorization(CLAuthorizationStatus granted) {
  // Only an open question is asked; the stand-in's user agrees.
  RunLoop::main().dispatchAsync([weak = weak_from_this(), granted] {
    auto& service = LocationService::shared();
    // Checked when the turn runs, not when the request is made: of two requests queued together
    // the first decides and the second ends here.
    if (service.authorizationStatus() != CLAuthorizationStatus::NotDetermined) return;
    // This queues a serving turn, so the delegate hears of the new status below before any
    // position it allows. The status is set even if the manager is gone by now.
    service.setAuthorizationStatus(granted);
    auto manager = weak.lock();
    if (!manager) return;
    if (auto delegate = manager->delegate_.lock()) delegate->locationManagerDidChangeAuthorizationStatus(*manager, granted);
  });
}

void CLLocationManager::startUpdatingLocation() {
  updating_ = true;
  // The service keeps a weak pointer, so the manager must be owned by a shared_ptr for updates to
  // come.
  if (auto self = weak_from_this().lock()) LocationService::shared().startServing(self);
}

void CLLocationManager::stopUpdatingLocation() {
  updating_ = false;
  LocationService::shared().stopServing(this);
}

void CLLocationManager::serve() {
  // The service walks a copy of its list, so a manager stopped earlier in the same pass can still
  // be called.
  if (!updating_) return;
  auto delegate = delegate_.lock();
  std::optional<NSError> failure;
  const auto position = LocationService::shared().positionFor(failure);
  if (failure) {
    if (delegate) delegate->locationManagerDidFailWithError(*this, *failure);
    return;
  }
  if (!position) return;
  auto location = std::make_shared<const CLLocation>(*position);
  // Measured from the last kept position, so small steps add up: with a filter of 100, moves to 60
  // m and then 120 m away deliver the second. With 0, an unchanged position is dropped.
  if (location_ && location_->distanceFromLocation(*location) <= distanceFilter_) return;
  // Stored before the delegate is told, so that location() already gives the new position inside
  // the callback.
  location_ = location;
  if (delegate) delegate->locationManagerDidUpdateLocations(*this, {location});
}

void CLGeocoder::reverseGeocodeLocation(const std::shared_ptr<const CLLocation>& location,
                                        CLGeocodeCompletionHandler handler) {
  if (!location) return;
  const auto asked = location->coordinate();
  Outbox::append("geocoding", {{"latitude", asked.latitude}, {"longitude", asked.longitude}});
  RunLoop::main().dispatchAsync([asked, handler = std::move(handler)] {
    if (!handler) return;
    auto& service = LocationService::shared();
    // Read on the later turn, so a failure set after the request still applies; it wins over a
    // place that would match.
    if (service.geocodeFailure()) return handler({}, service.geocodeFailure());
    auto place = service.placeNear(asked);
    if (!place) return handler({}, NSError{kCLErrorDomain, kCLErrorGeocodeFoundNoResult, "no place there"});
    handler({std::make_shared<const CLPlacemark>(std::make_shared<const CLLocation>(place->coordinate), place->province,
                                                 place->city, place->district)},
            std::nullopt);
  });
}

}  // namespace zelvo::platform
