/*
 * Holds the device's position, permission, scripted failures and places, starting from the
 * deployment settings. Setting the position, failure or permission stores the value and queues a
 * turn in which the listed managers call back through positionFor. They therefore read the state
 * of that turn, not of the moment it was set.
 */
#include "platform/services/location_service.h"

#include <algorithm>

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/json_values.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

// A converted position lies up to some hundred metres from the place it was taken.
constexpr CLLocationDistance kPlaceReach = 5000;

}  // namespace

LocationService& LocationService::shared() {
  static SharedInstance<LocationService> instance;
  return instance.get();
}

// With a usable position the status stays NotDetermined, so the app still has to ask for
// permission.
LocationService::LocationService() {
  const auto& settings = DeploymentSettings::current().location();
  const auto latitude = settings.is_object() ? settings.find("latitude") : settings.end();
  const auto longitude = settings.is_object() ? settings.find("longitude") : settings.end();
  // Both must be JSON numbers; a latitude given as text counts as missing. Returning here also
  // ensures that settings is an object below, where value() would throw for another type.
  if (latitude == settings.end() || longitude == settings.end() || !latitude->is_number() || !longitude->is_number()) {
    status_ = CLAuthorizationStatus::Denied;
    return;
  }
  position_ = CLLocationCoordinate2D{latitude->get<double>(), longitude->get<double>()};
  Place place{*position_, stringValue(settings.value("province", nlohmann::json())),
              stringValue(settings.value("city", nlohmann::json())),
              stringValue(settings.value("district", nlohmann::json()))};
  // A place with no name at all is left out, so it cannot hide a named one in placeNear.
  if (place.province || place.city || place.district) places_.push_back(std::move(place));
}

void LocationService::setPosition(std::optional<CLLocationCoordinate2D> position) {
  position_ = position;
  serveLater();
}

void LocationService::setFailure(std::optional<NSError> error) {
  failure_ = std::move(error);
  serveLater();
}

void LocationService::setAuthorizationStatus(CLAuthorizationStatus status) {
  status_ = status;
  serveLater();
}

void LocationService::addPlace(Place place) { places_.push_back(std::move(place)); }

std::optional<LocationService::Place> LocationService::placeNear(CLLocationCoordinate2D coordinate) const {
  const CLLocation asked(coordinate);
  const Place* nearest = nullptr;
  // Starting at the reach makes it the limit too: places 6000, 3000 and 1200 m away take best from
  // 5000 to 3000 to 1200. Exactly 5000 still counts, and of equally near places the one added last
  // wins.
  CLLocationDistance best = kPlaceReach;
  for (const auto& place : places_) {
    const auto distance = asked.distanceFromLocation(CLLocation(place.coordinate));
    if (distance <= best) {
      best = distance;
      nearest = &place;
    }
  }
  if (!nearest) return std::nullopt;
  return *nearest;
}

// The order ranks the answers: a refused permission hides a scripted failure, and that hides the
// position. When both the result and failure are empty, the manager stays silent.
std::optional<CLLocationCoordinate2D> LocationService::positionFor(std::optional<NSError>& failure) const {
  if (status_ == CLAuthorizationStatus::Denied || status_ == CLAuthorizationStatus::Restricted) {
    failure = NSError{kCLErrorDomain, kCLErrorDenied, "the app may not use the location"};
    return std::nullopt;
  }
  // Nothing until the user answers the permission request.
  if (status_ == CLAuthorizationStatus::NotDetermined) return std::nullopt;
  if (failure_) {
    failure = failure_;
    return std::nullopt;
  }
  if (!position_) failure = NSError{kCLErrorDomain, kCLErrorLocationUnknown, "no position"};
  return position_;
}

void LocationService::startServing(const std::shared_ptr<CLLocationManager>& manager) {
  // Dropping an earlier entry keeps a manager that starts twice from being served twice in one
  // pass; it moves to the end. Expired entries go as well.
  std::erase_if(serving_, [&](const auto& weak) { return weak.expired() || weak.lock() == manager; });
  serving_.push_back(manager);
  serveLater();
}

void LocationService::stopServing(const CLLocationManager* manager) {
  // A destroyed manager needs no stop call, as its weak entry expires and is removed here or on
  // the next start.
  std::erase_if(serving_, [&](const auto& weak) { return weak.expired() || weak.lock().get() == manager; });
}

void LocationService::serveLater() {
  RunLoop::main().dispatchAsync([] {
    // Copied because a delegate may start or stop a manager during the walk, which changes
    // serving_ and would invalidate the loop's iterators.
    auto managers = shared().serving_;
    for (const auto& weak : managers) {
      if (auto manager = weak.lock()) manager->serve();
    }
  });
}

}  // namespace zelvo::platform
