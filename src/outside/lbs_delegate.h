#pragma once

#include <memory>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/services/location.h"
#include "platform/services/location_manager.h"

namespace zelvo {

// What a screen waiting for the location proxy hears; every operation is optional. The manager
// is the one that delivered (nullptr where none did).
class LBSDelegate {
 public:
  virtual ~LBSDelegate() = default;
  // Once for each place named at the position.
  virtual void locationManagerDidCalculateGeoInfo(platform::CLLocationManager* manager,
                                                  const std::shared_ptr<const platform::CLPlacemark>& place) {}
  // The positions as the platform gave them, in WGS-84.
  virtual void locationManagerDidUpdateLocations(
      platform::CLLocationManager* manager, const std::vector<std::shared_ptr<const platform::CLLocation>>& locations) {}
  virtual void locationManagerDidFailWithError(platform::CLLocationManager* manager, const platform::NSError& error) {}
};

}  // namespace zelvo
