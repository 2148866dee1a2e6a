#include "src/controls/overlay_support.h"

#include "platform/graphics/image_operations.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "src/core/ui/screen_tool.h"
#include "src/frame/theme/theme.h"

namespace zelvo {

using platform::CAFillMode;
using platform::CAMediaTimingFunction;

std::shared_ptr<platform::UIWindow> lastWindow() {
  auto windows = platform::UIApplication::sharedApplication().windows();
  return windows.empty() ? nullptr : windows.back();
}

platform::CGRect keyWindowBounds() {
  auto key = platform::UIApplication::sharedApplication().keyWindow();
  return key ? key->bounds() : platform::UIScreen::mainScreen().bounds();
}

std::shared_ptr<const platform::UIImage> blurredScreenSnapshot(double radius) {
  auto snapshot = ScreenTool::snapshotAndReturn();
  if (!snapshot) return nullptr;
  return platform::blurredImageWithRadius(*snapshot, radius, 2, platform::UIColor::clearColor());
}

platform::UIColor themeColor(std::int32_t category) {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  auto color = res ? res->getGlobalColor(category) : std::nullopt;
  return color.value_or(platform::UIColor::clearColor());
}

std::shared_ptr<platform::CABasicAnimation> scaleAnimation(std::optional<double> from, double to, double duration,
                                                           CAMediaTimingFunction::Name timing, bool held) {
  auto animation = platform::CABasicAnimation::animationWithKeyPath("transform.scale");
  if (from) animation->fromValue = *from;
  animation->toValue = to;
  animation->duration = duration;
  animation->timingFunction = CAMediaTimingFunction::functionWithName(timing);
  if (held) {
    animation->fillMode = CAFillMode::Forwards;
    animation->removedOnCompletion = false;
  }
  return animation;
}

std::shared_ptr<platform::CAAnimationGroup> zoomAnimation(double fromScale, double toScale, double fromOpacity,
                                                          double toOpacity, double duration,
                                                          CAMediaTimingFunction::Name timing, bool held) {
  auto opacity = platform::CABasicAnimation::animationWithKeyPath("opacity");
  opacity->fromValue = fromOpacity;
  opacity->toValue = toOpacity;
  opacity->duration = duration;
  opacity->timingFunction = CAMediaTimingFunction::functionWithName(timing);
  opacity->fillMode = CAFillMode::Forwards;
  auto scale = scaleAnimation(fromScale, toScale, duration, timing);
  scale->fillMode = CAFillMode::Forwards;
  auto group = platform::CAAnimationGroup::animation();
  group->animations = {scale, opacity};
  group->duration = duration;
  group->timingFunction = CAMediaTimingFunction::functionWithName(timing);
  group->fillMode = CAFillMode::Forwards;
  group->removedOnCompletion = !held;
  return group;
}

}  // namespace zelvo
