/*
 * Turns the kernel's interface list into one status and hands it to a block when it differs from
 * the last. startMonitoring() watches a netlink socket on the main run loop and queues a first
 * read; later socket events lead to refresh(), which reads the whole list afresh. None of this
 * state has a lock, so the manager belongs on the main loop's thread.
 */
#include "platform/foundation/reachability.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "platform/foundation/run_loop.h"
#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

namespace {

bool isMobileData(const std::string& name) {
  for (const char* prefix : {"wwan", "wwp", "ppp"}) {
    if (name.rfind(prefix, 0) == 0) return true;
  }
  return false;
}

int openRouteSocket() {
  // Non-blocking because the watch handler reads until nothing is left; a blocking recv would
  // stall the loop there.
  int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
  if (fd < 0) return -1;
  sockaddr_nl address{};
  address.nl_family = AF_NETLINK;
  address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR;
  if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

}  // namespace

std::vector<NetworkInterface> currentNetworkInterfaces() {
  std::map<std::string, NetworkInterface> byName;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return {};
  for (auto* entry = list; entry; entry = entry->ifa_next) {
    // getifaddrs lists an interface once per address, so one with IPv4 and IPv6 comes up
    // repeatedly; the map folds these into one.
    auto& interface = byName[entry->ifa_name];
    interface.name = entry->ifa_name;
    interface.up = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
    interface.loopback = entry->ifa_flags & IFF_LOOPBACK;
  }
  freeifaddrs(list);
  std::vector<NetworkInterface> interfaces;
  for (auto& [name, interface] : byName) interfaces.push_back(interface);
  return interfaces;
}

NetworkReachabilityStatus reachabilityStatusFor(const std::vector<NetworkInterface>& interfaces) {
  bool anyUp = false;
  // Falls at the first live interface of another kind: wwan0 alone gives WWAN, wwan0 with wlan0
  // gives WiFi.
  bool onlyMobile = true;
  for (auto& interface : interfaces) {
    if (!interface.up || interface.loopback) continue;
    anyUp = true;
    onlyMobile = onlyMobile && isMobileData(interface.name);
  }
  if (!anyUp) return NetworkReachabilityStatusNotReachable;
  return onlyMobile ? NetworkReachabilityStatusReachableViaWWAN : NetworkReachabilityStatusReachableViaWiFi;
}

NetworkReachabilityManager& NetworkReachabilityManager::sharedManager() {
  static SharedInstance<NetworkReachabilityManager> shared;
  return shared.get();
}

NetworkReachabilityManager::NetworkReachabilityManager() : source_(currentNetworkInterfaces) {}

NetworkReachabilityManager::~NetworkReachabilityManager() { stopMonitoring(); }

void NetworkReachabilityManager::startMonitoring() {
  if (monitoring_) return;
  monitoring_ = true;
  auto& loop = RunLoop::main();
  loop_ = loop.weak_from_this();
  socket_ = openRouteSocket();
  if (socket_ >= 0) {
    watch_ = loop.watchFd(socket_, POLLIN, [this](short) {
      char buffer[8192];
      // The messages' contents are dropped: refresh() reads the full list, so one call covers a
      // whole burst.
      while (recv(socket_, buffer, sizeof buffer, 0) > 0) {
      }
      refresh();
    });
  }
  // The first report comes on a later turn of the loop, as every later one does.
  loop.dispatchAsync([this, life = life_.token()] {
    if (!life.expired() && monitoring_) refresh();
  });
}

void NetworkReachabilityManager::stopMonitoring() {
  if (!monitoring_) return;
  monitoring_ = false;
  // Unwatched before the close, so the loop does not poll a closed descriptor or another file
  // given the same number.
  if (auto loop = loop_.lock(); loop && watch_) loop->unwatchFd(watch_);
  watch_ = 0;
  if (socket_ >= 0) close(socket_);
  socket_ = -1;
}

void NetworkReachabilityManager::refresh() {
  auto status = reachabilityStatusFor(source_ ? source_() : std::vector<NetworkInterface>{});
  if (status == status_) return;
  // Stored before the block runs, so a block that asks networkReachabilityStatus() gets the new
  // value.
  status_ = status;
  if (block_) block_(status);
}

}  // namespace zelvo::platform
