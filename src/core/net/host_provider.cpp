/*
 * Supplies the own server's base address from the deployment settings and checks addresses against
 * the two configured hosts by comparing parsed parts instead of text.
 */
#include "src/core/net/host_provider.h"

#include "platform/foundation/deployment_settings.h"
#include "platform/foundation/url.h"

namespace zelvo {

namespace {

bool sameServer(const platform::URLParts& address, const std::string& base) {
  auto server = platform::parseURL(base);
  // A base that does not parse matches nothing.
  return server && address.scheme == server->scheme && address.host == server->host &&
         address.effectivePort() == server->effectivePort();
}

}  // namespace

std::string HostProvider::globalHost() { return platform::DeploymentSettings::current().globalHost(); }

std::optional<std::string> HostProvider::globalExerHost() { return std::nullopt; }

bool HostProvider::containsRemoteHost(std::string_view address) {
  auto parts = platform::parseURL(address);
  // User info is refused outright, even when the host after it is the own one.
  if (!parts || parts->hasUserInfo) return false;
  auto& settings = platform::DeploymentSettings::current();
  return sameServer(*parts, settings.globalHost()) || sameServer(*parts, settings.secondRemoteHost());
}

}  // namespace zelvo
