/*
 * Draws two pictures from a source picture: a round header disc with a ring, and a blurred,
 * screen-wide background. Each method paints into an off-screen context at the screen's scale and
 * takes the image out at the end. The background starts from the tinted blend, takes its canvas
 * size from it, stacks accent colour, tint and blend, and blurs the stack. A null blend makes the
 * background null too.
 */
#include "platform/graphics/image_operations.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/screen.h"
#include "src/account/screens/personal_center_controller.h"
#include "src/controls/overlay_support.h"
#include "src/practice/screens/theme_image.h"

namespace zelvo {

using platform::CGRect;
using platform::UIImage;

namespace {
constexpr double kHeaderSide = 94;
constexpr double kDiscRadius = 40;
constexpr double kRingRadius = 46.5;
constexpr double kRingAlpha = 0.3;
constexpr double kTintAlpha = 0.5;
constexpr int kBlurIterations = 2;

double screenScale() { return platform::UIScreen::mainScreen().scale(); }

std::shared_ptr<const UIImage> backgroundTint() { return themeImageNamed("background_tint"); }
}  // namespace

std::shared_ptr<const UIImage> PersonalCenterController::createHeaderImageFromImage(const UIImage& image) {
  auto context = platform::makeImageContext({kHeaderSide, kHeaderSide}, false, screenScale());
  const double middle = kHeaderSide / 2;
  context->setFillColor(platform::UIColor::whiteColor());
  // The white disc is a mask, from 47 - 40 = 7 to 87 on both axes. SourceIn then keeps the picture
  // only where the disc is opaque, which cuts off its square corners.
  context->fillEllipseInRect(
      CGRect::make(middle - kDiscRadius, middle - kDiscRadius, 2 * kDiscRadius, 2 * kDiscRadius));
  context->saveGState();
  context->setBlendMode(platform::CGBlendMode::SourceIn);
  context->drawImage(CGRect::make(middle - kDiscRadius, middle - kDiscRadius, 2 * kDiscRadius, 2 * kDiscRadius), image);
  // The ring lies outside the disc on clear pixels, so under SourceIn it would not appear; normal
  // blending has to be back first.
  context->restoreGState();
  context->setStrokeColor(themeColor(ThemeColor::BarText).colorWithAlphaComponent(kRingAlpha));
  context->setLineWidth(1);
  // With radius 46.5 and line width 1 the stroke runs from 46 to 47 off the centre, just inside
  // the 94-point canvas.
  context->strokeEllipseInRect(
      CGRect::make(middle - kRingRadius, middle - kRingRadius, 2 * kRingRadius, 2 * kRingRadius));
  return context->makeImage();
}

std::shared_ptr<const UIImage> PersonalCenterController::createBlendAvatarBackgroundFromImage(const UIImage& image) {
  // The width is a divisor below. A 200 x 100 picture on a 320-point screen gets a canvas of 320 x
  // 160.
  if (image.size().width <= 0) return nullptr;
  const double width = platform::UIScreen::mainScreen().bounds().width();
  const CGRect canvas = CGRect::make(0, 0, width, image.size().height * width / image.size().width);
  auto context = platform::makeImageContext(canvas.size, false, screenScale());
  // Without a tint the canvas stays clear, and SourceIn then leaves the result fully transparent
  // rather than null.
  if (auto tint = backgroundTint()) {
    context->setAlpha(kTintAlpha);
    context->drawImage(canvas, *tint);
  }
  // The picture shows only where the tint lies.
  context->setAlpha(1);
  context->setBlendMode(platform::CGBlendMode::SourceIn);
  context->drawImage(canvas, image);
  return context->makeImage();
}

std::shared_ptr<const UIImage> PersonalCenterController::createBackgroundImageFromImage(const UIImage& image) {
  auto blended = createBlendAvatarBackgroundFromImage(image);
  if (!blended) return nullptr;
  const CGRect canvas{{0, 0}, blended->size()};
  auto context = platform::makeImageContext(canvas.size, false, screenScale());
  context->setFillColor(themeColor(ThemeColor::AccentFill));
  context->fillRect(canvas);
  if (auto tint = backgroundTint()) context->drawImage(canvas, *tint);
  context->drawImage(canvas, *blended);
  auto composed = context->makeImage();
  if (!composed) return nullptr;
  // The radius grows with the enlargement: a 100-point picture on a 375-point canvas gives 375 /
  // 100 * 2 = 7.5. The width is above zero here, since the blend would otherwise be null.
  const double radius = canvas.width() / image.size().width * 2;
  auto blurred = platform::blurredImageWithRadius(*composed, radius, kBlurIterations, platform::UIColor::clearColor());
  return blurred ? blurred : composed;
}

}  // namespace zelvo
