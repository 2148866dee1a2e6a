#include "src/outside/service_key.h"

#include "platform/foundation/deployment_settings.h"
#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

std::string serviceKey(const std::string& name) {
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  // Without the app's configuration the deployment's own table, which that configuration gives.
  const auto keys = delegate && delegate->CONFIG() ? delegate->CONFIG()->getKeys()
                                                   : platform::DeploymentSettings::current().serviceKeys();
  auto it = keys.find(name);
  return it == keys.end() ? "" : it->second;
}

}  // namespace zelvo
