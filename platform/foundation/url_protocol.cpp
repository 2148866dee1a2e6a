/*
 * Keeps the process-wide list of protocols that may serve requests, and the defaults a protocol
 * inherits. claim() walks the list from the front, so the order set by registerClass() decides
 * which protocol wins when several accept a request.
 */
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

NSURLProtocol::NSURLProtocol(HttpRequest request, std::weak_ptr<NSURLProtocolClient> client)
    : request_(std::move(request)), client_(std::move(client)) {}

void NSURLProtocol::startLoading(const HttpRequest&, HttpClient::Completion completion) {
  HttpResponse response;
  response.error = NSError{NSURLErrorDomain, NSURLErrorUnsupportedURL, "unsupported URL"};
  // The completion runs before this function returns.
  if (completion) completion(std::move(response));
}

std::optional<std::string> NSURLProtocol::propertyForKey(const std::string& key, const HttpRequest& request) {
  auto found = request.properties.find(key);
  if (found == request.properties.end()) return std::nullopt;
  return found->second;
}

void NSURLProtocol::setPropertyForKey(const std::string& value, const std::string& key, HttpRequest& request) {
  request.properties[key] = value;
}

void NSURLProtocol::registerClass(const std::shared_ptr<NSURLProtocol>& protocol) {
  if (!protocol) return;
  // Removing first makes a repeated registration a move to the front: with B, A listed,
  // registering A gives A, B.
  unregisterClass(protocol);
  registry().insert(registry().begin(), protocol);
}

void NSURLProtocol::unregisterClass(const std::shared_ptr<NSURLProtocol>& protocol) {
  std::erase(registry(), protocol);
}

std::shared_ptr<NSURLProtocol> NSURLProtocol::claim(const HttpRequest& request) {
  // This walks the live list, so canInitWithRequest must not register or unregister protocols.
  for (const auto& protocol : registry()) {
    if (protocol->canInitWithRequest(request)) return protocol;
  }
  return nullptr;
}

// Returns a copy, which later registrations leave unchanged.
std::vector<std::shared_ptr<NSURLProtocol>> NSURLProtocol::registeredClasses() { return registry(); }

}  // namespace zelvo::platform
