#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/graphics/color.h"
#include "platform/ui/animation.h"
#include "platform/ui/layer.h"

namespace zelvo {

// Told the angles of every frame an arc layer draws, shifted so 12 o'clock is -π/2.
class ArcAnimationDelegate {
 public:
  virtual ~ArcAnimationDelegate() = default;
  virtual void onAnimationWithStartAngle(double startAngle, double endAngle) = 0;
};

// Bits of ArcLayer::fillStyle.
enum ArcFillStyle : std::int32_t { ArcFillStyleStroke = 1, ArcFillStyleFill = 2 };

// One circular arc between two angles (0 at 12 o'clock, growing clockwise), stroked and/or
// filled, with an optional soft shadow and a seeker dot at its end. Setting an angle animates from
// what is drawn to the new value over 0.8 s, ease out; every frame is drawn anew from the angles
// on screen and everything else as set now.
class ArcLayer : public platform::CALayer {
 public:
  static constexpr const char* kStartAngle = "startAngle";
  static constexpr const char* kEndAngle = "endAngle";
  static constexpr double kAnimationDuration = 0.8;

  ArcLayer();
  static std::shared_ptr<ArcLayer> layer() { return std::make_shared<ArcLayer>(); }

  double startAngle() const { return doubleForKey(kStartAngle); }
  void setStartAngle(double angle) { setValueForKey(kStartAngle, angle); }
  double endAngle() const { return doubleForKey(kEndAngle); }
  void setEndAngle(double angle) { setValueForKey(kEndAngle, angle); }
  const std::optional<platform::UIColor>& strokeColor() const { return strokeColor_; }
  void setStrokeColor(std::optional<platform::UIColor> color) { strokeColor_ = std::move(color); }
  const std::optional<platform::UIColor>& fillColor() const { return fillColor_; }
  void setFillColor(std::optional<platform::UIColor> color) { fillColor_ = std::move(color); }
  double strokeWidth() const { return strokeWidth_; }
  void setStrokeWidth(double width) { strokeWidth_ = width; }
  // 0 butt, 1 round, 2 square.
  std::int32_t lineCap() const { return lineCap_; }
  void setLineCap(std::int32_t cap);
  std::int32_t fillStyle() const { return fillStyle_; }
  void setFillStyle(std::int32_t style) { fillStyle_ = style; }
  bool shouldDrawShadow() const { return shouldDrawShadow_; }
  void setShouldDrawShadow(bool value) { shouldDrawShadow_ = value; }
  bool shouldDrawSeeker() const { return shouldDrawSeeker_; }
  void setShouldDrawSeeker(bool value) { shouldDrawSeeker_ = value; }
  // Not owned: the owner clears it before it goes.
  ArcAnimationDelegate* animationDelegate() const { return animationDelegate_; }
  void setAnimationDelegate(ArcAnimationDelegate* delegate) { animationDelegate_ = delegate; }

  // A 0.8 s ease-out animation of the key from the value on screen to the new one.
  std::shared_ptr<platform::CAAnimation> makeAnimationForKey(const std::string& key) const;

  std::shared_ptr<platform::CAAnimation> actionForKey(const std::string& key) override;
  bool needsDisplayForKey(const std::string& key) const override;
  void drawInContext(platform::CGContext& context) override;

 private:
  std::optional<platform::UIColor> strokeColor_;
  std::optional<platform::UIColor> fillColor_;
  double strokeWidth_ = 0;
  std::int32_t lineCap_ = 0;
  std::int32_t fillStyle_ = 0;
  bool shouldDrawShadow_ = false;
  bool shouldDrawSeeker_ = false;
  ArcAnimationDelegate* animationDelegate_ = nullptr;
};

}  // namespace zelvo
