/*
 * Runs location requests and fans each result out to the waiting delegates and to the notification
 * center. A request creates a manager, whose callbacks return here; a position is converted,
 * announced and sent to the geocoder, and the geocoder's reply ends in placesFound, which empties
 * the waiting list. Delegates receive the platform's own positions, while the notification and the
 * geocoder get the converted one.
 */
#include "src/outside/lbs_proxy.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/notification_center.h"
#include "platform/foundation/shared_instance.h"
#include "src/core/model/system_tool.h"
#include "src/outside/location_decoder.h"

namespace zelvo {

using nlohmann::json;
using platform::CLLocation;
using platform::CLLocationManager;
using platform::CLPlacemark;

namespace {

json coordinateJSON(const CLLocation& location) {
  return {{"latitude", location.coordinate().latitude}, {"longitude", location.coordinate().longitude}};
}

json placeJSON(const CLPlacemark& place) {
  // A missing name becomes JSON null, so listeners find the three keys in every notification.
  auto text = [](const std::optional<std::string>& value) { return value ? json(*value) : json(); };
  return {{"province", text(place.administrativeArea())},
          {"city", text(place.locality())},
          {"district", text(place.subLocality())}};
}

void post(const char* name, const char* key, json value) {
  platform::NSNotificationCenter::defaultCenter().postNotificationName(name, json{{key, std::move(value)}});
}

}  // namespace

LBSProxy& LBSProxy::defaultProxy() {
  static platform::SharedInstance<LBSProxy> shared;
  return shared.get();
}

void LBSProxy::getLocationForDelegate(const std::shared_ptr<LBSDelegate>& delegate) {
  // The delegate joins the list before the request starts, so that even an immediate answer would
  // reach it.
  delegates_.push_back(delegate);
  getLocation();
}

void LBSProxy::getLocation() {
  if (flags_ != kPlatformLocation) return;
  // Each request gets a fresh manager, which replaces the proxy's reference to the earlier one.
  locationManager_ = std::make_shared<CLLocationManager>();
  // weak_from_this() is empty unless a shared_ptr owns the proxy; without such an owner the
  // manager would have nobody to report to.
  locationManager_->setDelegate(weak_from_this());
  // Only the first position matters: the largest filter delivers no further one.
  locationManager_->setDistanceFilter(platform::CLLocationDistanceMax);
  locationManager_->setDesiredAccuracy(platform::kCLLocationAccuracyBest);
  // The authorization call exists from iOS 8 on; earlier systems must not reach it.
  if (SystemTool::getIOSVersion() >= 8.0) locationManager_->requestWhenInUseAuthorization();
  locationManager_->startUpdatingLocation();
}

void LBSProxy::locationManagerDidUpdateLocations(CLLocationManager& manager,
                                                 const std::vector<std::shared_ptr<const CLLocation>>& locations) {
  // back() on an empty vector is undefined, so this test must come first.
  if (locations.empty()) return;
  auto converted = LocationDecoder::transformToMars(locations.back());
  // The loop runs over a copy because a delegate may ask for the location again from its callback,
  // and the push_back would invalidate iterators into delegates_. One added that way is not told
  // in this round.
  for (const auto& delegate : std::vector(delegates_)) delegate->locationManagerDidUpdateLocations(&manager, locations);
  post(kLBSDidUpdateLocation, "new_location", coordinateJSON(*converted));
  std::weak_ptr<LBSProxy> weak = weak_from_this();
  // The strong reference keeps this manager valid until the geocoder replies, even if a newer
  // request has replaced it; the proxy itself is held weakly.
  auto deliverer = manager.shared_from_this();
  platform::CLGeocoder().reverseGeocodeLocation(
      converted, [weak, deliverer](const std::vector<std::shared_ptr<const CLPlacemark>>& places,
                                   const std::optional<platform::NSError>&) {
        if (auto self = weak.lock()) self->placesFound(deliverer.get(), places);
      });
}

void LBSProxy::placesFound(CLLocationManager* manager, const std::vector<std::shared_ptr<const CLPlacemark>>& places) {
  for (const auto& place : places) {
    for (const auto& delegate : std::vector(delegates_)) delegate->locationManagerDidCalculateGeoInfo(manager, place);
    post(kLBSDidCalculateGeoInfo, "geo_info", placeJSON(*place));
  }
  // An empty result skips the loop and still clears the list.
  delegates_.clear();
}

void LBSProxy::locationManagerDidFailWithError(CLLocationManager& manager, const platform::NSError& error) {
  fail(&manager, error);
}

void LBSProxy::locationManagerDidFinishDeferredUpdatesWithError(CLLocationManager& manager,
                                                                const std::optional<platform::NSError>& error) {
  // Deferred updates that finish without an error are a normal end and are told to nobody.
  if (error) fail(&manager, *error);
}

void LBSProxy::fail(CLLocationManager* manager, const platform::NSError& error) {
  for (const auto& delegate : std::vector(delegates_)) delegate->locationManagerDidFailWithError(manager, error);
  post(kLBSDidFailToGetLocation, "lbs_error",
       {{"domain", error.domain}, {"code", error.code}, {"description", error.localizedDescription}});
}

}  // namespace zelvo
