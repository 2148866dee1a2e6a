#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/graphics/image.h"

namespace zelvo::platform {

// What the lock screen shows of the item playing.
struct MPNowPlayingInfo {
  std::string title;
  std::string artist;
  std::string albumTitle;
  std::shared_ptr<const UIImage> artwork;
};

// Stand-in of the lock screen's now-playing centre: it keeps the information last set and every
// setting in order, which the shell or a test reads.
class MPNowPlayingInfoCenter {
 public:
  static MPNowPlayingInfoCenter& defaultCenter();

  const std::optional<MPNowPlayingInfo>& nowPlayingInfo() const { return info_; }
  // Setting nothing clears it.
  void setNowPlayingInfo(std::optional<MPNowPlayingInfo> info);
  const std::vector<std::optional<MPNowPlayingInfo>>& history() const { return history_; }

 private:
  std::optional<MPNowPlayingInfo> info_;
  std::vector<std::optional<MPNowPlayingInfo>> history_;
};

}  // namespace zelvo::platform
