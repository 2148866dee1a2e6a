#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "src/controls/roll_item.h"
#include "src/outside/sns_share_entity.h"

namespace zelvo {

// What every screen's share grid offers and does: one entry per channel the device offers for
// sharing, in the gateway's order, and the share a tap on an entry starts.
class SnsShareGrid {
 public:
  // Each channel's icon and name, as its class gives them.
  static std::vector<RollItem> items();
  // Shares the record through the channel at that position of items(); a position past them
  // shares nothing. Nobody hears the outcome: the channel shows what it shows.
  static void shareAtPosition(std::int64_t position, const std::shared_ptr<SnsShareEntity>& entity);
};

}  // namespace zelvo
