/*
 * Records the now-playing information, keeping the latest value and a log of every setting,
 * including those that clear it.
 */
#include "platform/ui/now_playing_info_center.h"

#include "platform/foundation/shared_instance.h"

namespace zelvo::platform {

MPNowPlayingInfoCenter& MPNowPlayingInfoCenter::defaultCenter() {
  static SharedInstance<MPNowPlayingInfoCenter> shared;
  return shared.get();
}

void MPNowPlayingInfoCenter::setNowPlayingInfo(std::optional<MPNowPlayingInfo> info) {
  // Copied first, because the next line moves the value away.
  info_ = info;
  history_.push_back(std::move(info));
}

}  // namespace zelvo::platform
