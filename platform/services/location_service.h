#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/services/location.h"
#include "platform/services/location_manager.h"

namespace zelvo::platform {

// The device's location service on this machine. It stands where the deployment's "location"
// object says ({"latitude", "longitude"} in WGS-84, and "province", "city" and "district"
// naming the place there); without one it has no position and the app's permission counts as
// refused. Tests script positions, the permission, failures and places here.
class LocationService {
 public:
  struct Place {
    CLLocationCoordinate2D coordinate;
    std::optional<std::string> province;
    std::optional<std::string> city;
    std::optional<std::string> district;
  };

  static LocationService& shared();
  LocationService();

  const std::optional<CLLocationCoordinate2D>& position() const { return position_; }
  // Moves the device; the updating managers hear of it on a later turn. Nothing: no position.
  void setPosition(std::optional<CLLocationCoordinate2D> position);
  // While set, the updating managers get this failure instead of a position.
  void setFailure(std::optional<NSError> error);
  CLAuthorizationStatus authorizationStatus() const { return status_; }
  // The user's answer, for a request still to come or given in the settings later.
  void setAuthorizationStatus(CLAuthorizationStatus status);

  void addPlace(Place place);
  void removeAllPlaces() { places_.clear(); }
  // The place nearest the coordinate within a few kilometres (a converted position lies some
  // hundred metres off); nothing when none is that near.
  std::optional<Place> placeNear(CLLocationCoordinate2D coordinate) const;
  // While set, the geocoder answers with this error and no place.
  void setGeocodeFailure(std::optional<NSError> error) { geocodeFailure_ = std::move(error); }
  const std::optional<NSError>& geocodeFailure() const { return geocodeFailure_; }

 private:
  friend class CLLocationManager;
  void startServing(const std::shared_ptr<CLLocationManager>& manager);
  void stopServing(const CLLocationManager* manager);
  // On a later turn, each updating manager hears what there is for it.
  void serveLater();
  // What a manager is told now: a position, a failure, or nothing while the permission is open.
  std::optional<CLLocationCoordinate2D> positionFor(std::optional<NSError>& failure) const;

  std::optional<CLLocationCoordinate2D> position_;
  std::optional<NSError> failure_;
  std::optional<NSError> geocodeFailure_;
  CLAuthorizationStatus status_ = CLAuthorizationStatus::NotDetermined;
  std::vector<Place> places_;
  std::vector<std::weak_ptr<CLLocationManager>> serving_;
};

}  // namespace zelvo::platform
