/*
 * Gathers the window lookups, theme colours and zoom animations that overlays are built from.
 * zoomInOverlay and zoomOutOverlay are mirror images: each runs a zoomAnimation group on the
 * container's layer and, beside it, a view animation that sets the final alpha of background and
 * container. The group itself is put together from a scale animation and an opacity animation that
 * share one duration and timing curve.
 */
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

platform::UIColor themeColor(ThemeColor category) {
  auto res = Theme::defaultThemeManager().currentThemeRes();
  auto color = res ? res->getGlobalColor(category) : std::nullopt;
  // Without a current theme, or when the theme has no colour for the category, the result is
  // clear, so callers need no check of their own.
  return color.value_or(platform::UIColor::clearColor());
}

std::shared_ptr<platform::CABasicAnimation> scaleAnimation(std::optional<double> from, double to, double duration,
                                                           CAMediaTimingFunction::Name timing, bool held) {
  auto animation = platform::CABasicAnimation::animationWithKeyPath("transform.scale");
  // With fromValue left unset, Core Animation starts from the current value.
  if (from) animation->fromValue = *from;
  animation->toValue = to;
  animation->duration = duration;
  animation->timingFunction = CAMediaTimingFunction::functionWithName(timing);
  if (held) {
    // Holding needs both settings: the fill mode keeps the end value showing, but has no effect
    // once the animation has been removed from the layer.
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
  // The group is what gets added to the layer, so its flag, not those of the two animations
  // inside, decides whether the zoom stays.
  group->removedOnCompletion = !held;
  return group;
}

void zoomInOverlay(platform::UIWindow& window, platform::UIView& background, platform::UIView& container, bool held) {
  // Both views are made invisible before they join the window, so they don't show at full strength
  // ahead of the fade.
  container.setAlpha(0);
  background.setAlpha(0);
  auto shownBackground = background.sharedAs<platform::UIView>();
  auto shownContainer = container.sharedAs<platform::UIView>();
  // The background goes in first so that the container lies over it.
  window.addSubview(shownBackground);
  window.addSubview(shownContainer);
  container.layer().removeAllAnimations();
  // The scale works round the anchor point; the middle of the layer makes the panel grow evenly on
  // each side.
  container.layer().setAnchorPoint({0.5, 0.5});
  container.layer().addAnimation(
      zoomAnimation(0.3, 1, 0, 1, kZoomedOverlayDuration, CAMediaTimingFunction::Name::EaseOut, held),
      "layerAnimationShow");
  // The block holds shared pointers, so both views outlive the callers' references while it is
  // kept.
  platform::UIView::animateWithDuration(kZoomedOverlayDuration, [shownBackground, shownContainer] {
    shownBackground->setAlpha(1);
    shownContainer->setAlpha(1);
  });
}

void zoomOutOverlay(platform::UIView& background, platform::UIView& container, double zoomDuration,
                    CAMediaTimingFunction::Name timing, bool held) {
  // Clears a held show animation first, which would otherwise still be on the layer.
  container.layer().removeAllAnimations();
  container.layer().addAnimation(zoomAnimation(1, 0.3, 1, 0, zoomDuration, timing, held), "layerAnimationDismiss");
  auto shownBackground = background.sharedAs<platform::UIView>();
  auto shownContainer = container.sharedAs<platform::UIView>();
  // The alpha fade takes 0.2 s whatever zoomDuration is. Both views stay in the window at alpha 0;
  // taking them out is not done here.
  platform::UIView::animateWithDuration(kZoomedOverlayDuration, [shownBackground, shownContainer] {
    shownBackground->setAlpha(0);
    shownContainer->setAlpha(0);
  });
}

}  // namespace zelvo
