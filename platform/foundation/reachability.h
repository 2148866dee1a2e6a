#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/life_token.h"

namespace zelvo::platform {

class RunLoop;

enum NetworkReachabilityStatus : int {
  NetworkReachabilityStatusUnknown = -1,
  NetworkReachabilityStatusNotReachable = 0,
  NetworkReachabilityStatusReachableViaWWAN = 1,
  NetworkReachabilityStatusReachableViaWiFi = 2,
};

struct NetworkInterface {
  std::string name;
  bool up = false;  // administratively up with a carrier
  bool loopback = false;
};

// The machine's interfaces as the kernel lists them now.
std::vector<NetworkInterface> currentNetworkInterfaces();

// 0 when no interface but loopback is up, 1 when every one that is up is a mobile-data kind
// (wwan, ppp), 2 otherwise.
NetworkReachabilityStatus reachabilityStatusFor(const std::vector<NetworkInterface>& interfaces);

// Watches the machine's interfaces (a netlink route socket on the main run loop) and reports the
// reachability status when it changes; the first report, right after monitoring starts, gives the
// status found then.
class NetworkReachabilityManager {
 public:
  using InterfaceSource = std::function<std::vector<NetworkInterface>()>;
  using StatusBlock = std::function<void(NetworkReachabilityStatus)>;

  static NetworkReachabilityManager& sharedManager();

  NetworkReachabilityManager();
  ~NetworkReachabilityManager();
  NetworkReachabilityManager(const NetworkReachabilityManager&) = delete;
  NetworkReachabilityManager& operator=(const NetworkReachabilityManager&) = delete;

  // Where the interfaces are read from; tests stand in a machine whose interfaces they change.
  void setInterfaceSource(InterfaceSource source) { source_ = std::move(source); }
  void setReachabilityStatusChangeBlock(StatusBlock block) { block_ = std::move(block); }

  void startMonitoring();
  void stopMonitoring();
  bool isMonitoring() const { return monitoring_; }

  // Unknown until monitoring has read the interfaces once.
  NetworkReachabilityStatus networkReachabilityStatus() const { return status_; }

  // Reads the interfaces again and reports a change. The netlink watch calls it; so may a test
  // after changing its stand-in interfaces.
  void refresh();

 private:
  InterfaceSource source_;
  StatusBlock block_;
  NetworkReachabilityStatus status_ = NetworkReachabilityStatusUnknown;
  bool monitoring_ = false;
  int socket_ = -1;
  std::uint64_t watch_ = 0;
  std::weak_ptr<RunLoop> loop_;
  LifeToken life_;
};

}  // namespace zelvo::platform
