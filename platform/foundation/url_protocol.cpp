#include "platform/foundation/url_protocol.h"

#include <algorithm>

namespace zelvo::platform {
namespace {

// Newest first. Main thread only, like the client that reads it.
std::vector<std::shared_ptr<NSURLProtocol>>& registry() {
  static std::vector<std::shared_ptr<NSURLProtocol>> protocols;
  return protocols;
}

}  // namespace

void NSURLProtocol::registerClass(const std::shared_ptr<NSURLProtocol>& protocol) {
  if (!protocol) return;
  unregisterClass(protocol);
  registry().insert(registry().begin(), protocol);
}

void NSURLProtocol::unregisterClass(const std::shared_ptr<NSURLProtocol>& protocol) {
  std::erase(registry(), protocol);
}

std::shared_ptr<NSURLProtocol> NSURLProtocol::claim(const HttpRequest& request) {
  for (const auto& protocol : registry()) {
    if (protocol->canInitWithRequest(request)) return protocol;
  }
  return nullptr;
}

std::vector<std::shared_ptr<NSURLProtocol>> NSURLProtocol::registeredClasses() { return registry(); }

}  // namespace zelvo::platform
