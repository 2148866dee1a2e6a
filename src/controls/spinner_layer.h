#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/layer.h"

namespace zelvo {

// The busy indicator: one arc whose ends chase each other round a circle while the whole figure
// turns. The three angles are animatable layer values; the layer redraws on every frame while
// they animate, from what the animations show.
class SpinnerLayer : public platform::CALayer {
 public:
  static constexpr const char* kFastPointAngle = "fastPointAngle";
  static constexpr const char* kSlowPointAngle = "slowPointAngle";
  static constexpr const char* kOffsetPointAngle = "offsetPointAngle";

  SpinnerLayer();
  static std::shared_ptr<SpinnerLayer> layer() { return std::make_shared<SpinnerLayer>(); }

  std::int64_t strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(std::int64_t width) { strokeWidth_ = width; }
  const std::optional<platform::UIColor>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<platform::UIColor> color) { strokeColor_ = std::move(color); }
  double fastPointAngle() const { return doubleForKey(kFastPointAngle); }
  void setFastPointAngle(double angle) { setValueForKey(kFastPointAngle, angle); }
  double slowPointAngle() const { return doubleForKey(kSlowPointAngle); }
  void setSlowPointAngle(double angle) { setValueForKey(kSlowPointAngle, angle); }
  double offsetPointAngle() const { return doubleForKey(kOffsetPointAngle); }
  void setOffsetPointAngle(double angle) { setValueForKey(kOffsetPointAngle, angle); }
  // Kept for callers; they take no part in drawing.
  std::int32_t spinnerSwitchDirectionLock() const { return spinnerSwitchDirectionLock_; }
  void setSpinnerSwitchDirectionLock(std::int32_t value) { spinnerSwitchDirectionLock_ = value; }
  bool spinnerSwitchDirectionOnce() const { return spinnerSwitchDirectionOnce_; }
  void setSpinnerSwitchDirectionOnce(bool value) { spinnerSwitchDirectionOnce_ = value; }
  bool clockwise() const { return clockwise_; }
  void setClockwise(bool value) { clockwise_ = value; }

  // Starts the three endless animations (a second start replaces them, from 0).
  void startSpinnerAnimation();
  // Angles back to 0 and every animation gone: the arc is empty.
  void stopSpinnerAnimation();

  bool needsDisplayForKey(const std::string& key) const override;
  std::shared_ptr<platform::CAAnimation> actionForKey(const std::string& key) override;
  void drawInContext(platform::CGContext& context) override;

 private:
  std::int64_t strokeWidth_ = 0;
  std::optional<platform::UIColor> strokeColor_;
  std::int32_t spinnerSwitchDirectionLock_ = 0;
  bool spinnerSwitchDirectionOnce_ = false;
  bool clockwise_ = false;
};

}  // namespace zelvo
