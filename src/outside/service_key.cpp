#include "src/outside/service_key.h"

#include "src/frame/zelvo_app_delegate.h"

namespace zelvo {

std::string serviceKey(const std::string& name) {
  auto delegate = ZelvoAppDelegate::getAppDelegate();
  if (!delegate || !delegate->CONFIG()) return "";
  auto keys = delegate->CONFIG()->getKeys();
  auto it = keys.find(name);
  return it == keys.end() ? "" : it->second;
}

}  // namespace zelvo
