#include "shell/frame_description.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/file_locations.h"
#include "platform/graphics/font_system.h"
#include "platform/graphics/recording_context.h"
#include "platform/ui/application.h"
#include "platform/ui/image_view.h"
#include "platform/ui/label.h"
#include "platform/ui/renderer.h"
#include "platform/ui/screen.h"
#include "platform/ui/window.h"

namespace zelvo::shell {

using namespace platform;

namespace {

nlohmann::json frameOf(const CGRect& rect) { return {rect.minX(), rect.minY(), rect.width(), rect.height()}; }

nlohmann::json colorOf(const UIColor& color) { return {color.red(), color.green(), color.blue(), color.alpha()}; }

nlohmann::json textOf(const std::string& text, const UIFont& font, const CGRect& frame, const UIColor& color,
                      NSTextAlignment alignment = NSTextAlignment::Left) {
  return {{"text", text},
          {"size", font.pointSize()},
          {"bold", font.isBold()},
          {"frame", frameOf(frame)},
          {"color", colorOf(color)},
          {"align", alignmentFactor(alignment)}};
}

// The labels and the pictures of files on show, with their frames on the screen. A label draws
// into its layer's picture, which a recording of the screen holds as pixels, not as text; an image
// view's file is read from the view, whether its layer holds the file's picture or its decoded
// pixels by then.
void addViews(const UIView& view, const CGRect& screen, nlohmann::json& texts, nlohmann::json& pictures) {
  if (view.isHidden() || view.alpha() <= 0) return;
  if (const auto* label = dynamic_cast<const UILabel*>(&view)) {
    const auto text = label->displayedText();
    const CGRect frame = label->convertRectToView(label->textRectForBounds(label->bounds()), nullptr);
    if (!text.string().empty() && frame.intersects(screen)) {
      texts.push_back(textOf(text.string(), label->fittingFont(), frame, label->textColor(), label->textAlignment()));
    }
  }
  if (const auto* imageView = dynamic_cast<const UIImageView*>(&view)) {
    const auto& image = imageView->image();
    const CGRect frame = imageView->convertRectToView(imageView->bounds(), nullptr);
    if (image && image->filePath() && frame.intersects(screen)) {
      nlohmann::json picture = {{"file", image->filePath()->string()}, {"frame", frameOf(frame)}};
      if (image->renderingMode() == UIImageRenderingMode::AlwaysTemplate) {
        picture["tint"] = colorOf(image->tintColor().value_or(imageView->tintColor()));
      }
      pictures.push_back(std::move(picture));
    }
  }
  for (const auto& subview : view.subviews()) addViews(*subview, screen, texts, pictures);
}

}  // namespace

bool writeFrameDescription(const std::filesystem::path& path) {
  const UIScreen& screen = UIScreen::mainScreen();
  RecordingContext recording(screen.bounds().size, screen.scale());
  drawScreen(recording);
  nlohmann::json texts = nlohmann::json::array();
  nlohmann::json pictures = nlohmann::json::array();
  // What is drawn as text straight onto the screen, such as the status bar's.
  for (const auto& text : recording.recording().drawnTexts()) texts.push_back(textOf(text.text, text.font, text.frame, text.color));
  for (const auto& window : UIApplication::sharedApplication().windows()) addViews(*window, screen.bounds(), texts, pictures);
  const nlohmann::json description = {{"size", {screen.bounds().width(), screen.bounds().height()}},
                                      {"scale", screen.scale()},
                                      {"fonts", FontSystem::configurationFile().string()},
                                      {"texts", std::move(texts)},
                                      {"pictures", std::move(pictures)}};
  return writeFileAtomically(path, description.dump(1));
}

}  // namespace zelvo::shell
