/*
 * Builds the share grid from the proxy's list of sharing channels and turns a tapped position back
 * into a type by reading that list again.
 */
#include "src/outside/sns_share_grid.h"

#include "src/outside/sns_proxy.h"

namespace zelvo {

std::vector<RollItem> SnsShareGrid::items() {
  auto& proxy = SnsProxy::defaultSnsProxy();
  std::vector<RollItem> items;
  for (const auto type : proxy.getAvailableSNSForShare()) {
    if (const auto* snsClass = proxy.getSnsClassWithType(type)) {
      items.emplace_back(snsClass->representationIconName, snsClass->representationName);
    }
  }
  return items;
}

void SnsShareGrid::shareAtPosition(std::int64_t position, const std::shared_ptr<SnsShareEntity>& entity) {
  auto& proxy = SnsProxy::defaultSnsProxy();
  // The position fits items() as long as both walk the same list in the same order, so a filter or
  // a sort belongs in the proxy.
  const auto types = proxy.getAvailableSNSForShare();
  if (position < 0 || position >= static_cast<std::int64_t>(types.size())) return;
  proxy.shareEntity(entity, types[static_cast<std::size_t>(position)], std::make_shared<SnsHandler>());
}

}  // namespace zelvo
