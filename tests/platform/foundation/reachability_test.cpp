/*
 * Checks how a list of network interfaces becomes one reachability status, and how the shared
 * manager reports that status. The first tests call the plain functions. The manager tests go
 * through the run loop: startMonitoring() leaves the first report to a later turn, while refresh()
 * reports a change before it returns.
 */
#include "platform/foundation/reachability.h"

#include <gtest/gtest.h>

#include "tests/support/app_test.h"

namespace zelvo::platform {
namespace {

// The second field says whether the interface is up, the third whether it is loopback.
NetworkInterface up(std::string name) { return {std::move(name), true, false}; }
NetworkInterface down(std::string name) { return {std::move(name), false, false}; }
const NetworkInterface loopback{"lo", true, true};

TEST(ReachabilityStatus, FromTheInterfacesThatAreUp) {
  struct Case {
    std::vector<NetworkInterface> interfaces;
    NetworkReachabilityStatus status;
  };
  // Loopback and interfaces that are down count for nothing. WiFi wins over WWAN, so ppp0 with
  // wlan0 gives WiFi, but ppp0 with wlan0 down gives WWAN. A wired eth0 is reported as WiFi too.
  for (auto& [interfaces, status] : std::vector<Case>{
           {{}, NetworkReachabilityStatusNotReachable},
           {{loopback, down("eth0")}, NetworkReachabilityStatusNotReachable},
           {{loopback, up("wwan0")}, NetworkReachabilityStatusReachableViaWWAN},
           {{up("ppp0"), up("wwp0s20"), down("wlan0")}, NetworkReachabilityStatusReachableViaWWAN},
           {{up("ppp0"), up("wlan0")}, NetworkReachabilityStatusReachableViaWiFi},
           {{loopback, up("eth0")}, NetworkReachabilityStatusReachableViaWiFi},
       }) {
    EXPECT_EQ(reachabilityStatusFor(interfaces), status) << interfaces.size();
  }
}

TEST(ReachabilityStatus, TheMachineAlwaysHasLoopbackListed) {
  auto interfaces = currentNetworkInterfaces();
  EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(), [](auto& i) { return i.loopback; }));
}

class ReachabilityManagerTest : public testkit::AppTest {};

TEST_F(ReachabilityManagerTest, ReportsTheFirstStatusThenEachChange) {
  std::vector<NetworkInterface> machine{loopback, up("wlan0")};
  std::vector<NetworkReachabilityStatus> reports;
  auto& manager = NetworkReachabilityManager::sharedManager();
  // The source reads `machine` by reference, so assigning to it later changes what the next
  // refresh() finds.
  manager.setInterfaceSource([&] { return machine; });
  manager.setReachabilityStatusChangeBlock([&](NetworkReachabilityStatus s) { reports.push_back(s); });
  manager.startMonitoring();
  // Until the loop has had a turn, the status is still unknown.
  EXPECT_EQ(manager.networkReachabilityStatus(), NetworkReachabilityStatusUnknown);
  loop().runPending();
  EXPECT_EQ(reports, std::vector{NetworkReachabilityStatusReachableViaWiFi});

  machine = {loopback, up("wwan0"), down("wlan0")};
  manager.refresh();
  manager.refresh();  // no change, no report
  machine = {loopback};
  manager.refresh();
  EXPECT_EQ(reports,
            (std::vector{NetworkReachabilityStatusReachableViaWiFi, NetworkReachabilityStatusReachableViaWWAN,
                         NetworkReachabilityStatusNotReachable}));
  EXPECT_EQ(manager.networkReachabilityStatus(), NetworkReachabilityStatusNotReachable);
}

TEST_F(ReachabilityManagerTest, StoppedBeforeTheFirstReportReportsNothing) {
  int reports = 0;
  auto& manager = NetworkReachabilityManager::sharedManager();
  manager.setReachabilityStatusChangeBlock([&](NetworkReachabilityStatus) { ++reports; });
  manager.startMonitoring();
  // The first report is still waiting for the loop here, and stopping has to keep it from being
  // delivered.
  manager.stopMonitoring();
  loop().runPending();
  EXPECT_EQ(reports, 0);
}

}  // namespace
}  // namespace zelvo::platform
