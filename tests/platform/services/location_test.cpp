/*
 * Drives location updates and reverse geocoding from a deployed settings file or from positions,
 * failures and places scripted on the shared LocationService. A test that deploys a position
 * writes the settings first, then starts a manager. Callbacks arrive when the loop runs, so each
 * change is followed by runPending before the delegate's events are read. The delegate turns
 * callbacks into strings in one list, which lets a test compare both their content and their
 * order.
 */
#include "platform/services/location_manager.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/file_locations.h"
#include "platform/services/location_service.h"
#include "platform/services/outbox.h"
#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

// Callbacks of all three kinds share one list, so a status that came after a position would fail
// the comparison. A batch of locations adds one entry for each.
class RecordingDelegate : public CLLocationManagerDelegate {
 public:
  void locationManagerDidUpdateLocations(CLLocationManager&,
                                         const std::vector<std::shared_ptr<const CLLocation>>& locations) override {
    for (const auto& location : locations) events.push_back(describe(location->coordinate()));
  }
  void locationManagerDidFailWithError(CLLocationManager&, const NSError& error) override {
    events.push_back("failed " + error.domain + " " + std::to_string(error.code));
  }
  void locationManagerDidChangeAuthorizationStatus(CLLocationManager&, CLAuthorizationStatus status) override {
    events.push_back("status " + std::to_string(static_cast<int>(status)));
  }
  static std::string describe(CLLocationCoordinate2D c) {
    char text[64];
    // Four fixed decimals make the text predictable: 39.9 becomes "39.9000".
    std::snprintf(text, sizeof text, "at %.4f,%.4f", c.latitude, c.longitude);
    return text;
  }
  // Taking the events also empties the list, so the next check sees only what came since.
  std::vector<std::string> take() { return std::exchange(events, {}); }
  std::vector<std::string> events;
};

class LocationTest : public testkit::AppTest {
 protected:
  // The argument is pasted in as raw JSON, so it must be a complete value such as an object. A
  // failed write ends only this helper, not the test that called it.
  void deployAt(const char* location) {
    ASSERT_TRUE(writeFileAtomically(home() / "settings.json", std::string(R"({"location": )") + location + "}"));
  }
  // The delegate and filter are set before updates start, so they hold for the first position.
  // With request false the permission is left as it is, and the manager starts without asking.
  std::shared_ptr<CLLocationManager> startManager(CLLocationDistance filter, bool request = true) {
    auto manager = std::make_shared<CLLocationManager>();
    manager->setDelegate(delegate);
    manager->setDistanceFilter(filter);
    if (request) manager->requestWhenInUseAuthorization();
    manager->startUpdatingLocation();
    loop().runPending();
    return manager;
  }
  struct Answer {
    std::vector<std::shared_ptr<const CLPlacemark>> places;
    std::optional<NSError> error;
  };
  // The callback must not run inside the call itself, only once the loop runs. It writes to locals
  // by reference, so it has to run before this method returns.
  Answer geocode(double latitude, double longitude) {
    Answer answer;
    bool answered = false;
    CLGeocoder().reverseGeocodeLocation(std::make_shared<CLLocation>(latitude, longitude),
                                        [&](const auto& places, const auto& error) {
                                          answer = {places, error};
                                          answered = true;
                                        });
    EXPECT_FALSE(answered);
    loop().runPending();
    EXPECT_TRUE(answered);
    return answer;
  }
  // Each line of the outbox file is one JSON request. If the file cannot be opened, the loop does
  // not run and the list is empty.
  std::vector<nlohmann::json> geocodingRequests() {
    std::vector<nlohmann::json> lines;
    std::ifstream in(Outbox::path("geocoding"));
    for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
    return lines;
  }

  std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
};

// Asking for permission reports the status first, then the position. Geocoding close to the
// deployed position gives its names, while a point in another city gives an error and no places.
TEST_F(LocationTest, TheDeploymentsPositionComesOnceAndItsPlaceIsNamedNearIt) {
  deployAt(R"({"latitude": 39.9, "longitude": 116.4, "province": "北京市", "city": "北京市", "district": "东城区"})");
  EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::NotDetermined);
  auto manager = startManager(CLLocationDistanceMax);
  EXPECT_EQ(delegate->take(), (std::vector<std::string>{"status 4", "at 39.9000,116.4000"}));
  EXPECT_EQ(manager->location()->coordinate(), (CLLocationCoordinate2D{39.9, 116.4}));
  // The largest distance filter lets no later position through.
  LocationService::shared().setPosition(CLLocationCoordinate2D{31.23, 121.47});
  loop().runPending();
  EXPECT_TRUE(delegate->take().empty());

  // Asked with the position converted for Chinese maps, some hundred metres off.
  auto answer = geocode(39.901403, 116.406243);
  ASSERT_EQ(answer.places.size(), 1u);
  EXPECT_FALSE(answer.error);
  EXPECT_EQ(answer.places[0]->administrativeArea(), "北京市");
  EXPECT_EQ(answer.places[0]->locality(), "北京市");
  EXPECT_EQ(answer.places[0]->subLocality(), "东城区");
  auto requests = geocodingRequests();
  ASSERT_EQ(requests.size(), 1u);
  // The request holds the coordinates that were asked for, not the 39.9 of the place that matched.
  EXPECT_DOUBLE_EQ(requests[0]["latitude"].get<double>(), 39.901403);

  auto far = geocode(31.23, 121.47);
  EXPECT_TRUE(far.places.empty());
  ASSERT_TRUE(far.error);
  EXPECT_EQ(far.error->code, kCLErrorGeocodeFoundNoResult);
}

// With no position in the settings the status is denied before anything is asked. Asking then
// brings no status event, only the failure with code 1 when updates start, and geocoding finds
// nothing.
TEST_F(LocationTest, WithoutADeployedPositionTheAppIsDenied) {
  EXPECT_EQ(CLLocationManager::authorizationStatus(), CLAuthorizationStatus::Denied);
  startManager(0);
  EXPECT_EQ(delegate->take(), (std::vector<std::string>{"failed kCLErrorDomain 1"}));
  EXPECT_EQ(geocode(39.9, 116.4).error->code, kCLErrorGeocodeFoundNoResult);
}

TEST_F(LocationTest, ScriptedPositionsFailuresAndPlaces) {
  deployAt(R"({"latitude": 30.27, "longitude": 120.15})");
  auto& service = LocationService::shared();
  // Nothing comes before the permission is asked for.
  auto manager = startManager(0, false);
  EXPECT_TRUE(delegate->take().empty());
  // Setting the status on the service lets the running manager deliver its position, without a
  // status event to the delegate.
  service.setAuthorizationStatus(CLAuthorizationStatus::AuthorizedWhenInUse);
  loop().runPending();
  EXPECT_EQ(delegate->take(), (std::vector<std::string>{"at 30.2700,120.1500"}));

  service.setFailure(NSError{kCLErrorDomain, kCLErrorLocationUnknown, "no fix"});
  // The loop runs before the failure is cleared so that the failure is delivered. Updates go on
  // after it, and the next position arrives without a new start.
  loop().runPending();
  service.setFailure(std::nullopt);
  service.setPosition(CLLocationCoordinate2D{31.23, 121.47});
  loop().runPending();
  EXPECT_EQ(delegate->take(), (std::vector<std::string>{"failed kCLErrorDomain 0", "at 31.2300,121.4700"}));

  manager->stopUpdatingLocation();
  service.setPosition(CLLocationCoordinate2D{22.54, 114.06});
  loop().runPending();
  EXPECT_TRUE(delegate->take().empty());

  // A deployment position without names has no place; a test adds one, or makes geocoding fail.
  EXPECT_TRUE(geocode(30.27, 120.15).places.empty());
  service.addPlace({{30.27, 120.15}, "浙江省", "杭州市", "西湖区"});
  // The point is 0.0005 and 0.0051 degrees away from the added place, near enough to take its
  // name.
  EXPECT_EQ(geocode(30.2705, 120.1551).places.at(0)->locality(), "杭州市");
  // A scripted failure wins over a place that would match, and its code reaches the caller
  // unchanged.
  service.setGeocodeFailure(NSError{kCLErrorDomain, 2, "network"});
  auto failed = geocode(30.27, 120.15);
  EXPECT_TRUE(failed.places.empty());
  EXPECT_EQ(failed.error->code, 2);
}

}  // namespace
}  // namespace zelvo::platform
