#pragma once

#include <memory>

#include "platform/ui/layer.h"

namespace zelvo::platform {

// The platform's busy spinner: twelve round-capped spokes round the centre, the leading one
// solid and the rest fading behind it. Spinning steps the whole layer round one spoke at a
// time, twelve steps a second, on the run loop's clock. Fewer shown spokes draw the first ones
// clockwise from the top only (a pull-to-refresh filling up as it is pulled).
class SpokesLayer : public CALayer {
 public:
  static constexpr int kSpokeCount = 12;

  SpokesLayer();

  UIColor color() const;
  void setColor(const UIColor& color);
  // How many spokes are drawn, 0 to 12.
  int shownSpokes() const;
  void setShownSpokes(int count);

  void startSpinning();
  void stopSpinning();
  bool isSpinning() const;

 protected:
  void renderOwnContent(CGContext& context, const LayerProperties& shown) const override;
};

}  // namespace zelvo::platform
