/*
 * The position proxy is tested against a simulated location service, with recording screens as its
 * listeners. A position set on the service travels through the proxy on the event loop to the
 * waiting screens and, in converted form, to notifications. The fixture catches both paths, the
 * screens' lines in one log and the notifications in another list, so that each test can compare
 * who heard what and in which order. The coordinate conversion is also tested on its own, without
 * the fixture.
 */
#include "src/outside/lbs_proxy.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/foundation/subscription.h"
#include "platform/services/location_service.h"
#include "src/outside/lbs_handler.h"
#include "src/outside/location_decoder.h"
#include "tests/support/app_test.h"

namespace zelvo {
namespace {

using nlohmann::json;
using platform::CLLocation;
using platform::CLLocationCoordinate2D;
using platform::LocationService;

// Six decimals give coordinates a fixed text form, so positions can be compared as strings without
// floating-point noise.
std::string at(CLLocationCoordinate2D c) {
  char text[64];
  std::snprintf(text, sizeof text, "%.6f,%.6f", c.latitude, c.longitude);
  return text;
}

// A waiting screen that writes down what it heard.
std::shared_ptr<LBSHandler> recorder(std::vector<std::string>& log, const std::string& name) {
  // The log is captured by reference and must outlive the handler, while the name is copied into
  // each callback.
  return std::make_shared<LBSHandler>(
      [&log, name](platform::CLLocationManager*, const auto& locations) {
        // Only the last position of a batch is written down.
        log.push_back(name + " at " + at(locations.back()->coordinate()));
      },
      [&log, name](platform::CLLocationManager*, const auto& place) { log.push_back(name + " in " + *place->locality()); },
      [&log, name](platform::CLLocationManager*, const platform::NSError& error) {
        log.push_back(name + " failed " + std::to_string(error.code));
      });
}

class LBSProxyTest : public testkit::AppTest {
 protected:
  // The service is authorized, knows one place and has its observers attached before a test body
  // runs, so no early notification is missed.
  LBSProxyTest() {
    auto& service = LocationService::shared();
    service.setAuthorizationStatus(platform::CLAuthorizationStatus::AuthorizedWhenInUse);
    service.addPlace({{39.9, 116.4}, "北京市", "北京市", "东城区"});
    for (const char* name : {kLBSDidUpdateLocation, kLBSDidCalculateGeoInfo, kLBSDidFailToGetLocation}) {
      subscriptions.push_back(platform::observeNotification(
          name, [this, name](const platform::NSNotification& n) { posted.push_back({name, n.object}); }));
    }
  }

  std::vector<std::string> log;
  std::vector<std::pair<std::string, json>> posted;
  // Declared last and therefore destroyed first, before the list its callbacks write to.
  std::vector<platform::Subscription> subscriptions;
};

TEST(LocationDecoderTest, ConvertsInsideTheBoundsAndLeavesThePositionElsewhere) {
  auto beijing = LocationDecoder::transformToMars(std::make_shared<CLLocation>(39.9, 116.4));
  EXPECT_EQ(at(beijing->coordinate()), "39.901403,116.406243");
  // One point too far east, one too far north and one too far west. The comparison is between
  // pointers, so the very same object must come back, not an equal copy.
  for (auto outside : {CLLocationCoordinate2D{40, 150}, CLLocationCoordinate2D{60, 116}, CLLocationCoordinate2D{40, 72}}) {
    auto location = std::make_shared<const CLLocation>(outside);
    EXPECT_EQ(LocationDecoder::transformToMars(location), location) << at(outside);
  }
  // The western limit 72.004 itself still counts as inside, so a point exactly on it is converted.
  EXPECT_FALSE(LocationDecoder::outOfChina(CLLocation(40, 72.004)));
  EXPECT_NE(LocationDecoder::transformToMars(std::make_shared<CLLocation>(40, 72.004))->coordinate().longitude, 72.004);
  // Only the whole part of x goes under the root.
  EXPECT_NEAR(LocationDecoder::transformLatWithX(0.5, 0) - LocationDecoder::transformLatWithX(0, 0), 1, 1e-9);
}

TEST_F(LBSProxyTest, EveryWaitingScreenHearsThePositionAndEachPlaceThenNothingMore) {
  auto& proxy = LBSProxy::defaultProxy();
  proxy.getLocationForDelegate(recorder(log, "a"));
  auto twice = recorder(log, "b");
  proxy.getLocationForDelegate(twice);
  // A handler registered twice is kept twice, and it then hears each event twice.
  proxy.getLocationForDelegate(twice);
  EXPECT_EQ(proxy.locationManager()->distanceFilter(), platform::CLLocationDistanceMax);
  LocationService::shared().setPosition(CLLocationCoordinate2D{39.9, 116.4});
  loop().runPending();
  loop().runPending();
  // Positions come in registration order before the places. Screens get the raw 39.9, while the
  // notification below carries the converted 39.901403.
  EXPECT_EQ(log, (std::vector<std::string>{"a at 39.900000,116.400000", "b at 39.900000,116.400000",
                                           "b at 39.900000,116.400000", "a in 北京市", "b in 北京市", "b in 北京市"}));
  // Delivering the place ends the wait, which is why the later position finds no screen.
  EXPECT_TRUE(proxy.delegates().empty());
  ASSERT_EQ(posted.size(), 2u);
  EXPECT_EQ(posted[0].first, kLBSDidUpdateLocation);
  EXPECT_NEAR(posted[0].second["new_location"]["latitude"].get<double>(), 39.901403, 1e-6);
  EXPECT_EQ(posted[1].second, (json{{"geo_info", {{"province", "北京市"}, {"city", "北京市"}, {"district", "东城区"}}}}));

  // The manager keeps running; a later position reaches only the notifications.
  log.clear();
  LocationService::shared().setPosition(CLLocationCoordinate2D{31.23, 121.47});
  loop().runPending();
  EXPECT_TRUE(log.empty());
}

TEST_F(LBSProxyTest, AFailureKeepsTheScreensWaitingForTheNextPosition) {
  auto& proxy = LBSProxy::defaultProxy();
  LocationService::shared().setFailure(platform::NSError{platform::kCLErrorDomain, platform::kCLErrorDenied, "denied"});
  proxy.getLocationForDelegate(recorder(log, "a"));
  loop().runPending();
  // The manager may report the refusal more than once; each report reaches both.
  ASSERT_FALSE(log.empty());
  // The expected list takes its length from the log, so the number of reports is left open. The
  // assertion before it keeps an empty log from passing.
  EXPECT_EQ(log, std::vector<std::string>(log.size(), "a failed 1"));
  ASSERT_EQ(posted.size(), log.size());
  EXPECT_EQ(posted[0].first, kLBSDidFailToGetLocation);
  EXPECT_EQ(posted[0].second["lbs_error"]["code"], 1);
  // Unlike a delivered place, a failure does not remove the screen.
  EXPECT_EQ(proxy.delegates().size(), 1u);

  log.clear();
  // The failure is lifted before a position is set, and the screen registered earlier is served
  // without asking again.
  LocationService::shared().setFailure(std::nullopt);
  LocationService::shared().setPosition(CLLocationCoordinate2D{39.9, 116.4});
  loop().runPending();
  loop().runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"a at 39.900000,116.400000", "a in 北京市"}));
}

TEST_F(LBSProxyTest, AnotherProviderOnlyRecordsTheDelegate) {
  auto& proxy = LBSProxy::defaultProxy();
  // The proxy is the same in both rounds, so its delegates add up to two, and neither value
  // creates a location manager.
  for (std::int32_t flags : {LBSProxy::kMapService, 2}) {
    proxy.setFlags(flags);
    proxy.getLocationForDelegate(recorder(log, "a"));
    EXPECT_EQ(proxy.locationManager(), nullptr);
  }
  EXPECT_EQ(proxy.delegates().size(), 2u);
}

}  // namespace
}  // namespace zelvo
