/*
 * Lets a caller receive location results through three functions instead of writing a delegate
 * class. The constructor moves them into public fields, and each override passes its arguments on
 * unchanged to the matching field. The fields are read at the moment of each call, so replacing or
 * emptying one takes effect from the next result.
 */
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "src/outside/lbs_delegate.h"

namespace zelvo {

// A location delegate made of blocks; a block left empty is skipped.
class LBSHandler : public LBSDelegate {
 public:
  using LocationUpdatedBlock = std::function<void(
      platform::CLLocationManager*, const std::vector<std::shared_ptr<const platform::CLLocation>>&)>;
  using GeoInfoBlock =
      std::function<void(platform::CLLocationManager*, const std::shared_ptr<const platform::CLPlacemark>&)>;
  using FailBlock = std::function<void(platform::CLLocationManager*, const platform::NSError&)>;

  // What the blocks capture lives as long as the handler holds them. A block that strongly
  // captures the handler's owner makes a cycle that neither side leaves.
  LBSHandler(LocationUpdatedBlock updated, GeoInfoBlock geoInfo, FailBlock fail)
      : didUpdateLocationBlock(std::move(updated)),
        didGetGeoInfoBlock(std::move(geoInfo)),
        didFailToGetLocationBlock(std::move(fail)) {}

  void locationManagerDidUpdateLocations(
      platform::CLLocationManager* manager,
      const std::vector<std::shared_ptr<const platform::CLLocation>>& locations) override {
    // Calling an empty std::function throws std::bad_function_call, so the test has to stay.
    if (didUpdateLocationBlock) didUpdateLocationBlock(manager, locations);
  }
  void locationManagerDidCalculateGeoInfo(platform::CLLocationManager* manager,
                                          const std::shared_ptr<const platform::CLPlacemark>& place) override {
    if (didGetGeoInfoBlock) didGetGeoInfoBlock(manager, place);
  }
  void locationManagerDidFailWithError(platform::CLLocationManager* manager, const platform::NSError& error) override {
    if (didFailToGetLocationBlock) didFailToGetLocationBlock(manager, error);
  }

  LocationUpdatedBlock didUpdateLocationBlock;
  GeoInfoBlock didGetGeoInfoBlock;
  FailBlock didFailToGetLocationBlock;
};

}  // namespace zelvo
