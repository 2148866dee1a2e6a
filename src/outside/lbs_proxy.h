#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "platform/services/location_manager.h"
#include "src/outside/lbs_delegate.h"

namespace zelvo {

inline constexpr const char* kLBSDidUpdateLocation = "lbs_did_update_location";
inline constexpr const char* kLBSDidCalculateGeoInfo = "lbs_did_calculate_geo_info";
inline constexpr const char* kLBSDidFailToGetLocation = "lbs_did_fail_to_get_location";

// Answers a screen's wish for the user's position: starts the device's location service, hands
// the position to the waiting screens, has the reverse geocoder name the place at its GCJ-02
// conversion and hands each place on, after which the screens are dropped. A failure keeps them
// waiting. Each step is also posted as a notification whose object is a one-entry dictionary.
// The waiting screens are held strongly until the places arrive; the manager of the latest
// request keeps running. Main thread only.
class LBSProxy : public platform::CLLocationManagerDelegate, public std::enable_shared_from_this<LBSProxy> {
 public:
  // The providers: the platform's location service, and a map service this build has none of
  // (a request then only records the delegate, as for any other value).
  static constexpr std::int32_t kPlatformLocation = 0;
  static constexpr std::int32_t kMapService = 1;

  static LBSProxy& defaultProxy();

  // Adds the delegate to the waiting list (twice asked, twice told) and starts a request.
  void getLocationForDelegate(const std::shared_ptr<LBSDelegate>& delegate);
  void getLocation();

  const std::vector<std::shared_ptr<LBSDelegate>>& delegates() const { return delegates_; }
  void setDelegates(std::vector<std::shared_ptr<LBSDelegate>> delegates) { delegates_ = std::move(delegates); }
  const std::shared_ptr<platform::CLLocationManager>& locationManager() const { return locationManager_; }
  void setLocationManager(std::shared_ptr<platform::CLLocationManager> manager) { locationManager_ = std::move(manager); }
  std::int32_t flags() const { return flags_; }
  void setFlags(std::int32_t flags) { flags_ = flags; }

  void locationManagerDidUpdateLocations(
      platform::CLLocationManager& manager,
      const std::vector<std::shared_ptr<const platform::CLLocation>>& locations) override;
  void locationManagerDidFailWithError(platform::CLLocationManager& manager, const platform::NSError& error) override;
  void locationManagerDidFinishDeferredUpdatesWithError(platform::CLLocationManager& manager,
                                                        const std::optional<platform::NSError>& error) override;

 private:
  void fail(platform::CLLocationManager* manager, const platform::NSError& error);
  void placesFound(platform::CLLocationManager* manager,
                   const std::vector<std::shared_ptr<const platform::CLPlacemark>>& places);

  std::vector<std::shared_ptr<LBSDelegate>> delegates_;
  std::shared_ptr<platform::CLLocationManager> locationManager_;
  std::int32_t flags_ = kPlatformLocation;
};

}  // namespace zelvo
